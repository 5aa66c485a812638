'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage, fakeElement } = require('./page-harness');

// A desktop page (the host is present) unless told otherwise.
function savingPage(options = {}) {
  const label = fakeElement();
  const page = loadPage({ host: () => null, ...options, elements: { saveState: label } });
  const at = new Date(2024, 0, 2, 9, 5, 30).getTime();
  const RealDate = page.ctx.Date;
  page.ctx.Date = class extends RealDate { constructor(...args) { super(...(args.length ? args : [at])); } };
  page.ctx.state.project = { name: 'P', tables: [{ id: 't', columns: [{ name: 'a', values: [1.0, null] }] }] };
  return { ...page, label };
}

test('the autosave writes the compact document 500 ms after the last change, and the label follows', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const { ctx, storage, label } = savingPage();
  ctx.scheduleSave();
  assert.strictEqual(label.textContent, '保存中…');
  assert.ok(label.classList.contains('saving'));
  t.mock.timers.tick(400);
  ctx.scheduleSave();
  t.mock.timers.tick(499);
  assert.strictEqual(storage.getItem('quarn.project.v1'), null, 'a second change restarts the delay');
  assert.strictEqual(label.textContent, '保存中…');
  t.mock.timers.tick(1);
  const text = storage.getItem('quarn.project.v1');
  assert.strictEqual(text, '{"app":"Quarn","version":1,"savedAt":"' + new Date(2024, 0, 2, 9, 5, 30).toISOString() +
    '","project":{"name":"P","tables":[{"id":"t","columns":[{"name":"a","values":[1,null]}]}]}}');
  assert.strictEqual(label.textContent, '已保存 09:05');
  assert.ok(!label.classList.contains('saving'));
});

test('in a browser the autosave goes under the page\'s own key', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const { ctx, storage } = savingPage({ host: undefined });
  ctx.scheduleSave();
  t.mock.timers.tick(500);
  assert.ok(storage.getItem('quarn.project.v1.local'));
  assert.strictEqual(storage.getItem('quarn.project.v1'), null);
});

test('a refused write keeps the previous autosave and says local storage is unavailable', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const storage = new MemoryStorage({ 'quarn.project.v1': 'previous' });
  const { ctx, label } = savingPage({ storage });
  storage.refuse = true;
  ctx.scheduleSave();
  t.mock.timers.tick(500);
  await ctx.autosaveState.writing;
  assert.strictEqual(storage.getItem('quarn.project.v1'), 'previous');
  assert.strictEqual(label.textContent, '本地存储不可用');
  assert.ok(!label.classList.contains('saving'));
});

test('without a project nothing is scheduled', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const { ctx, storage, label } = savingPage();
  ctx.state.project = null;
  ctx.scheduleSave();
  t.mock.timers.tick(1000);
  assert.strictEqual(label.textContent, '');
  assert.strictEqual(storage.map.size, 0);
});

test('the unload write stores a change at once and cancels the pending write', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const { ctx, storage } = savingPage();
  ctx.scheduleSave();
  ctx.state.project.tables[0].columns[0].values[1] = 42;
  ctx.writeOnUnload();
  assert.match(storage.getItem('quarn.project.v1'), /"values":\[1,42\]/);
  assert.strictEqual(ctx.state.saveTimer, null);
  // Nothing changed since: the stored draft is not written again.
  const writes = [];
  const setItem = storage.setItem.bind(storage);
  storage.setItem = (key, value) => { writes.push(key); setItem(key, value); };
  ctx.writeOnUnload();
  assert.deepStrictEqual(writes, [], 'no second write without a change');
  ctx.scheduleSave();
  storage.refuse = true;
  assert.doesNotThrow(() => ctx.writeOnUnload(), 'a refused unload write is ignored');
  assert.deepStrictEqual(writes, ['quarn.project.v1'], 'a change made since is written');
});

test('a draft no store takes is announced once with its reason, again after a success, and the project stays', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const toastBox = fakeElement();
  const storage = new MemoryStorage();
  const label = fakeElement();
  // A browser page without IndexedDB: local storage is the only store.
  const page = loadPage({ storage, elements: { saveState: label, toast: toastBox } });
  const { ctx } = page;
  ctx.state.project = { name: 'P', tables: [] };
  const shown = [];
  const realToast = ctx.toast;
  ctx.toast = (text) => { shown.push(text); realToast(text); };
  storage.refuse = true;
  assert.strictEqual(await ctx.writeAutosave(), false);
  assert.strictEqual(await ctx.writeAutosave(), false);
  assert.deepStrictEqual(shown, ['自动保存失败：浏览器存储不可用'], 'said once while it keeps failing');
  assert.strictEqual(label.textContent, '本地存储不可用');
  assert.strictEqual(ctx.state.project.name, 'P');
  storage.refuse = false;
  assert.strictEqual(await ctx.writeAutosave(), true);
  storage.refuse = true;
  ctx.state.project.tables = { toJSON() { throw new RangeError('Invalid string length'); } };
  assert.strictEqual(await ctx.writeAutosave(), false);
  assert.deepStrictEqual(shown, ['自动保存失败：浏览器存储不可用', '自动保存失败：项目过大，无法生成草稿']);
});
