'use strict';
// CSV and TSV import in Chromium against build/web, with the small files in
// e2e/fixtures chosen in the table file chooser.
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const fixture = (name) => path.join(__dirname, 'fixtures', name);
const session = useBrowserSession();

async function openWorkbench() {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#gridWrap [contenteditable]');
  return { context, page };
}

const tableCount = (page) => page.evaluate(() => state.project.tables.length);

// The imported table as the page holds it, and what its grid shows.
function shownTable(page) {
  return page.evaluate(() => ({
    name: activeTable().name,
    type: activeTable().type,
    columns: activeTable().columns.map((c) => [c.name, c.values]),
    title: document.getElementById('dataTitle').textContent,
    view: state.view,
    headers: [...document.querySelectorAll('#gridWrap .sheet-colname')].map((b) => b.value),
    rows: document.querySelectorAll('#gridWrap .sheet-row[data-r]').length,
  }));
}

test('the top bar and the menu open the chooser; a BOM file with a blank line imports it as an empty row, and again after the reset', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  const before = await tableCount(page);
  let chooser = page.waitForEvent('filechooser');
  await page.click('[data-cmd="importCsv"]');
  await (await chooser).setFiles(fixture('bom-header.csv'));
  await page.waitForFunction((n) => state.project.tables.length === n + 1, before);
  assert.strictEqual(await toastText(page), '已导入 3 行数据，首行作为列名');
  assert.deepStrictEqual(await shownTable(page), {
    name: 'bom-header', type: 'column', title: 'bom-header', view: 'data',
    columns: [['时间', [0, null, 6]], ['对照', [1.2, null, 2.5]], ['处理', [1.3, null, null]]],
    headers: ['时间', '对照', '处理'], rows: 8,
  });
  assert.strictEqual(await page.inputValue('#fileTable'), '', 'the chooser is reset');

  chooser = page.waitForEvent('filechooser');
  await page.evaluate(() => quarnMenu('import-csv'));
  await (await chooser).setFiles(fixture('bom-header.csv'));
  await page.waitForFunction((n) => state.project.tables.length === n + 2, before);
  await context.close();
});

test('a TSV reads thousands separators; a header-only file gives named empty columns; an empty file says so', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  const before = await tableCount(page);
  await page.setInputFiles('#fileTable', fixture('thousands.tsv'));
  await page.waitForFunction((n) => state.project.tables.length === n + 1, before);
  assert.strictEqual(await toastText(page), '已导入 3 行数据，首行作为列名');
  const tsv = await shownTable(page);
  assert.strictEqual(tsv.name, 'thousands');
  assert.deepStrictEqual(tsv.columns, [['组A', [1234, null, 5]], ['组B', [2000.5, null, 12]], ['组C', [-3, null, null]]]);

  await page.setInputFiles('#fileTable', fixture('header-only.CSV'));
  await page.waitForFunction((n) => state.project.tables.length === n + 2, before);
  assert.strictEqual(await toastText(page), '已导入 0 行数据，首行作为列名');
  const headerOnly = await shownTable(page);
  assert.strictEqual(headerOnly.name, 'header-only');
  assert.deepStrictEqual(headerOnly.columns, [['Name A', []], ['B', []], ['列 3', []]]);
  assert.strictEqual(headerOnly.rows, 8);
  assert.strictEqual(await page.locator('#navTables [data-table-id]').count(), before + 2);

  await page.setInputFiles('#fileTable', fixture('empty.csv'));
  await page.waitForFunction(() => document.getElementById('toast').textContent === '文件为空');
  assert.strictEqual(await tableCount(page), before + 2);
  await context.close();
});

test('files as spreadsheets save them: semicolons with decimal commas and quoted line breaks, GB18030, UTF-16, a one-column Windows-1252 file', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  const cases = [
    ['semicolon-decimal.csv', '已导入 2 行数据，首行作为列名（已按分号分隔、小数逗号导入）',
      [['样本\n编号', [1, 2]], ['浓度; nM', [0.5, 1.25]], ['说明', [null, null]]]],
    ['gb18030.csv', '已导入 2 行数据，首行作为列名（已按GB18030 编码导入）',
      [['时间', [0, 6]], ['对照', [1.2, 2.5]], ['处理', [1.3, null]]]],
    ['utf16.csv', '已导入 1 行数据，首行作为列名（已按小数逗号、UTF-16 编码导入）', [['组别', [1]], ['数值', [2.5]]]],
    ['viability-1252.csv', '已导入 4 行数据，首行作为列名（已按小数逗号、Windows-1252 编码导入）',
      [['Viabilität', [12.1, 13.5, null, 1234.5]]]],
  ];
  for (const [file, message, columns] of cases) {
    const before = await tableCount(page);
    await page.setInputFiles('#fileTable', fixture(file));
    await page.waitForFunction((n) => state.project.tables.length === n + 1, before);
    assert.strictEqual(await toastText(page), message, file);
    const shown = await shownTable(page);
    assert.deepStrictEqual(shown.columns, columns, file);
    // A one-line name box shows a name's line break as nothing.
    assert.deepStrictEqual(shown.headers, columns.map((c) => c[0].replace(/\n/g, '')), file);
  }
  await context.close();
});

test('a pasted block under a header row names the columns, in Chinese and in English', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  await page.click('[data-cmd="addTable"]');
  const box = page.locator('#gridWrap [contenteditable][aria-label="第 1 行 A 组"]');
  await box.click();
  const pasteInto = (text) => page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await pasteInto('Dosis (µM)\tViabilität\r\n0,5\t98,2\r\n1\t87,1\r\n');
  assert.strictEqual(await toastText(page), '已粘贴 2 行 × 2 列，首行作为列名');
  const shown = await shownTable(page);
  assert.deepStrictEqual(shown.headers.slice(0, 2), ['Dosis (µM)', 'Viabilität']);
  assert.deepStrictEqual(shown.columns.slice(0, 2).map((c) => [c[0], c[1].slice(0, 2)]), [['Dosis (µM)', [0.5, 1]], ['Viabilität', [98.2, 87.1]]]);
  await page.screenshot({ path: path.join(__dirname, 'artifacts', 'paste-header-zh.png') });

  await page.evaluate(() => QuarnI18n.setLang('en'));
  await page.locator('#gridWrap [contenteditable]').first().click();
  await pasteInto('Time\tSignal\n0\t1.5\n6\t2.5');
  assert.strictEqual(await toastText(page), 'Pasted 2 rows × 2 columns, first row as column names');
  assert.deepStrictEqual((await shownTable(page)).headers.slice(0, 2), ['Time', 'Signal']);
  await page.screenshot({ path: path.join(__dirname, 'artifacts', 'paste-header-en.png') });
  await context.close();
});
