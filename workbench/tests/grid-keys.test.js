'use strict';
// The grid's keys as in a spreadsheet: what each key does in a selected
// cell, in a cell typed into, and in a cell edited in place (F2, Enter,
// double click).
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

const { sheetKeyAction } = loadCore();

const none = {};
const shift = { shift: true };
const ctrl = { ctrl: true };
const size = { rows: 10, cols: 4 };
const move = (r, c) => ({ type: 'move', r, c });
const extend = (r, c) => ({ type: 'extend', r, c });

// [label, key, modifiers, mode, from [r, c, corner?], expected action or null]
const cases = [
  // a selected cell
  ['typing replaces the selected cell', '7', none, 'select', [3, 1], { type: 'type' }],
  ['an input method replaces it too', 'Process', none, 'select', [3, 1], { type: 'type' }],
  ['down', 'ArrowDown', none, 'select', [3, 1], move(4, 1)],
  ['up', 'ArrowUp', none, 'select', [3, 1], move(2, 1)],
  ['left leaves the cell whatever the caret', 'ArrowLeft', none, 'select', [3, 1], move(3, 0)],
  ['right leaves the cell whatever the caret', 'ArrowRight', none, 'select', [3, 1], move(3, 2)],
  ['up from the first row stays', 'ArrowUp', none, 'select', [0, 1], null],
  ['right from the last column stays', 'ArrowRight', none, 'select', [3, 3], null],
  ['shift+down widens from the corner', 'ArrowDown', shift, 'select', [3, 1, [5, 2]], extend(6, 2)],
  ['shift+left widens from the cell', 'ArrowLeft', shift, 'select', [3, 1], extend(3, 0)],
  ['ctrl+down to the last row', 'ArrowDown', ctrl, 'select', [3, 1], move(9, 1)],
  ['ctrl+shift+right widens to the last column', 'ArrowRight', { ctrl: true, shift: true }, 'select', [3, 1], extend(3, 3)],
  ['Enter edits in place', 'Enter', none, 'select', [3, 1], { type: 'edit' }],
  ['F2 edits in place', 'F2', none, 'select', [3, 1], { type: 'edit' }],
  ['shift+Enter moves up', 'Enter', shift, 'select', [3, 1], move(2, 1)],
  ['Delete clears the selection', 'Delete', none, 'select', [3, 1], { type: 'clear' }],
  ['Backspace clears too', 'Backspace', none, 'select', [3, 1], { type: 'clear' }],
  ['ctrl+A selects the table', 'a', ctrl, 'select', [3, 1], { type: 'selectAll' }],
  ['ctrl+- deletes rows', '-', ctrl, 'select', [3, 1], { type: 'deleteRows' }],
  ['ctrl+shift+= inserts rows', '=', { ctrl: true, shift: true }, 'select', [3, 1], { type: 'insertRows' }],
  ['ctrl+C is the clipboard event', 'c', ctrl, 'select', [3, 1], null],
  ['Esc without an edit is the page', 'Escape', none, 'select', [3, 1], null],
  ['home', 'Home', none, 'select', [3, 2], move(3, 0)],
  ['ctrl+end', 'End', ctrl, 'select', [2, 1], move(9, 3)],
  ['alt combinations belong to the window', 'ArrowDown', { alt: true }, 'select', [3, 1], null],
  // typed into
  ['typing goes on', '8', none, 'enter', [3, 1], null],
  ['arrows leave the typed cell', 'ArrowLeft', none, 'enter', [3, 1], move(3, 0)],
  ['shift+arrows select the typed text', 'ArrowLeft', shift, 'enter', [3, 1], null],
  ['Enter keeps it and moves down', 'Enter', none, 'enter', [3, 1], move(4, 1)],
  ['Enter in the last row adds one', 'Enter', none, 'enter', [9, 1], { type: 'addRow', r: 10, c: 1 }],
  ['Esc gives back the old value', 'Escape', none, 'enter', [3, 1], { type: 'cancel' }],
  ['Backspace deletes a typed character', 'Backspace', none, 'enter', [3, 1], null],
  // edited in place
  ['left moves the caret', 'ArrowLeft', none, 'edit', [3, 1], null],
  ['right moves the caret', 'ArrowRight', none, 'edit', [3, 1], null],
  ['down leaves the cell', 'ArrowDown', none, 'edit', [3, 1], move(4, 1)],
  ['home moves the caret', 'Home', none, 'edit', [3, 1], null],
  ['ctrl+A selects the text', 'a', ctrl, 'edit', [3, 1], null],
  ['tab keeps it and moves right', 'Tab', none, 'edit', [3, 1], move(3, 2)],
  ['tab from the last column wraps', 'Tab', none, 'edit', [3, 3], move(4, 0)],
  ['shift+tab from the first column wraps back', 'Tab', shift, 'select', [3, 0], move(2, 3)],
  ['tab from the last cell leaves the grid', 'Tab', none, 'select', [9, 3], null],
  ['shift+Enter keeps it and moves up', 'Enter', shift, 'edit', [3, 1], move(2, 1)],
  ['Esc gives back the old value', 'Escape', none, 'edit', [3, 1], { type: 'cancel' }],
  ['F2 again does nothing', 'F2', none, 'edit', [3, 1], null],
];

test('each key does in each mode what a spreadsheet does', () => {
  for (const [label, key, mods, mode, [r, c, corner], expected] of cases) {
    const pos = { r, c, corner: corner ? { r: corner[0], c: corner[1] } : null };
    const action = sheetKeyAction(key, mods, pos, mode, size);
    assert.deepStrictEqual(action && plain(action), expected, label);
  }
});
