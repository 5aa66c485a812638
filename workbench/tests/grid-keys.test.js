'use strict';
// The spreadsheet's moving keys in the grid: where each key takes the focus.
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

const { cellMoveTarget } = loadCore();

const none = {};
const inside = { atStart: false, atEnd: false };
const atStart = { atStart: true, atEnd: false };
const atEnd = { atStart: false, atEnd: true };
const empty = { atStart: true, atEnd: true };
const size = { rows: 10, cols: 4 };

// [label, key, modifiers, from, caret, expected target or null]
const cases = [
  ['down', 'ArrowDown', none, [3, 1], inside, [4, 1, 'all']],
  ['down from the last row stays', 'ArrowDown', none, [9, 1], inside, null],
  ['up', 'ArrowUp', none, [3, 1], inside, [2, 1, 'all']],
  ['up from the first row stays', 'ArrowUp', none, [0, 1], inside, null],
  ['left inside the text moves the caret', 'ArrowLeft', none, [3, 1], inside, null],
  ['left at the text start', 'ArrowLeft', none, [3, 1], atStart, [3, 0, 'end']],
  ['left in an empty box', 'ArrowLeft', none, [3, 1], empty, [3, 0, 'end']],
  ['left from the first column stays', 'ArrowLeft', none, [3, 0], atStart, null],
  ['right inside the text moves the caret', 'ArrowRight', none, [3, 1], atStart, null],
  ['right at the text end', 'ArrowRight', none, [3, 1], atEnd, [3, 2, 'start']],
  ['right from the last column stays', 'ArrowRight', none, [3, 3], atEnd, null],
  ['shift+arrow selects text', 'ArrowLeft', { shift: true }, [3, 1], atStart, null],
  ['ctrl+arrow jumps words', 'ArrowRight', { ctrl: true }, [3, 1], atEnd, null],
  ['tab', 'Tab', none, [3, 1], inside, [3, 2, 'all']],
  ['tab from the last column wraps to the next row', 'Tab', none, [3, 3], inside, [4, 0, 'all']],
  ['tab from the last cell leaves the grid', 'Tab', none, [9, 3], inside, null],
  ['shift+tab', 'Tab', { shift: true }, [3, 1], inside, [3, 0, 'all']],
  ['shift+tab from the first column wraps back', 'Tab', { shift: true }, [3, 0], inside, [2, 3, 'all']],
  ['shift+tab from the first cell leaves the grid', 'Tab', { shift: true }, [0, 0], inside, null],
  ['home', 'Home', none, [3, 2], inside, [3, 0, 'all']],
  ['end', 'End', none, [3, 1], inside, [3, 3, 'all']],
  ['ctrl+home', 'Home', { ctrl: true }, [7, 2], inside, [0, 0, 'all']],
  ['ctrl+end', 'End', { ctrl: true }, [2, 1], inside, [9, 3, 'all']],
  ['shift+home selects text', 'Home', { shift: true }, [3, 2], inside, null],
  ['alt combinations belong to the window', 'ArrowDown', { alt: true }, [3, 1], inside, null],
  ['other keys are typing', 'a', none, [3, 1], inside, null],
];

test('each moving key takes the focus where a spreadsheet does', () => {
  for (const [label, key, mods, [r, c], caret, expected] of cases) {
    const target = cellMoveTarget(key, mods, { r, c }, caret, size);
    assert.deepStrictEqual(target && plain(target), expected && { r: expected[0], c: expected[1], place: expected[2] }, label);
  }
});
