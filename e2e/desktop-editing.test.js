'use strict';
// The grid's keys in the real desktop program, typed through the X server as
// a user types them (so the native menu's shortcuts are in the way): typing
// over, F2, Esc, Enter, Tab; Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; Ctrl+A, Ctrl+C,
// Ctrl+X and Ctrl+V through the system clipboard; Delete. Screenshots of the
// whole screen (native menu included) in Chinese and in English.
const test = require('node:test');
const assert = require('node:assert');
const { execFile } = require('child_process');
const { useDesktopSession, waitFor } = require('./lib/desktop');
const { artifactPath } = require('./lib/browser');

const session = useDesktopSession();
const { skip } = session;

// The cells of the active table, rows × columns, as numbers or null.
function cells(page, rows, cols) {
  return page.evaluate(([n, m]) => {
    const columns = activeTable().columns;
    return Array.from({ length: n }, (_, r) => Array.from({ length: m }, (_, c) => {
      const v = columns[c] ? columns[c].values[r] : null;
      return v === undefined ? null : v;
    }));
  }, [rows, cols]);
}

// Makes (r, c) the active, selected cell, as a click would.
function selectCell(page, r, c) {
  return page.evaluate(([row, col]) => {
    endCellEdit();
    focusCell(row, col);
    selectCells({ r: row, c: col });
  }, [r, c]);
}

function activeCell(page) {
  return page.evaluate(() => {
    const box = document.activeElement;
    return box && box.classList.contains('sheet-cell') ? [cellPosition(box).r, cellPosition(box).c] : null;
  });
}

// The whole X screen, the program's window with its native menu bar.
function screenshot(display, name) {
  return new Promise((resolve, reject) => {
    execFile('import', ['-display', display, '-window', 'root', artifactPath(name)], (error) => (error ? reject(error) : resolve()));
  });
}

test('the grid\'s keys reach the page in the desktop program', { skip, timeout: 240000 }, async () => {
  const host = await session.launch({ home: session.newHome() });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state && !!state.project, null, { timeout: 60000 });
  await page.evaluate(() => addTable());
  await page.waitForFunction(() => document.querySelectorAll('#gridWrap .sheet-cell').length >= 24);
  const toastIs = (text) => waitFor(() => page.evaluate((t) => document.getElementById('toast').textContent === t, text),
    { what: 'the toast ' + text });

  // Typing: each case starts at a selected cell and ends where the keys leave it.
  const typing = [
    { label: 'typing replaces, Enter keeps it and moves down', at: [0, 0], keys: ['4', '2', 'Return'], cell: [0, 0, 42], then: [1, 0] },
    { label: 'F2 edits at the end', at: [0, 0], keys: ['F2', '5', 'Return'], cell: [0, 0, 425], then: [1, 0] },
    { label: 'Esc gives back the value before the edit', at: [0, 0], keys: ['9', '9', 'Escape'], cell: [0, 0, 425], then: [0, 0] },
    { label: 'Tab keeps it and moves right', at: [1, 0], keys: ['1', 'period', '5', 'Tab'], cell: [1, 0, 1.5], then: [1, 1] },
    { label: 'Shift+Tab moves left', at: [1, 1], keys: ['7', 'shift+Tab'], cell: [1, 1, 7], then: [1, 0] },
    { label: 'a decimal comma is one number', at: [2, 1], keys: ['0', 'comma', '2', '5', 'Return'], cell: [2, 1, 0.25], then: [3, 1] },
  ];
  for (const c of typing) {
    await selectCell(page, ...c.at);
    await host.pressKeys(...c.keys);
    await waitFor(async () => (await cells(page, 3, 2))[c.cell[0]][c.cell[1]] === c.cell[2], { what: c.label });
    assert.deepStrictEqual(await activeCell(page), c.then, c.label);
  }
  assert.deepStrictEqual(await cells(page, 3, 2), [[425, null], [1.5, 7], [null, 0.25]]);

  // Undo and redo from the keyboard: the native Edit menu leaves them to the page.
  await page.evaluate(() => document.activeElement.blur());
  await host.pressKeys('ctrl+z');
  await waitFor(async () => (await cells(page, 3, 2))[2][1] === null, { what: 'Ctrl+Z' });
  await toastIs('已撤销');
  await host.pressKeys('ctrl+shift+z');
  await waitFor(async () => (await cells(page, 3, 2))[2][1] === 0.25, { what: 'Ctrl+Shift+Z' });
  await host.pressKeys('ctrl+z', 'ctrl+y');
  await waitFor(async () => (await cells(page, 3, 2))[2][1] === 0.25, { what: 'Ctrl+Y' });

  // Shift+arrows, Ctrl+C, Ctrl+V through the system clipboard.
  await selectCell(page, 0, 0);
  await host.pressKeys('shift+Down', 'shift+Right', 'ctrl+c');
  await selectCell(page, 4, 1);
  await host.pressKeys('ctrl+v');
  await waitFor(async () => (await cells(page, 6, 3))[5][2] === 7, { what: 'Ctrl+V of a copied block' });
  // Ctrl+X empties the block and Ctrl+V puts it elsewhere.
  await selectCell(page, 4, 1);
  await host.pressKeys('shift+Down', 'shift+Right', 'ctrl+x');
  await waitFor(async () => (await cells(page, 6, 3))[4][1] === null, { what: 'Ctrl+X' });
  await selectCell(page, 6, 0);
  await host.pressKeys('ctrl+v');
  await waitFor(async () => (await cells(page, 8, 3))[7][1] === 7, { what: 'Ctrl+V of a cut block' });
  assert.deepStrictEqual(await cells(page, 8, 3), [
    [425, null, null], [1.5, 7, null], [null, 0.25, null], [null, null, null],
    [null, null, null], [null, null, null], [425, null, null], [1.5, 7, null],
  ]);
  // Delete clears the selection; Ctrl+A selects the whole table.
  await selectCell(page, 6, 0);
  await host.pressKeys('shift+Down', 'Delete');
  await waitFor(async () => (await cells(page, 8, 1))[6][0] === null && (await cells(page, 8, 1))[7][0] === null, { what: 'Delete' });
  await host.pressKeys('ctrl+a');
  await waitFor(() => page.evaluate(() => {
    const rect = selectionRect();
    return rect && rect.top === 0 && rect.left === 0 && rect.bottom === tableRowCount(activeTable()) - 1 &&
      rect.right === activeTable().columns.length - 1 && document.querySelectorAll('#gridWrap .sheet-cell[aria-selected="true"]').length >= 24;
  }), { what: 'Ctrl+A' });
  await screenshot(session.xvfb.display, 'desktop-editing-zh.png');

  // In English: the undo's toast, and the same keys.
  await page.evaluate(() => QuarnI18n.setLang('en'));
  await page.evaluate(() => document.activeElement.blur());
  await host.pressKeys('ctrl+z');
  await waitFor(async () => (await cells(page, 8, 1))[7][0] === 1.5, { what: 'Ctrl+Z in English' });
  await toastIs('Undone: Clear cells');
  await screenshot(session.xvfb.display, 'desktop-editing-en.png');
});
