'use strict';
// Texts and projects past the workbench's limits, in Chromium against
// build/web: a pasted name of megabytes, a long column name, a panel note,
// a project file with a name of megabytes and more than 10 000 tables. Each
// is cut (or refused) with a message and the page stays usable. One page for
// the whole file; the figures for time and memory are in e2e/bench.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();
let page;
let context;

const NAME = 10000;

// Puts `text` on the system clipboard and pastes it into `selector` with the keyboard.
async function pasteInto(selector, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(selector);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
}

async function waitToast(text) {
  await page.waitForFunction((t) => {
    const el = document.getElementById('toast');
    return el.classList.contains('is-shown') && el.textContent === t;
  }, text, { timeout: 30000 });
}

// The one page of this file, opened by the first test (after the session's browser started).
async function openPage() {
  if (page) return;
  context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
  page = await context.newPage();
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#gridWrap [contenteditable]');
}

test('pasted names are cut at 10 000 characters with a message, notes keep up to 1 MB; the page goes on', { timeout: 90000 }, async () => {
  await openPage();
  // 4 M characters into the project name: only what fits goes in.
  await pasteInto('#projectName', '项目'.repeat(2 * 1024 * 1024));
  await waitToast('名称最多 10000 个字符，超出部分已截去');
  assert.deepStrictEqual(await page.evaluate(() => [state.project.name.length, document.getElementById('projectName').value.length]),
    [NAME, NAME]);

  // A column name: cut in the grid and in the table.
  await pasteInto('#gridWrap .sheet-colname[data-col="0"]', 'c'.repeat(NAME + 500));
  await waitToast('名称最多 10000 个字符，超出部分已截去');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => activeTable().columns[0].name.length), NAME);

  // A blot's panel note is a note: 50 000 characters stay whole; past 1 MB it is cut.
  await page.click('[data-cmd="addBlot"]');
  const note = '[data-blot-label="leftTop"]';
  await pasteInto(note, 'n'.repeat(50000));
  await page.waitForFunction(() => currentRecord('blot').meta.leftTop.length === 50000);
  await pasteInto(note, '注'.repeat(400000));
  await waitToast('备注最多 1 MB，超出部分已截去');
  assert.strictEqual(await page.evaluate(() => currentRecord('blot').meta.leftTop.length), 349525);

  // Typing still works after the cuts.
  await page.click('#projectName');
  await page.keyboard.press('Control+A');
  await page.keyboard.type('短名');
  assert.strictEqual(await page.evaluate(() => state.project.name), '短名');
});

test('a project file past the limits opens cut, says what was cut, and refuses a table past 10 000', { timeout: 120000 }, async () => {
  await openPage();
  const tables = Array.from({ length: 10050 }, (_, i) => ({ id: 't' + i, name: '表 ' + (i + 1), type: 'column', columns: [] }));
  tables[0] = { id: 't0', name: '长表名'.repeat(7000), type: 'column', columns: [{ name: '对照', values: [1, 2, 3] }] };
  const project = { name: 'P'.repeat(5 * 1024 * 1024), tables, graphs: [], results: [] };
  const buffer = Buffer.from(JSON.stringify({ app: 'Quarn', version: 1, project }));
  await page.setInputFiles('#fileProject', { name: 'big.quarn', mimeType: 'application/json', buffer });
  const cut = '（超出上限的内容已截去：2 个名称超过 10000 个字符；10050 张数据表中只保留前 10000 张）';
  await waitToast('已打开项目：' + 'P'.repeat(80) + '…' + cut);
  assert.deepStrictEqual(await page.evaluate(() => [state.project.name.length, state.project.tables.length,
    state.project.tables[0].name.length, activeTable().columns[0].values]),
  [NAME, 10000, NAME, [1, 2, 3]]);
  // The panel makes a window of the entries; its list stands for all of them.
  assert.deepStrictEqual(await page.evaluate(() => {
    const list = document.getElementById('navTables');
    const made = list.querySelectorAll('[data-table-id]').length;
    return [made > 0 && made < 200, Math.round(list.getBoundingClientRect().height / list.querySelector('li').getBoundingClientRect().height)];
  }), [true, 10000]);

  await page.click('.nav-add[data-cmd="addTable"]');
  await waitToast('无法新建数据表：项目最多 10000 张数据表');
  assert.strictEqual(await page.evaluate(() => state.project.tables.length), 10000);

  // The same messages in English.
  await page.evaluate(() => QuarnI18n.setLang('en'));
  await page.click('.nav-add[data-cmd="addTable"]');
  await page.waitForFunction(() => document.getElementById('toast').textContent === 'Cannot add a table: A project holds at most 10000 tables');
  await pasteInto('#projectName', 'n'.repeat(NAME + 1));
  await page.waitForFunction(() => document.getElementById('toast').textContent === 'Names hold at most 10000 characters; the rest was cut off');
  assert.strictEqual(await toastText(page), 'Names hold at most 10000 characters; the rest was cut off');
  await page.evaluate(() => QuarnI18n.setLang('zh'));
});

test.after(async () => {
  if (context) await context.close();
});
