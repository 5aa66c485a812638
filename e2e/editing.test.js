'use strict';
// Table editing in Chromium against build/web: typing, pasting, Enter,
// column names and deletion, and the tool bar and inspector operations.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const KEY = 'quarn.project.v1.local';
const session = useBrowserSession();

const cell = (page, label) => page.getByRole('gridcell', { name: label, exact: true });

// Pastes as a spreadsheet would: a paste event carrying plain text.
function paste(page, label, text) {
  return cell(page, label).evaluate((box, t) => {
    box.focus();
    const data = new DataTransfer();
    data.setData('text/plain', t);
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Rebuilding the grid replaces the .sheet element; a mark on it tells.
const markGrid = (page) => page.evaluate(() => { document.querySelector('#gridWrap .sheet').__kept = true; });
const gridKept = (page) => page.evaluate(() => document.querySelector('#gridWrap .sheet').__kept === true);
const columnNames = (page) => page.$$eval('#gridWrap .sheet-colname', (boxes) => boxes.map((b) => b.value));
const activeColumns = (page) => page.evaluate(() => activeTable().columns.map((c) => [c.name, c.values]));

test('typing stores num of the text without rebuilding the grid; the overview and autosave follow', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await markGrid(page);
  const box = cell(page, '第 1 行 对照');
  await box.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('abc');
  assert.strictEqual(await box.evaluate((b) => getComputedStyle(b).color), 'rgb(204, 0, 68)', 'unreadable text shows red');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].values[0]), null);
  assert.strictEqual(await page.locator('#saveState').innerText(), '保存中…');
  await page.waitForFunction(() => document.getElementById('inspector').textContent.includes('对照 (n=4)'));
  await page.waitForFunction((key) => (localStorage.getItem(key) || '').includes('"values":[null,12.8'), KEY);
  assert.match(await page.locator('#saveState').innerText(), /^已保存 \d\d:\d\d$/);

  await page.keyboard.press('Control+A');
  await page.keyboard.type('1,5');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].values[0]), 1.5, 'a lone comma is a decimal comma');
  assert.notStrictEqual(await box.evaluate((b) => getComputedStyle(b).color), 'rgb(204, 0, 68)');
  assert.ok(await gridKept(page), 'typing does not rebuild the grid');
  assert.ok(await box.evaluate((b) => b === document.activeElement), 'the focus stays in the box');

  // Typing below the last value grows the column.
  const below = cell(page, '第 7 行 高剂量');
  await below.click();
  await page.keyboard.type('−2');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[3].values.slice(5)), [null, -2]);
  await context.close();
});

test('results of the edited table are rebuilt once typing has paused for 320 ms', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.evaluate(() => {
    window.__log = [];
    document.getElementById('gridWrap').addEventListener('input', () => window.__log.push(['key', performance.now()]));
    window.refreshResults = (id) => window.__log.push(['rebuild', performance.now(), id]);
  });
  await cell(page, '第 2 行 低剂量').click();
  await page.keyboard.type('1234');
  await page.waitForFunction(() => window.__log.some((e) => e[0] === 'rebuild'));
  await page.waitForTimeout(400);
  const log = await page.evaluate(() => window.__log);
  const keys = log.filter((e) => e[0] === 'key');
  const rebuilds = log.filter((e) => e[0] === 'rebuild');
  assert.strictEqual(keys.length, 4);
  assert.ok(rebuilds.every((e) => e[2] === 't_demo_1'));
  // Every rebuild waited 320 ms after the keystroke before it; the last
  // keystroke is followed by exactly one.
  for (const rebuild of rebuilds) {
    const before = keys.filter((k) => k[1] <= rebuild[1]).at(-1);
    assert.ok(rebuild[1] - before[1] >= 315, 'rebuilt ' + (rebuild[1] - before[1]).toFixed(0) + ' ms after a keystroke');
  }
  assert.strictEqual(rebuilds.filter((e) => e[1] > keys.at(-1)[1]).length, 1);
  assert.strictEqual(log.at(-1)[0], 'rebuild');
  await context.close();
});

test('pasted blocks: tab or comma, appended columns, the toast, and the results rebuilt once pasting pauses', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.click('[data-cmd="addTable"]');
  await page.waitForSelector('#gridWrap [contenteditable][aria-label="第 1 行 A 组"]');
  await page.evaluate(() => { window.__rebuilt = 0; window.refreshResults = () => { window.__rebuilt += 1; }; });

  await paste(page, '第 1 行 A 组', '1\t2\r\n3\t4\r\n');
  assert.strictEqual(await toastText(page), '已粘贴 2 行 × 2 列');
  assert.strictEqual(await cell(page, '第 2 行 B 组').innerText(), '4');

  // A lone decimal comma is one number, not two cells.
  await paste(page, '第 3 行 A 组', '1,5');
  assert.strictEqual(await toastText(page), '已粘贴 1 行 × 1 列');
  await paste(page, '第 4 行 A 组', '1,5\t"2"');
  assert.deepStrictEqual((await activeColumns(page)).slice(0, 2).map((c) => c[1].slice(0, 4)), [[1, 3, 1.5, 1.5], [2, 4, null, 2]]);

  await paste(page, '第 5 行 C 组', 'a\t6\t7\n\n8');
  assert.strictEqual(await toastText(page), '已粘贴 3 行 × 3 列');
  assert.deepStrictEqual(await columnNames(page), ['A 组', 'B 组', 'C 组', '组 4', '组 5']);
  const columns = await activeColumns(page);
  assert.deepStrictEqual(columns[2][1].slice(4, 7), [null, null, 8]);
  assert.deepStrictEqual(columns[3][1], [null, null, null, null, 6]);
  await page.waitForFunction(() => window.__rebuilt > 0);

  // An empty clipboard leaves the box to the browser: nothing is written.
  await paste(page, '第 1 行 A 组', '');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].values[0]), 1);
  await context.close();
});

test('Enter edits a selected cell, then moves down the column, and past the last row adds one', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await cell(page, '第 1 行 中剂量').click();
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => document.activeElement.classList.contains('is-editing')), true);
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), '第 2 行 中剂量');
  await cell(page, '第 8 行 中剂量').click();
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === '第 9 行 中剂量');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns.map((c) => c.values.length)), [9, 9, 9, 9]);
  assert.strictEqual(await page.evaluate(() => activeTable().columns[2].values[1]), 40.1, 'Enter typed nothing');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[2].values[7]), 5);
  await context.close();
});

test('column names, the column delete button and the tool bar', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await markGrid(page);
  const name = page.locator('#gridWrap .sheet-colname').first();
  await name.fill('空白对照');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].name), '空白对照');
  assert.ok(await gridKept(page));
  await cell(page, '第 3 行 空白对照').waitFor();
  await page.waitForFunction(() => document.getElementById('inspector').textContent.includes('空白对照 (n=5)'));

  await page.click('#gridWrap [data-del-col="1"]');
  assert.strictEqual(await toastText(page), '已删除该列 · 撤销');
  assert.deepStrictEqual(await columnNames(page), ['空白对照', '中剂量', '高剂量']);

  await page.click('[data-cmd="addRow"]');
  assert.strictEqual(await page.locator('#gridWrap .sheet-row[data-r]').count(), 9);
  await page.click('[data-cmd="addCol"]');
  assert.deepStrictEqual(await columnNames(page), ['空白对照', '中剂量', '高剂量', '组 4']);

  await page.selectOption('#inspector select', 'xy');
  assert.strictEqual(await toastText(page), '表类型已切换为 XY 表');
  assert.deepStrictEqual(await columnNames(page), ['X', '空白对照', '中剂量', '高剂量', '组 4']);
  assert.strictEqual(await page.locator('#gridWrap .sheet-xtag').count(), 1);
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[0].values), [1, 2, 3, 4, 5, 6, 7, 8, 9]);

  // Every toast from here on, in order: clearing says so at once, and the
  // table's ANOVA, which cannot be rebuilt from empty groups, after the pause.
  await page.evaluate(() => {
    const show = toast;
    window.__toasts = [];
    window.toast = (message) => { window.__toasts.push(message); show(message); };
  });
  await page.click('[data-cmd="clearTable"]');
  await page.waitForFunction(() => window.__toasts.length === 2);
  assert.deepStrictEqual(await page.evaluate(() => window.__toasts), ['已清空', '至少需要 2 组有效数据']);
  assert.strictEqual(await page.locator('#gridWrap .sheet-row[data-r]').count(), 8);
  const cleared = () => page.evaluate(() => activeTable().columns.every((c) => c.values.length === 8 && c.values.every((v) => v === null)));
  assert.strictEqual(await cleared(), true);

  // Ctrl+Z brings the values back; Ctrl+Shift+Z clears again and Ctrl+Z
  // undoes that too.
  await page.keyboard.press('Control+z');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[0].values), [1, 2, 3, 4, 5, 6, 7, 8, 9]);
  assert.strictEqual(await page.locator('#gridWrap .sheet-row[data-r]').count(), 9);
  await page.keyboard.press('Control+Shift+Z');
  assert.strictEqual(await cleared(), true);
  await page.keyboard.press('Control+z');
  assert.strictEqual(await cleared(), false);
  assert.strictEqual(await cell(page, '第 2 行 空白对照').innerText(), '12.8');
  await context.close();
});

test('new and deleted tables; deletion asks and takes the graphs and results along', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.click('[data-cmd="addTable"]');
  assert.strictEqual(await toastText(page), '已新建数据表，可直接粘贴数据');
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '数据表 8');

  await page.click('[data-table-id="t_demo_1"]');
  await page.click('#inspector [data-cmd="deleteTable"]');
  const dialog = page.locator('#modalRoot .modal');
  assert.match(await dialog.innerText(), /删除数据表[\s\S]*确定删除「转染效率 · 四组」？引用它的图表和分析结果也会一并删除，此操作不可撤销。/);
  await dialog.locator('[data-modal-cancel]').click();
  assert.strictEqual(await page.evaluate(() => state.project.tables.length), 8);

  await page.click('#inspector [data-cmd="deleteTable"]');
  await page.click('#modalRoot [data-modal-ok]');
  assert.strictEqual(await toastText(page), '已删除数据表 · 撤销');
  const after = await page.evaluate(() => ({
    tables: state.project.tables.map((t) => t.id),
    graphs: state.project.graphs.filter((g) => g.tableId === 't_demo_1').length,
    results: state.project.results.filter((r) => r.tableId === 't_demo_1').length,
    active: state.activeTableId,
    view: state.view,
  }));
  assert.strictEqual(after.tables.includes('t_demo_1'), false);
  assert.deepStrictEqual([after.graphs, after.results, after.active, after.view], [0, 0, 't_demo_2', 'data']);
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '剂量-反应曲线');

  // The toast's 撤销 brings the table back with its graphs and results.
  const before = await page.evaluate(() => JSON.stringify(state.project));
  await page.click('#toast .toast-action');
  assert.strictEqual(await toastText(page), '已撤销：删除数据表');
  const undone = await page.evaluate(() => ({
    graphs: state.project.graphs.filter((g) => g.tableId === 't_demo_1').length,
    results: state.project.results.filter((r) => r.tableId === 't_demo_1').length,
    first: state.project.tables[0].id,
  }));
  assert.deepStrictEqual(undone, { graphs: 2, results: 1, first: 't_demo_1' });
  await page.keyboard.press('Control+y');
  assert.strictEqual(await page.evaluate(() => JSON.stringify(state.project)), before);
  await context.close();
});

// ---- long tables: only the rows near the view are drawn

const LONG_ROWS = 10000;
// A new table (A 组, B 组, C 组) whose first two columns hold LONG_ROWS rows
// of (r + 0.5, −r), pasted at its first box.
async function openLongTable() {
  const opened = await session.openWorkbench();
  const { page } = opened;
  await page.click('[data-cmd="addTable"]');
  await page.waitForSelector('#gridWrap [contenteditable][aria-label="第 1 行 A 组"]');
  const lines = [];
  for (let r = 0; r < LONG_ROWS; r++) lines.push(r + 0.5 + '\t' + -r);
  await paste(page, '第 1 行 A 组', lines.join('\n'));
  return opened;
}

// Scrolls the data view's stage (the scroll event redraws the window) and
// waits for the box with the given label to be drawn.
async function scrollStage(page, to, label) {
  await page.evaluate((top) => {
    const stage = document.getElementById('gridWrap').closest('.stage');
    stage.scrollTop = top === 'end' ? stage.scrollHeight : top;
  }, to);
  await cell(page, label).waitFor({ state: 'attached' });
}

const boxCount = (page) => page.locator('#gridWrap [contenteditable]').count();
const focusedLabel = (page) => page.evaluate(() => document.activeElement.getAttribute('aria-label'));

test('a long table draws few boxes, keeps the height of all rows, and draws the others as the stage scrolls', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openLongTable();
  assert.strictEqual(await focusedLabel(page), '第 1 行 A 组', 'the pasted-into box keeps the focus');
  const boxes = await boxCount(page);
  assert.ok(boxes > 0 && boxes <= 400, boxes + ' boxes for ' + 2 * LONG_ROWS + ' cells');
  // The drawn rows and the spacers around them add up to all rows.
  assert.deepStrictEqual(await page.evaluate(() => {
    const rows = document.querySelector('#gridWrap .sheet-rows');
    const rowPx = parseFloat(getComputedStyle(rows).getPropertyValue('--sheet-row-h'));
    const span = rows.nextElementSibling.getBoundingClientRect().bottom - rows.previousElementSibling.getBoundingClientRect().top;
    return [rowPx, span / rowPx];
  }), [33, LONG_ROWS]);
  await markGrid(page);

  // Typed values (readable and not) live in the table, not in the boxes.
  await cell(page, '第 3 行 B 组').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('42');
  await cell(page, '第 4 行 B 组').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('abc');

  await scrollStage(page, 'end', '第 10000 行 B 组');
  assert.strictEqual(await cell(page, '第 10000 行 A 组').innerText(), '9999.5');
  assert.strictEqual(await cell(page, '第 10000 行 B 组').innerText(), '-9999');
  assert.strictEqual(await cell(page, '第 3 行 B 组').count(), 0, 'rows far above the view are not drawn');
  assert.ok(await boxCount(page) <= 400);

  // A paste lands at the focused box far down the table.
  await paste(page, '第 9999 行 B 组', '7\t8');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns.map((c) => c.values[9998])), [9998.5, 7, 8]);
  assert.strictEqual(await cell(page, '第 9999 行 C 组').innerText(), '8');
  await markGrid(page);

  await scrollStage(page, 0, '第 3 行 B 组');
  assert.strictEqual(await cell(page, '第 3 行 B 组').innerText(), '42');
  assert.strictEqual(await cell(page, '第 4 行 B 组').innerText(), 'abc', 'unreadable text is kept in the table through a rebuild');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[1].values.slice(0, 4)), [0, -1, 42, null]);
  assert.ok(await gridKept(page), 'scrolling redraws rows only');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('unreadable text stays red in its box when its row leaves the window and comes back', { timeout: 90000 }, async () => {
  const { context, page } = await openLongTable();
  await cell(page, '第 2 行 A 组').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('abc');
  await scrollStage(page, 'end', '第 10000 行 A 组');
  assert.strictEqual(await cell(page, '第 2 行 A 组').count(), 0);
  await scrollStage(page, 0, '第 2 行 A 组');
  const box = cell(page, '第 2 行 A 组');
  assert.strictEqual(await box.innerText(), 'abc');
  assert.strictEqual(await box.evaluate((b) => getComputedStyle(b).color), 'rgb(204, 0, 68)');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].values[1]), null);
  // Typing a number over it clears the mark for good.
  await box.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('5');
  await scrollStage(page, 'end', '第 10000 行 A 组');
  await scrollStage(page, 0, '第 2 行 A 组');
  assert.strictEqual(await box.innerText(), '5');
  assert.notStrictEqual(await box.evaluate((b) => getComputedStyle(b).color), 'rgb(204, 0, 68)');
  await context.close();
});

test('the focused box survives scrolling while in the window; Enter reaches rows outside it', { timeout: 90000 }, async () => {
  const { context, page } = await openLongTable();
  await cell(page, '第 2 行 A 组').click();
  await page.evaluate(() => { document.activeElement.__mark = true; });
  await page.evaluate(() => { document.getElementById('gridWrap').closest('.stage').scrollTop = 33 * 10; });
  await cell(page, '第 40 行 A 组').waitFor({ state: 'attached' });
  assert.ok(await page.evaluate(() => document.activeElement.__mark === true), 'the same box keeps the focus');

  // Focus the last drawn row's box without scrolling: the next row is not drawn.
  const last = await page.evaluate(() => {
    const row = document.querySelector('#gridWrap .sheet-rows').lastElementChild;
    row.children[1].focus({ preventScroll: true });
    return Number(row.getAttribute('data-r')) + 1;
  });
  assert.strictEqual(await cell(page, '第 ' + (last + 1) + ' 行 A 组').count(), 0);
  // Enter edits the selected cell in place; the second Enter moves down.
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.strictEqual(await focusedLabel(page), '第 ' + (last + 1) + ' 行 A 组');
  // ... and shows it on the stage below the sticky header.
  assert.ok(await page.evaluate(() => {
    const box = document.activeElement.getBoundingClientRect();
    const stage = document.getElementById('gridWrap').closest('.stage').getBoundingClientRect();
    const head = document.querySelector('#gridWrap .sheet-head').getBoundingClientRect();
    return box.top >= head.bottom - 1 && box.bottom <= stage.bottom;
  }), 'the row is in view');

  // Enter in the last row adds one and moves into it.
  await scrollStage(page, 'end', '第 10000 行 A 组');
  await cell(page, '第 10000 行 A 组').click();
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === '第 10001 行 A 组');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns.map((c) => c.values.length)), [10001, 10001, 10001]);
  await context.close();
});
