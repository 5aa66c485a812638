'use strict';
// What a new user and a hostile file found in Chromium against build/web:
// long fields, malformed project files, "__proto__" members, the quit
// dialog after a failed autosave, drafts too large for local storage, the
// grid's keyboard and the page's content security policy.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { useFakeHost } = require('./lib/fake-host');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

// A workbench page; `desktop` puts a fake host in it; `init` (one function or
// a list) runs in the page before its own scripts. Violations of the page's security policy are kept
// in window.__violations.
async function openWorkbench({ desktop = false, init, files } = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const host = desktop ? await useFakeHost(context, { files }) : null;
  await context.addInitScript(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  for (const script of [].concat(init || [])) await context.addInitScript(script);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#gridWrap [contenteditable]');
  return { context, page, host, errors };
}

const projectName = (page) => page.evaluate(() => state.project.name);
const cell = (page, row, column) => page.getByRole('gridcell', { name: `第 ${row} 行 ${column}`, exact: true });
const focusedLabel = (page) => page.evaluate(() => document.activeElement.getAttribute('aria-label'));

// Local storage that refuses the autosave keys, as a full store does.
function refuseAutosave() {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (String(key).startsWith('quarn.project.v1')) throw new DOMException('full', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
}

test('a pasted field of a million digits ending in a letter is read at once as unreadable', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  await cell(page, 1, '对照').click();
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '1'.repeat(1 << 20) + 'x\t2');
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  assert.strictEqual(await toastText(page), '已粘贴 1 行 × 2 列');
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns.slice(0, 2).map((c) => c.values[0])), [null, 2]);
  await context.close();
});

test('a file with deeply nested names is refused whole; the project, its file and the draft stay', { timeout: 90000 }, async () => {
  const { context, page, host } = await openWorkbench({ desktop: true });
  await page.waitForFunction(() => document.getElementById('saveState').textContent.startsWith('已保存 '));
  const before = await page.evaluate(() => JSON.stringify(state.project));
  const draftBefore = host.draft.content;
  const deepName = '['.repeat(20000) + '"x"' + ']'.repeat(20000);
  const cases = [
    ['{"app":"Quarn","project":{"name":"深","tables":[{"id":"t","name":' + deepName + ',"columns":[]}]}}',
      '打开失败：文件格式不正确：内容嵌套过深，不是项目文件'],
    ['{"name":"坏","tables":[{"id":["t"],"name":"表","columns":[]}]}', '打开失败：文件格式不正确：第 1 张数据表的标识不是文本'],
    ['{"tables": [', '打开失败：文件不是有效的项目文档（JSON 文本已损坏）'],
  ];
  for (const [content, message] of cases) {
    host.answers.open_project_file = () => ({ path: '/p/bad.quarn', content });
    await page.click('.topbar [data-cmd="open"]');
    await page.waitForFunction((m) => document.getElementById('toast').textContent === m, message);
    assert.strictEqual(await page.evaluate(() => JSON.stringify(state.project)), before, message);
    assert.strictEqual(await page.evaluate(() => state.filePath), null, message);
  }
  await page.waitForTimeout(700);
  assert.strictEqual(host.draft.content, draftBefore, 'the draft is untouched');
  await page.reload();
  await page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await page.evaluate(() => JSON.stringify(state.project)), before, 'the next start shows the same project');
  await context.close();
});

test('a column carrying a "__proto__" member stays a plain column through type switches', { timeout: 60000 }, async () => {
  const { context, page, host } = await openWorkbench({ desktop: true });
  const content = '{"name":"原型","tables":[{"id":"t","name":"表","type":"column","columns":[' +
    '{"name":"a","values":[1,2],"__proto__":{"isX":true}},{"name":"b","values":[3,4]}]}]}';
  host.answers.open_project_file = () => ({ path: '/p/proto.quarn', content });
  await page.click('.topbar [data-cmd="open"]');
  await page.waitForFunction(() => state.project.name === '原型');
  for (const type of ['xy', 'column']) {
    await page.selectOption('#inspector select[data-table-field="type"]', type);
  }
  assert.deepStrictEqual(await page.evaluate(() => activeTable().columns.map((c) => [c.name, !!c.isX])),
    [['a', false], ['b', false]], 'the row numbers the switch added leave with it');
  assert.strictEqual(await page.locator('#gridWrap .sheet-xtag').count(), 0);
  await context.close();
});

test('the quit dialog tells whether the project is autosaved and offers to save it when it is not', { timeout: 90000 }, async () => {
  const { context, page, host } = await openWorkbench({ desktop: true, init: refuseAutosave });
  // The host's draft file takes the draft: the project is autosaved.
  await page.evaluate(() => quarnUpdate({ state: 'confirm-close' }));
  await page.waitForSelector('#modalRoot .modal');
  assert.match(await page.locator('#modalRoot .modal').innerText(), /当前项目已自动保存/);
  assert.strictEqual(await page.locator('#modalRoot [data-modal-other]').count(), 0);
  await page.click('#modalRoot [data-modal-cancel]');

  // Neither store takes it.
  host.answers.write_draft = () => false;
  await cell(page, 6, '对照').click();
  await page.keyboard.type('77.5');
  await page.waitForFunction(() => document.getElementById('saveState').textContent === '本地存储不可用');
  await page.evaluate(() => quarnUpdate({ state: 'confirm-close' }));
  await page.waitForSelector('#modalRoot .modal');
  const dialog = page.locator('#modalRoot .modal');
  assert.doesNotMatch(await dialog.innerText(), /已自动保存/);
  assert.match(await dialog.innerText(), /当前项目的改动未能自动保存，退出后将会丢失。/);
  assert.deepStrictEqual(await dialog.locator('button').allInnerTexts(), ['取消', '保存当前项目', '退出']);
  host.answers.save_project_default = () => '/home/u/项目.quarn';
  await dialog.locator('[data-modal-other]').click();
  await page.waitForFunction(() => document.getElementById('toast').textContent === '已保存到我的项目：/home/u/项目.quarn');
  await page.waitForTimeout(300);
  assert.strictEqual(host.sent('quit_app').length, 1, 'the program quits once the file is written');
  assert.match(host.sent('save_project_default')[0].content, /77\.5/);
  await context.close();
});

test('a draft that local storage refuses survives a restart: in the host file, or in IndexedDB in a browser', { timeout: 120000 }, async () => {
  // Desktop: the host's draft file, tied to the project file it came from.
  const file = '{"name":"大项目","tables":[{"id":"t","name":"表","columns":[{"name":"对照","values":[1]}]}]}';
  const desktop = await openWorkbench({ desktop: true, init: refuseAutosave, files: { '/p/大项目.quarn': file } });
  desktop.host.answers.open_project_file = () => ({ path: '/p/大项目.quarn', content: file });
  await desktop.page.click('.topbar [data-cmd="open"]');
  await desktop.page.waitForFunction(() => state.project.name === '大项目');
  await cell(desktop.page, 2, '对照').click();
  await desktop.page.keyboard.type('42');
  await desktop.page.waitForFunction(() => document.getElementById('saveState').textContent.startsWith('已保存 '));
  await desktop.page.reload();
  await desktop.page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await projectName(desktop.page), '大项目');
  assert.deepStrictEqual(await desktop.page.evaluate(() => activeTable().columns[0].values), [1, 42]);
  await desktop.page.keyboard.press('Control+S');
  await desktop.page.waitForFunction(() => document.getElementById('toast').textContent === '项目已保存：/p/大项目.quarn');
  assert.deepStrictEqual(JSON.parse(desktop.host.files.get('/p/大项目.quarn')).project.tables[0].columns[0].values, [1, 42]);
  // The file is gone: the restored draft is no longer tied to it.
  desktop.host.files.delete('/p/大项目.quarn');
  await desktop.page.reload();
  await desktop.page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await desktop.page.evaluate(() => state.filePath), null);
  await desktop.context.close();

  // Browser: IndexedDB takes the draft; with IndexedDB broken too the label says so.
  const browser = await openWorkbench({ init: refuseAutosave });
  await browser.page.fill('#projectName', '浏览器大项目');
  await browser.page.waitForFunction(() => document.getElementById('saveState').textContent.startsWith('已保存 '));
  await browser.page.reload();
  await browser.page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await projectName(browser.page), '浏览器大项目');
  await browser.context.close();
  const broken = await openWorkbench({ init: [refuseAutosave, () => { indexedDB.open = () => { throw new Error('no'); }; }] });
  await broken.page.fill('#projectName', '无处可存');
  await broken.page.waitForFunction(() => document.getElementById('saveState').textContent === '本地存储不可用');
  await broken.context.close();
});

test('a browser draft too big for local storage is kept in IndexedDB as a Blob and survives a reload; one no store takes is announced and the project stays', { timeout: 180000 }, async () => {
  // 12 M characters outside Latin-1: past local storage and past the size from
  // which drafts go in as a Blob (e2e/bench/big-draft-bench.js tries 68 M, past
  // the browser's ceiling for one plain value).
  const big = await openWorkbench();
  await cell(big.page, 2, '对照').click();
  await big.page.keyboard.type('4242');
  await big.page.keyboard.press('Enter');
  await big.page.evaluate(() => {
    state.project.name = '凝胶大项目';
    state.project.tables[0].note = '凝胶'.repeat(6 * 1024 * 1024);
    scheduleSave();
  });
  await big.page.waitForFunction(() => !state.saveTimer && !autosaveState.writing &&
    document.getElementById('saveState').textContent !== '保存中…', null, { timeout: 120000 });
  assert.match(await big.page.evaluate(() => document.getElementById('saveState').textContent), /^已保存 /);
  assert.strictEqual(await big.page.evaluate(() => draftTransaction('readonly', (objects) => objects.get(storeKey()))
    .then((value) => value instanceof Blob)), true);
  await big.page.reload({ waitUntil: 'commit', timeout: 120000 });
  await big.page.waitForSelector('#navTables [data-table-id]', { timeout: 120000 });
  assert.deepStrictEqual(await big.page.evaluate(() => [state.project.name, state.project.tables[0].note.length,
    JSON.stringify(state.project.tables).includes('4242')]), ['凝胶大项目', 12 * 1024 * 1024, true]);
  await big.context.close();

  const broken = await openWorkbench({ init: [refuseAutosave, () => { indexedDB.open = () => { throw new Error('no'); }; }] });
  await broken.page.fill('#projectName', '无处可存');
  await broken.page.waitForFunction(() => document.getElementById('toast').textContent === '自动保存失败：浏览器存储不可用（no）');
  await broken.page.waitForFunction(() => document.getElementById('saveState').textContent === '本地存储不可用');
  assert.strictEqual(await projectName(broken.page), '无处可存');
  await broken.context.close();
});

test('a newer big draft in IndexedDB wins over an older one in local storage at a reload, and is not written again', { timeout: 180000 }, async () => {
  const { context, page } = await openWorkbench({ init: () => {
    window.__draftPuts = 0;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) { window.__draftPuts++; return put.apply(this, args); };
  } });
  await page.fill('#projectName', '旧草稿');
  await page.waitForFunction(() => localStorage.getItem(storeKey()) && localStorage.getItem(storeKey()).includes('旧草稿'));
  // 6 M characters: past local storage, which keeps the older draft.
  await page.evaluate(() => {
    state.project.name = '新草稿';
    state.project.tables[0].note = '胶'.repeat(6 * 1024 * 1024);
    scheduleSave();
  });
  assert.strictEqual(await page.evaluate(() => flushAutosave()), true);
  assert.ok(await page.evaluate(() => localStorage.getItem(storeKey()).includes('旧草稿')));
  await page.reload({ waitUntil: 'commit', timeout: 120000 });
  await page.waitForSelector('#navTables [data-table-id]', { timeout: 120000 });
  assert.deepStrictEqual(await page.evaluate(() => [state.project.name, state.project.tables[0].note.length]), ['新草稿', 6 * 1024 * 1024]);
  await page.waitForTimeout(1500);
  assert.deepStrictEqual(await page.evaluate(() => [window.__draftPuts, !!state.saveTimer]), [0, false], 'the restored draft is not written again');
  assert.match(await page.evaluate(() => document.getElementById('saveState').textContent), /^已保存 \d\d:\d\d$/);
  await context.close();
});

test('the grid moves like a spreadsheet: arrows at the text edges, Tab, Home, End; long numbers show an ellipsis and a tooltip', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  await cell(page, 2, '对照').click();
  const steps = [
    ['ArrowDown', '第 3 行 对照'], ['ArrowUp', '第 2 行 对照'],
    ['End', '第 2 行 高剂量'], ['Home', '第 2 行 对照'],
    ['Tab', '第 2 行 低剂量'], ['Shift+Tab', '第 2 行 对照'],
    ['Control+End', '第 8 行 高剂量'], ['Control+Home', '第 1 行 对照'],
    // A selected cell is left by every arrow, whatever its text.
    ['ArrowRight', '第 1 行 低剂量'], ['ArrowRight', '第 1 行 中剂量'], ['ArrowLeft', '第 1 行 低剂量'],
    ['ArrowLeft', '第 1 行 对照'],
  ];
  for (const [key, label] of steps) {
    await page.keyboard.press(key);
    assert.strictEqual(await focusedLabel(page), label, key);
  }

  await page.evaluate(() => {
    document.activeElement.blur();
    activeTable().columns[0].values[0] = 123456789012345.67;
    renderGrid();
  });
  const long = cell(page, 1, '对照');
  assert.strictEqual(await long.evaluate((el) => getComputedStyle(el).textOverflow), 'ellipsis');
  assert.ok(await long.evaluate((el) => el.scrollWidth > el.clientWidth), 'the number is wider than its box');
  await long.hover();
  assert.strictEqual(await long.getAttribute('title'), '123456789012345.67');
  await cell(page, 1, '低剂量').hover();
  assert.strictEqual(await cell(page, 1, '低剂量').getAttribute('title'), null);
  await context.close();
});
test('the page runs under its content security policy: no inline script, no code from text, the engine works', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  for (const part of ["script-src 'self' quarn://app 'wasm-unsafe-eval'", "object-src 'none'", "base-uri 'none'", "frame-src 'self' quarn://app https://quarn.vantri.example"]) {
    assert.ok(policy.includes(part), part);
  }
  assert.deepStrictEqual(await page.evaluate(() => window.__violations), [], 'the page itself breaks no rule');
  assert.strictEqual(await page.evaluate(() => document.querySelectorAll('script:not([src])').length), 0);
  assert.strictEqual(await page.evaluate(() => state.project.results.length), 3, 'the statistics engine built the demonstration results');
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true';
    document.head.appendChild(script);
    setTimeout('window.__textRan = true', 0);
    const frame = document.createElement('iframe');
    frame.src = 'https://elsewhere.example/';
    document.body.appendChild(frame);
  });
  await page.waitForFunction(() => window.__violations.length >= 3);
  assert.deepStrictEqual(await page.evaluate(() => [window.__inlineRan, window.__textRan]), [undefined, undefined]);
  assert.deepStrictEqual((await page.evaluate(() => window.__violations)).map((v) => v.split(' ')[0]).sort(),
    ['frame-src', 'script-src', 'script-src-elem']);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
