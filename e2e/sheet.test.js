'use strict';
// The grid as a spreadsheet in Chromium: typing over a selected cell from
// every way of arriving, editing in place, Esc, the moving keys, ranges with
// copy, cut, clearing and pasting, rows inserted and deleted, kept
// unreadable text, and undo of all of it.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();
const cell = (page, label) => page.getByRole('gridcell', { name: label, exact: true });
const value = (page, r, c) => page.evaluate(([r, c]) => activeTable().columns[c].values[r], [r, c]);
const focused = (page) => page.evaluate(() => document.activeElement.getAttribute('aria-label'));

// Ways into 第 2 行 低剂量 (21.6 → …; row index 1, column 1).
const ARRIVE = {
  click: async (page) => { await cell(page, '第 2 行 低剂量').click(); },
  'arrow right': async (page) => { await cell(page, '第 2 行 对照').click(); await page.keyboard.press('ArrowRight'); },
  'arrow left': async (page) => { await cell(page, '第 2 行 中剂量').click(); await page.keyboard.press('ArrowLeft'); },
  'arrow down': async (page) => { await cell(page, '第 1 行 低剂量').click(); await page.keyboard.press('ArrowDown'); },
  'arrow up': async (page) => { await cell(page, '第 3 行 低剂量').click(); await page.keyboard.press('ArrowUp'); },
  F2: async (page) => { await cell(page, '第 2 行 低剂量').click(); await page.keyboard.press('F2'); },
  Enter: async (page) => { await cell(page, '第 2 行 低剂量').click(); await page.keyboard.press('Enter'); },
  'double click': async (page) => { await cell(page, '第 2 行 低剂量').dblclick(); },
};

// [arrival, keys typed, how it ends, expected value, expected focus after]
const CASES = [
  ['click', '7', 'Enter', 7, '第 3 行 低剂量'],
  ['arrow right', '7', 'Enter', 7, '第 3 行 低剂量'],
  ['arrow left', '7', 'Tab', 7, '第 2 行 中剂量'],
  ['arrow down', '7', 'Shift+Tab', 7, '第 2 行 对照'],
  ['arrow up', '7', 'Shift+Enter', 7, '第 1 行 低剂量'],
  ['F2', '7', 'Enter', 22.97, '第 3 行 低剂量'],
  ['Enter', '5', 'Tab', 22.95, '第 2 行 中剂量'],
  ['double click', '1', 'Enter', 22.91, '第 3 行 低剂量'],
  ['click', '7', 'Escape', 22.9, '第 2 行 低剂量'],
  ['F2', '7', 'Escape', 22.9, '第 2 行 低剂量'],
  ['arrow right', '7', 'ArrowDown', 7, '第 3 行 低剂量'],
];

test('typing over a selected cell, editing in place, Esc, Enter and Tab', { timeout: 240000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  for (const [arrive, keys, end, expected, after] of CASES) {
    const label = `${arrive} · ${keys} · ${end}`;
    await ARRIVE[arrive](page);
    await page.keyboard.type(keys);
    await page.keyboard.press(end);
    assert.strictEqual(await value(page, 1, 1), expected, label);
    assert.strictEqual(await focused(page), after, label);
    // Each case is one step: undo gives back the demonstration value.
    await page.keyboard.press('Escape');
    if (expected !== 22.9) await page.keyboard.press('Control+z');
    assert.strictEqual(await value(page, 1, 1), 22.9, label + ' undone');
  }
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('ranges: drag, Shift, Ctrl+A; copy, cut, clear, paste at the corner; rows; undo', { timeout: 120000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const start = await page.evaluate(() => JSON.stringify(activeTable()));
  const a = await cell(page, '第 1 行 对照').boundingBox();
  const b = await cell(page, '第 2 行 低剂量').boundingBox();
  await page.mouse.move(a.x + 5, a.y + 5);
  await page.mouse.down();
  await page.mouse.move(b.x + 5, b.y + 5, { steps: 4 });
  await page.mouse.up();
  assert.strictEqual(await page.locator('#gridWrap [aria-selected="true"]').count(), 4);
  await page.keyboard.press('Shift+ArrowDown');
  assert.strictEqual(await page.locator('#gridWrap [aria-selected="true"]').count(), 6);
  await page.keyboard.press('Control+c');
  assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), '12.1\t21.6\n12.8\t22.9\n11.6\t20.8');

  // Ctrl+X empties the range (one step); pasting at 第 6 行 中剂量 writes it there.
  await page.keyboard.press('Control+x');
  assert.strictEqual(await value(page, 0, 0), null);
  await cell(page, '第 6 行 中剂量').click();
  await page.keyboard.press('Control+v');
  assert.deepStrictEqual(await page.evaluate(() => [activeTable().columns[2].values[7], activeTable().columns[3].values[5]]), [11.6, 21.6]);

  // Delete clears a Shift+click range; Ctrl+A then Delete clears the table.
  await cell(page, '第 1 行 高剂量').click();
  await cell(page, '第 2 行 高剂量').click({ modifiers: ['Shift'] });
  await page.keyboard.press('Delete');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[3].values.slice(0, 3)), [null, null, 54.3]);
  await page.keyboard.press('Control+a');
  assert.strictEqual(await page.locator('#gridWrap [aria-selected="false"]').count(), 0);
  await page.keyboard.press('Delete');
  assert.ok(await page.evaluate(() => activeTable().columns.every((c) => c.values.every((v) => v === null))));

  // Rows: the row header's menu inserts above and deletes; Ctrl+- deletes.
  for (let i = 0; i < 4; i++) await page.keyboard.press('Control+z');
  assert.strictEqual(await page.evaluate(() => JSON.stringify(activeTable())), start, 'four undos give the table back');
  await cell(page, '第 4 行 对照').click();
  await page.locator('#gridWrap .sheet-rows .sheet-row[data-r="1"] .sheet-rowhead').click({ button: 'right' });
  await page.click('.sheet-menu >> text=在上方插入行');
  assert.strictEqual(await toastText(page), '已插入 1 行 · 撤销');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[0].values.slice(0, 3)), [12.1, null, 12.8]);
  await cell(page, '第 1 行 对照').click();
  await page.keyboard.press('Control+-');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns[0].values.slice(0, 2)), [null, 12.8]);
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Control+z');
  assert.strictEqual(await page.evaluate(() => JSON.stringify(activeTable())), start);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('unreadable text stays marked, with its note, through redraws, save and reopen', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  const box = cell(page, '第 3 行 对照');
  await box.click();
  await page.keyboard.type('<0.01');
  await page.keyboard.press('Enter');
  assert.strictEqual(await value(page, 2, 0), null);
  await page.click('[data-table-id="t_demo_2"]');
  await page.click('[data-table-id="t_demo_1"]');
  assert.strictEqual(await box.innerText(), '<0.01');
  assert.strictEqual(await box.getAttribute('title'), '不是数字，按缺失值处理');
  assert.ok(await box.evaluate((b) => b.classList.contains('is-unreadable')));
  const saved = await page.evaluate(() => JSON.parse(JSON.stringify(activeTable().columns[0])));
  assert.deepStrictEqual([saved.values[2], saved.texts], [null, { 2: '<0.01' }]);
  await page.reload();
  await page.waitForSelector('#gridWrap [contenteditable]');
  assert.strictEqual(await cell(page, '第 3 行 对照').innerText(), '<0.01');
  assert.deepStrictEqual(errors, []);
  await context.close();
});
