'use strict';
// A table of 1 000 columns × 1 000 rows in the grid: only the boxes near the
// visible part are drawn, in both directions, yet every cell and column name
// can be reached with the keyboard and the scroll bar, edited and selected.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');

const session = useBrowserSession();
const SIZE = 1000;

function installWide(size) {
  const columns = Array.from({ length: size }, (_, c) => ({
    name: '组 ' + (c + 1), values: Array.from({ length: size }, (_, i) => ((i * 7919 + c * 104729) % 1000) / 10),
  }));
  applyProject({ name: 'wide', tables: [{ id: 'w', name: '宽表', type: 'column', yLabel: 'Y', xLabel: 'X', columns }],
    graphs: [], results: [], blots: [], schematics: [] });
}

// The grid as drawn: its boxes, the focused cell, whether that one is inside
// the stage's visible part, and the cells marked selected.
function gridState() {
  const stage = document.getElementById('gridWrap').closest('.stage').getBoundingClientRect();
  const active = document.activeElement;
  const box = active && active.closest('.sheet-rows') ? active.getBoundingClientRect() : null;
  return {
    cells: document.querySelectorAll('#gridWrap .sheet-cell').length,
    heads: document.querySelectorAll('#gridWrap .sheet-colhead').length,
    width: document.querySelector('#gridWrap .sheet').getBoundingClientRect().width,
    at: box ? cellPosition(active) : null,
    shown: !!box && box.left >= stage.left - 1 && box.right <= stage.right + 1 && box.top >= stage.top - 1 && box.bottom <= stage.bottom + 1,
    selected: Array.from(document.querySelectorAll('#gridWrap .sheet-cell.is-selected')).map((el) => {
      const p = cellPosition(el);
      return p.r + ',' + p.c;
    }),
  };
}

const settled = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('a 1 000 × 1 000 table draws a window of its cells; every cell is reached, edited and selected', { timeout: 120000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.evaluate(installWide, SIZE);
  await settled(page);
  let grid = await page.evaluate(gridState);
  assert.ok(grid.cells < 5000 && grid.heads < 40, `drawn: ${grid.cells} cells, ${grid.heads} column heads`);
  // The sheet keeps the width of every column.
  assert.ok(grid.width > SIZE * 118, `sheet width ${grid.width}`);

  // Ctrl+End goes to the last cell, far outside what was drawn; typing there
  // writes into the table.
  await page.click('#gridWrap .sheet-cell');
  await page.keyboard.press('Control+End');
  await settled(page);
  grid = await page.evaluate(gridState);
  assert.deepStrictEqual([grid.at, grid.shown], [{ r: SIZE - 1, c: SIZE - 1 }, true]);
  assert.ok(grid.cells < 5000, `drawn after the move: ${grid.cells}`);
  await page.keyboard.type('42');
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => state.project.tables[0].columns[999].values[999]), 42);

  // Shift+arrows widen the selection leftwards across drawn columns; the
  // drawn cells inside it are marked, and copying takes exactly them.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+ArrowLeft');
  await page.keyboard.press('Shift+ArrowUp');
  grid = await page.evaluate(gridState);
  assert.deepStrictEqual(grid.selected.sort(), ['998,998', '998,999', '999,998', '999,999']);
  assert.strictEqual(await page.evaluate(() => selectionText(activeTable(), selectionRect())),
    [[998, 998], [998, 999], [999, 998], [999, 999]].reduce((rows, [r, c], i) => {
      rows[r - 998] = (rows[r - 998] ? rows[r - 998] + '\t' : '') + (r === 999 && c === 999 ? '42' : String(((r * 7919 + c * 104729) % 1000) / 10));
      return rows;
    }, []).join('\n'));

  // The scroll bar dragged back to the left: the first columns are drawn
  // again, the far ones are gone.
  await page.evaluate(() => { document.getElementById('gridWrap').closest('.stage').scrollLeft = 0; });
  await settled(page);
  assert.strictEqual(await page.locator('#gridWrap .sheet-colname[data-col="0"]').inputValue(), '组 1');
  assert.strictEqual(await page.locator('#gridWrap .sheet-colname[data-col="999"]').count(), 0);

  // A column name renamed, scrolled away and back: the table holds it.
  await page.locator('#gridWrap .sheet-colname[data-col="1"]').fill('新名');
  await page.evaluate(() => { document.getElementById('gridWrap').closest('.stage').scrollLeft = 500 * 118; });
  await settled(page);
  assert.strictEqual(await page.locator('#gridWrap .sheet-colname[data-col="500"]').inputValue(), '组 501');
  await page.evaluate(() => { document.getElementById('gridWrap').closest('.stage').scrollLeft = 0; });
  await settled(page);
  assert.strictEqual(await page.locator('#gridWrap .sheet-colname[data-col="1"]').inputValue(), '新名');
  assert.strictEqual(await page.evaluate(() => state.project.tables[0].columns[1].name), '新名');

  // Ctrl+Home comes back to the first cell.
  await page.click('#gridWrap .sheet-rows .sheet-cell');
  await page.keyboard.press('Control+Home');
  await settled(page);
  grid = await page.evaluate(gridState);
  assert.deepStrictEqual([grid.at, grid.shown], [{ r: 0, c: 0 }, true]);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
