'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

function withHost(present) {
  return loadCore({ window: present ? { quarnHost: { invoke: () => Promise.resolve(null) } } : {} });
}

test('the autosave key is the desktop key only when the host bridge is present', () => {
  assert.strictEqual(withHost(true).storeKey(), 'quarn.project.v1');
  assert.strictEqual(withHost(false).storeKey(), 'quarn.project.v1.local');
  // a global without invoke is not a bridge
  assert.strictEqual(loadCore({ window: { quarnHost: {} } }).storeKey(), 'quarn.project.v1.local');
});

function emptyTable(values) {
  return { id: 't1', name: '新数据表', type: 'column', yLabel: 'Y', xLabel: 'X',
    columns: [{ name: 'A 组', values: values || [null, null, null] }] };
}
function draft(name, extra) {
  return Object.assign({ name, tables: [emptyTable()], graphs: [], blots: [], schematics: [], results: [] }, extra);
}

// [case, autosave, expected project name or 'demo']
const BOOT_CASES = [
  ['no autosave', null, 'demo'],
  ['untouched new blank project', draft('未命名项目'), 'demo'],
  ['empty draft without a name', draft(''), 'demo'],
  ['empty draft named 新建项目', draft('新建项目'), 'demo'],
  ['empty draft with a name of its own', draft('Test'), 'Test'],
  ['emptied project (blank mark)', draft('未命名项目', { blank: true, tables: [] }), '未命名项目'],
  ['a table whose only value is 0', draft('未命名项目', { tables: [emptyTable([0])] }), '未命名项目'],
];

test('the start-up keeps a worthwhile autosave and otherwise shows the demonstration', () => {
  for (const [name, saved, expected] of BOOT_CASES) {
    const ctx = loadCore();
    const project = ctx.startupProject(saved);
    if (expected === 'demo') {
      assert.strictEqual(project.name, '转染效率与剂量反应', name);
      assert.deepStrictEqual([project.tables.length, project.graphs.length, project.blots.length], [7, 8, 1], name);
    } else {
      assert.strictEqual(project, saved, name);
      assert.strictEqual(project.name, expected, name);
    }
  }
});

test('the start-up completes a kept autosave', () => {
  const ctx = loadCore();
  const saved = { tables: [emptyTable([1])] };
  const project = ctx.startupProject(saved);
  assert.strictEqual(project.name, '未命名项目');
  for (const list of ['graphs', 'blots', 'schematics', 'results']) {
    assert.ok(Array.isArray(project[list]) && project[list].length === 0, list);
  }
});

test('bootProject installs the chosen project with the data view of its first table', async () => {
  const storage = { getItem: (key) => (key === 'quarn.project.v1.local' ? JSON.stringify(draft('我的实验', { tables: [emptyTable([2])] })) : null) };
  const ctx = loadCore({ window: {}, localStorage: storage, setTimeout, clearTimeout });
  const names = [];
  ctx.renderAll = () => {};
  ctx.showProjectName = (p) => { names.push(p.name); };
  ctx.state.cloudId = 'c9';
  ctx.state.view = 'graph';
  await ctx.bootProject();
  assert.strictEqual(ctx.state.project.name, '我的实验');
  assert.deepStrictEqual(names, ['我的实验']);
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(ctx.state.activeTableId, 't1');
  assert.strictEqual(ctx.state.cloudId, null);
});

test('the start-up waits for every engine and names the ones that failed', async () => {
  const failing = (message) => {
    const ready = Promise.reject(new Error(message));
    ready.catch(() => {});
    return { ready };
  };
  const blot = { ready: Promise.resolve() };
  const cases = [
    ['every engine ready', { QuarnStats: { ready: Promise.resolve() }, QuarnChart: { ready: Promise.resolve() }, QuarnBlot: blot }, []],
    ['one engine failed', { QuarnStats: { ready: Promise.resolve() }, QuarnChart: failing('QuarnChart: engine failed to load: broken'), QuarnBlot: blot },
      [{ global: 'QuarnChart', reason: 'QuarnChart: engine failed to load: broken' }]],
    ['a script that never ran', { QuarnChart: { ready: Promise.resolve() }, QuarnBlot: blot }, [{ global: 'QuarnStats', reason: 'script not loaded' }]],
    ['a global without ready', { QuarnStats: {}, QuarnChart: failing('no'), QuarnBlot: blot },
      [{ global: 'QuarnStats', reason: 'script not loaded' }, { global: 'QuarnChart', reason: 'no' }]],
    ['the blot engine failed', { QuarnStats: { ready: Promise.resolve() }, QuarnChart: { ready: Promise.resolve() }, QuarnBlot: failing('QuarnBlot: engine failed to load: x') },
      [{ global: 'QuarnBlot', reason: 'QuarnBlot: engine failed to load: x' }]],
  ];
  for (const [name, globals, expected] of cases) {
    // The schematic engine is ready throughout; the cases vary the other two.
    const ctx = loadCore({ window: { QuarnSchematic: { ready: Promise.resolve() }, ...globals } });
    const failed = await ctx.enginesReady();
    assert.deepStrictEqual(plain(failed.map((f) => ({ global: f.global, reason: f.reason }))), expected, name);
    for (const f of failed) assert.ok(f.label.length > 0, name);
  }
});
