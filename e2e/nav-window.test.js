'use strict';
// The navigation panel with 10 000 tables and 10 000 graphs: it makes only the
// entries near its visible part, yet every record can be reached with the
// scroll bar and the keyboard, selected, renamed and deleted, in the panel
// and in the narrow window's strip.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();
const COUNT = 10000;

// In the page: the project of COUNT tables, each with a graph.
function installMany(count) {
  const tables = Array.from({ length: count }, (_, i) => ({
    id: 't' + i, name: '数据表 ' + (i + 1), type: 'column', yLabel: 'Y', xLabel: 'X',
    columns: [{ name: 'A', values: [1, 2, 3 + (i % 7)] }, { name: 'B', values: [2, 4, 5] }],
  }));
  const graphs = tables.map((t, i) => ({
    id: 'g' + i, name: '图表 ' + (i + 1), tableId: t.id, type: 'columnScatter', theme: 'journal', errorBars: 'sem',
    showPoints: true, jitter: 0.34, showError: true, showLegend: false, showGrid: false, xTitle: 'X', yTitle: 'Y',
    title: '', width: 760, height: 520,
  }));
  applyProject({ name: 'many', tables, graphs, results: [], blots: [], schematics: [] });
}

// What the panel shows: the entries it made, the focused one, and whether
// that one lies inside the panel's visible part.
function navState() {
  const scroller = document.querySelector('#nav .nav-scroll');
  const view = scroller.getBoundingClientRect();
  const focused = document.activeElement;
  const at = focused && focused.closest('#nav') ? focused.getBoundingClientRect() : null;
  const id = (el) => el && (el.getAttribute('data-table-id') || el.getAttribute('data-graph-id'));
  return {
    tables: document.querySelectorAll('#navTables [data-table-id]').length,
    graphs: document.querySelectorAll('#navGraphs [data-graph-id]').length,
    scrollExtent: scroller.scrollWidth > scroller.clientWidth * 2 ? scroller.scrollWidth : scroller.scrollHeight,
    focused: at ? id(focused) : null,
    focusedShown: !!at && at.top >= view.top - 1 && at.bottom <= view.bottom + 1 && at.left >= view.left - 1 && at.right <= view.right + 1,
    current: id(document.querySelector('#nav .is-current')),
  };
}

// After a frame, so the panel has followed its scrolling.
const settled = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('10 000 tables and graphs: a few entries made, every one reachable, selectable, renamable and deletable', { timeout: 120000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.evaluate(installMany, COUNT);
  await settled(page);
  let nav = await page.evaluate(navState);
  assert.ok(nav.tables > 10 && nav.tables < 200, `tables made: ${nav.tables}`);
  assert.ok(nav.graphs < 200, `graphs made: ${nav.graphs}`);
  // The scroll bar still stands for every entry.
  assert.ok(nav.scrollExtent > 2 * COUNT * 28, `scroll extent ${nav.scrollExtent}`);

  // The scroll bar dragged to the end of the tables: the last ones are there
  // to click.
  await page.evaluate(() => {
    const scroller = document.querySelector('#nav .nav-scroll');
    const list = document.getElementById('navTables');
    scroller.scrollTop += list.getBoundingClientRect().bottom - scroller.getBoundingClientRect().bottom;
  });
  await settled(page);
  await page.click('[data-table-id="t9998"]');
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '数据表 9999');
  assert.strictEqual((await page.evaluate(navState)).current, 't9998');

  // Renamed in the inspector: the entry follows at once, and undo takes it back.
  await page.fill('#inspector [data-table-field="name"]', '第 9999 张表');
  assert.strictEqual(await page.locator('#navTables .is-current').innerText(), '第 9999 张表');
  await page.click('#dataTitle');
  await page.keyboard.press('Control+z');
  assert.strictEqual(await page.locator('#navTables .is-current').innerText(), '数据表 9999');

  // The keyboard: Home goes to the first table, End to the last, arrows and
  // Tab step through entries that were not made before, and Enter opens one.
  await page.focus('[data-table-id="t9998"]');
  await page.keyboard.press('Home');
  await settled(page);
  nav = await page.evaluate(navState);
  assert.deepStrictEqual([nav.focused, nav.focusedShown], ['t0', true]);
  await page.keyboard.press('End');
  await settled(page);
  nav = await page.evaluate(navState);
  assert.deepStrictEqual([nav.focused, nav.focusedShown], ['t9999', true]);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('ArrowUp');
  await settled(page);
  assert.strictEqual((await page.evaluate(navState)).focused, 't9997');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '数据表 9998');
  // Tab past the last table goes on to the graphs' add button, then to the
  // first graph.
  await page.keyboard.press('End');
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.getAttribute('data-cmd')), 'addGraph');
  await page.keyboard.press('Tab');
  await settled(page);
  nav = await page.evaluate(navState);
  assert.deepStrictEqual([nav.focused, nav.focusedShown], ['g0', true]);
  // Shift+Tab walks back through the tables one by one, past the entries
  // made at first.
  await page.keyboard.press('Shift+Tab');
  for (let i = 0; i < 60; i++) await page.keyboard.press('Shift+Tab');
  await settled(page);
  nav = await page.evaluate(navState);
  assert.deepStrictEqual([nav.focused, nav.focusedShown], ['t9940', true]);
  // Far from where it began, the panel still made only a window of entries.
  assert.ok(nav.tables < 200, `tables made: ${nav.tables}`);

  // The last graph, reached by the keyboard and deleted; undo brings it back.
  await page.evaluate(() => document.getElementById('navGraphs').scrollIntoView());
  await settled(page);
  await page.focus('[data-graph-id="g0"]');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => [state.view, state.activeGraphId].join(' ')), 'graph g9999');
  await page.click('[data-cmd="deleteGraph"]');
  await page.click('#modalRoot [data-modal-ok]');
  assert.strictEqual(await toastText(page), '已删除图表 · 撤销');
  await settled(page);
  assert.strictEqual(await page.evaluate(() => state.project.graphs.length), COUNT - 1);
  assert.strictEqual(await page.locator('[data-graph-id="g9999"]').count(), 0);
  await page.click('#toast .toast-action');
  await settled(page);
  assert.strictEqual(await page.evaluate(() => state.project.graphs.length), COUNT);
  await page.focus('[data-graph-id="g9998"]');
  await page.keyboard.press('End');
  assert.strictEqual((await page.evaluate(navState)).focused, 'g9999');

  // The narrow window's strip is windowed along its width, and the keyboard
  // reaches its last entry there too.
  await page.setViewportSize({ width: 700, height: 800 });
  await settled(page);
  await page.focus('#navTables .nav-item');
  await page.keyboard.press('End');
  await settled(page);
  nav = await page.evaluate(navState);
  assert.deepStrictEqual([nav.focused, nav.focusedShown], ['t9999', true]);
  assert.ok(nav.tables < 200, `tables made in the strip: ${nav.tables}`);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '数据表 9999');
  assert.deepStrictEqual(errors, []);
  await context.close();
});
