'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

// [natural width, visible width, expected slide or null]
const OVERFLOW_CASES = [
  [120, 120, null],
  [121, 120, null], // within a pixel
  [80, 120, null],
  [121.5, 120, { shift: '-3.5px', duration: '2.5s' }],
  [175, 120, { shift: '-57px', duration: '2.5s' }], // 55 / 22 = 2.5
  [220, 120, { shift: '-102px', duration: '4.5s' }], // 100 / 22 = 4.545…
  [340, 120, { shift: '-222px', duration: '10.0s' }],
];

test('a navigation name slides by its overflow plus 2 px, at least 2.5 s each way', () => {
  const ctx = loadCore();
  for (const [natural, visible, expected] of OVERFLOW_CASES) {
    assert.deepStrictEqual(plain(ctx.navOverflow(natural, visible)), expected, natural + ' in ' + visible);
  }
});

const TABLE = {
  id: 't1', name: 'T', type: 'xy', yLabel: 'Y', xLabel: 'X',
  columns: [
    { name: 'X', isX: true, values: [1, 2, 3] },
    { name: '对照', values: [12.1, 12.8, 11.6, 12.9, 12.5] },
    { name: 'one', values: [null, 7, 'x'] },
    { name: 'none', values: [null, null] },
    { name: 'missing' },
  ],
};

test('the group overview skips the X column and counts only finite values', () => {
  const ctx = loadCore();
  assert.deepStrictEqual(plain(ctx.groupOverview(TABLE)), [
    { name: '对照', n: 5, mean: '12.4', sem: '0.24' },
    { name: 'one', n: 1, mean: '7', sem: '—' },
    { name: 'none', n: 0, mean: '—', sem: '—' },
    { name: 'missing', n: 0, mean: '—', sem: '—' },
  ]);
});

test('the group overview takes its numbers from the statistics component when it is loaded', () => {
  const seen = [];
  const QuarnStats = {
    clean: (v) => (v || []).filter((x) => typeof x === 'number'),
    mean: () => 1.23456,
    sem: () => 0.98765,
    fmt: (v, digits) => { seen.push(digits); return 'fmt(' + v + ',' + digits + ')'; },
  };
  const ctx = loadCore({ QuarnStats });
  const [first] = ctx.groupOverview(TABLE);
  assert.strictEqual(first.mean, 'fmt(1.23456,3)');
  assert.strictEqual(first.sem, 'fmt(0.98765,2)');
});

function project() {
  return {
    name: 'P',
    tables: [{ id: 't1', name: 'T1', columns: [] }, { id: 't2', name: 'T2', columns: [] }],
    graphs: [{ id: 'g1', name: 'G1' }, { id: 'g2', name: 'G2' }],
    blots: [{ id: 'b1', name: 'B1' }],
    schematics: [],
    results: [{ id: 'r1', name: 'R1' }],
  };
}

test('a stale active id falls back to the first record and is kept; an empty list gives none', () => {
  const ctx = loadCore();
  ctx.state.project = project();
  ctx.state.activeGraphId = 'gone';
  assert.strictEqual(ctx.currentRecord('graph').id, 'g1');
  assert.strictEqual(ctx.state.activeGraphId, 'g1');
  ctx.state.activeTableId = 't2';
  assert.strictEqual(ctx.currentRecord('table').id, 't2');
  ctx.state.activeSchematicId = 'gone';
  assert.strictEqual(ctx.currentRecord('schematic'), null);
  assert.strictEqual(ctx.state.activeSchematicId, null);
});

// [kind, view before, ids removed in turn, active id after, view after]
const DELETION_CASES = [
  ['graph', 'graph', ['g1'], 'g2', 'graph'],
  ['graph', 'graph', ['g2', 'g1'], null, 'data'],
  ['blot', 'blot', ['b1'], null, 'data'],
  ['result', 'result', ['r1'], null, 'data'],
  ['result', 'graph', ['r1'], null, 'graph'],
];

test('a deletion moves the active id to the first remaining record and leaves an emptied view', () => {
  for (const [kind, view, ids, active, viewAfter] of DELETION_CASES) {
    const ctx = loadCore();
    ctx.state.project = project();
    ctx.state.view = view;
    for (const id of ids) ctx.removeRecord(kind, id);
    const kindInfo = ctx.RECORD_KINDS[kind];
    assert.strictEqual(ctx.state[kindInfo.active], active, kind + ' ' + ids);
    assert.strictEqual(ctx.state.view, viewAfter, kind + ' ' + ids);
    assert.ok(!ctx.state.project[kindInfo.list].some((r) => ids.includes(r.id)));
  }
});

test('deleting a graph asks first; a result goes at once with its toast', () => {
  const ctx = loadCore();
  const shown = [];
  ctx.state.project = project();
  ctx.state.view = 'graph';
  ctx.renderAll = () => shown.push('render');
  ctx.toast = (text) => shown.push(text);
  let confirm = null;
  ctx.openModal = (html, okText, ok) => { shown.push(okText); confirm = ok; assert.match(html, /确定删除「G1」？数据表不会受影响。/); };
  ctx.deleteCurrentRecord('graph');
  assert.deepStrictEqual(shown, ['删除']);
  assert.strictEqual(ctx.state.project.graphs.length, 2, 'nothing removed before the confirmation');
  confirm();
  assert.deepStrictEqual(shown, ['删除', 'render', '已删除图表']);
  assert.deepStrictEqual(ctx.state.project.graphs.map((g) => g.id), ['g2']);
  ctx.state.view = 'result';
  ctx.deleteCurrentRecord('result');
  assert.deepStrictEqual(shown.slice(3), ['render', '已删除结果']);
  assert.strictEqual(ctx.state.view, 'data');
});

// [command, desktop?, operation expected, its arguments]
const COMMAND_CASES = [
  ['save', false, 'saveProjectFile', [false]],
  ['saveAs', false, 'saveProjectFile', [true]],
  ['open', true, 'openProjectNative', []],
  ['open', false, 'openProjectBrowser', []],
  ['addTable', false, 'addTable', []],
  ['addRow', false, 'addRow', []],
  ['addCol', false, 'addCol', []],
  ['clearTable', false, 'clearTable', []],
  ['deleteTable', false, 'deleteTable', []],
  ['toggleInspector', false, 'toggleInspector', []],
  ['loadDemo', false, 'loadDemo', []],
];
const OPERATIONS = ['saveProjectFile', 'openProjectNative', 'openProjectBrowser', 'addTable', 'addRow', 'addCol',
  'clearTable', 'deleteTable', 'toggleInspector', 'loadDemo'];

test('command buttons run the operation of their command', () => {
  for (const [command, desktop, operation, args] of COMMAND_CASES) {
    const ctx = loadCore({ window: desktop ? { quarnHost: { invoke: () => Promise.resolve(null) } } : {} });
    const calls = [];
    for (const name of OPERATIONS) ctx[name] = (...a) => calls.push([name, ...a]);
    assert.strictEqual(ctx.runCommand(command), true, command);
    assert.deepStrictEqual(calls, [[operation, ...args]], command + (desktop ? ' (desktop)' : ''));
  }
});

test('commands of later features and unknown names run nothing', () => {
  const ctx = loadCore();
  const calls = [];
  for (const name of OPERATIONS.concat(['toast', 'openModal', 'renderAll'])) ctx[name] = () => calls.push(name);
  assert.strictEqual(ctx.runCommand('support'), true);
  assert.strictEqual(ctx.runCommand('cloudSave'), true);
  assert.strictEqual(ctx.runCommand('noSuchCommand'), false);
  assert.strictEqual(ctx.runCommand('hasOwnProperty'), false);
  assert.deepStrictEqual(calls, []);
});

test('adding a graph without any table says so', () => {
  const ctx = loadCore();
  const toasts = [];
  ctx.toast = (t) => toasts.push(t);
  ctx.state.project = { name: 'P', tables: [], graphs: [] };
  ctx.runCommand('addGraph');
  assert.deepStrictEqual(toasts, ['请先新建数据表']);
});
