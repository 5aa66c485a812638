'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage } = require('./page-harness');
const { plain } = require('./load-core');

test('document text writes numbers in their shortest round-trip form', () => {
  const { ctx } = loadPage();
  const cases = [
    [100.0, '100'], [12.10, '12.1'], [0.1 + 0.2, '0.30000000000000004'], [-0, '0'],
    [1e-7, '1e-7'], [0.000001, '0.000001'], [1.5e-7, '1.5e-7'],
    [1e21, '1e+21'], [123456789012345680000, '123456789012345680000'], [-2.5e300, '-2.5e+300'],
    [NaN, 'null'], [Infinity, 'null'], [-Infinity, 'null'],
  ];
  for (const [value, text] of cases) {
    assert.strictEqual(ctx.documentText({ v: value }, true), '{"v":' + text + '}', String(value));
  }
});

test('document text escapes only quotes, backslashes and control characters', () => {
  const { ctx } = loadPage();
  const cases = [
    ['a"b', '"a\\"b"'], ['a\\b', '"a\\\\b"'],
    ['\n\r\t\b\f', '"\\n\\r\\t\\b\\f"'],
    ['\u0001\u001f\u000b', '"\\u0001\\u001f\\u000b"'],
    ['转染效率（%）', '"转染效率（%）"'], ['β-actin', '"β-actin"'], ['<&>/\'', '"<&>/\'"'],
    ['\u2028\u00a0', '"\u2028\u00a0"'],
  ];
  for (const [value, text] of cases) assert.strictEqual(ctx.documentText(value, true), text, JSON.stringify(value));
});

test('a saved file has two-space indentation, the four members in order and no final line break', () => {
  const { ctx } = loadPage();
  const at = Date.UTC(2024, 4, 1, 8, 30, 12, 345);
  const RealDate = ctx.Date;
  ctx.Date = class extends RealDate { constructor(...args) { super(...(args.length ? args : [at])); } };
  ctx.state.project = { name: '空', tables: [], graphs: [], blots: [], schematics: [], results: [], extra: {} };
  const text = ctx.documentText(ctx.projectPayload(), false);
  assert.strictEqual(text, [
    '{',
    '  "app": "Quarn",',
    '  "version": 1,',
    '  "savedAt": "2024-05-01T08:30:12.345Z",',
    '  "project": {',
    '    "name": "空",',
    '    "tables": [],',
    '    "graphs": [],',
    '    "blots": [],',
    '    "schematics": [],',
    '    "results": [],',
    '    "extra": {}',
    '  }',
    '}',
  ].join('\n'));
  assert.strictEqual(ctx.documentText(ctx.projectPayload(), true),
    '{"app":"Quarn","version":1,"savedAt":"2024-05-01T08:30:12.345Z","project":' +
    '{"name":"空","tables":[],"graphs":[],"blots":[],"schematics":[],"results":[],"extra":{}}}');
});

test('a project written and read back equals the project, members in their order, absent members left out', () => {
  const { ctx } = loadPage();
  const project = ctx.demoProject();
  project.tables[0].columns[0].values.push(null, 1e-7);
  project.tables[0].note = undefined;
  ctx.state.project = project;
  const back = ctx.parseProjectText(ctx.documentText(ctx.projectPayload(), false));
  assert.deepStrictEqual(plain(back), plain(project));
  assert.deepStrictEqual(Object.keys(back), Object.keys(project));
  assert.deepStrictEqual(Object.keys(back.graphs[3]), Object.keys(project.graphs[3]));
  assert.ok(!('note' in back.tables[0]));
});

test('reading takes the project member, or the whole record when there is none', () => {
  const { ctx } = loadPage();
  const bare = { name: 'bare', tables: [] };
  const cases = [
    [{ app: 'Quarn', version: 1, savedAt: 'x', project: bare }, bare],
    [bare, bare],
    [{ app: 'Other', project: null, tables: [1] }, { app: 'Other', project: null, tables: [1] }],
    [[1, 2], [1, 2]],
    [null, null],
    [7, 7],
  ];
  for (const [doc, expected] of cases) {
    assert.deepStrictEqual(plain(ctx.parseProjectText(JSON.stringify(doc))), expected, JSON.stringify(doc));
  }
  assert.throws(() => ctx.parseProjectText('{"tables": ['), { name: 'SyntaxError' });
});

test('loadSaved reads a readable autosave and completes its lists', () => {
  const doc = (project) => JSON.stringify({ app: 'Quarn', version: 1, savedAt: '', project });
  const cases = [
    ['missing key', undefined, null],
    ['empty text', '', null],
    ['not JSON', '{oops', null],
    ['no tables', doc({ name: 'x' }), null],
    ['tables not a list', doc({ name: 'x', tables: {} }), null],
    ['a list', '[1]', null],
    ['a number', '3', null],
    ['document', doc({ name: 'x', tables: [], graphs: 'bad', results: [{ id: 'r' }] }),
      { name: 'x', tables: [], graphs: [], results: [{ id: 'r' }], blots: [] }],
    ['bare record', JSON.stringify({ tables: [{ id: 't' }], schematics: 5 }),
      { tables: [{ id: 't' }], schematics: 5, graphs: [], blots: [], results: [] }],
  ];
  for (const [label, stored, expected] of cases) {
    const storage = new MemoryStorage(stored === undefined ? {} : { 'quarn.project.v1': stored });
    const { ctx } = loadPage({ storage });
    assert.deepStrictEqual(plain(ctx.loadSaved()), expected, label);
  }
  const other = loadPage({ storage: new MemoryStorage({ k: '{"tables":[]}' }) });
  assert.deepStrictEqual(plain(other.ctx.loadSaved('k')), { tables: [], graphs: [], blots: [], results: [] });
  const broken = loadPage({ storage: { getItem() { throw new Error('SecurityError'); } } });
  assert.strictEqual(broken.ctx.loadSaved('k'), null);
});

test('projectIsEmpty: any value other than null or empty text counts, 0 included', () => {
  const { ctx } = loadPage();
  const t = (...columns) => ({ columns: columns.map((values) => ({ name: 'c', values })) });
  const cases = [
    [null, true], [undefined, true], [{}, true], [{ tables: 'x' }, true], [{ tables: [] }, true],
    [{ tables: [t([null, null], [])] }, true],
    [{ tables: [t(['', null])] }, true],
    [{ tables: [{ id: 'no columns' }, t([null]), { columns: [{ values: 'bad' }, null] }] }, true],
    [{ tables: [t([null]), t([null, 0])] }, false],
    [{ tables: [t([12.5])] }, false],
    [{ tables: [t(['text'])] }, false],
  ];
  for (const [project, empty] of cases) assert.strictEqual(ctx.projectIsEmpty(project), empty, JSON.stringify(project));
});

test('safeName replaces the forbidden characters and cuts at 60 code units', () => {
  const { ctx } = loadPage();
  const cases = [
    ['细胞/活力: 第1批?', '细胞_活力_ 第1批_'],
    ['a\\b*c"d<e>f|g', 'a_b_c_d_e_f_g'],
    ['', 'quarn'], [null, 'quarn'], [undefined, 'quarn'],
    ['x'.repeat(70), 'x'.repeat(60)],
    ['转'.repeat(61), '转'.repeat(60)],
    // half a surrogate pair is not kept
    ['x'.repeat(59) + '😀', 'x'.repeat(59)],
    ['x'.repeat(58) + '😀y', 'x'.repeat(58) + '😀'],
  ];
  for (const [name, stem] of cases) assert.strictEqual(ctx.safeName(name), stem, JSON.stringify(name));
});

test('applyProject refuses records without a table list and changes nothing', () => {
  const { ctx, named } = loadPage();
  const current = { name: 'current', tables: [] };
  ctx.state.project = current;
  for (const project of [null, undefined, 5, [], { name: 'x' }, { tables: {} }, { tables: 'a' }]) {
    assert.throws(() => ctx.applyProject(project), (e) => e.message === '文件格式不正确', JSON.stringify(project));
  }
  assert.strictEqual(ctx.state.project, current);
  assert.strictEqual(named('renderAll').length, 0);
});

test('applyProject maps unknown chart themes to journal, completes the lists and installs', () => {
  const { ctx, named } = loadPage();
  const project = {
    name: '',
    tables: [{ id: 't1', columns: [] }],
    graphs: [{ id: 'g1', theme: 'nature' }, { id: 'g2', theme: 'ocean' }, { id: 'g3' }, { id: 'g4', theme: 'mono' }],
    results: 'broken',
    custom: { kept: true },
  };
  ctx.state.view = 'graph';
  ctx.applyProject(project);
  assert.deepStrictEqual(project.graphs.map((g) => g.theme), ['nature', 'journal', 'journal', 'mono']);
  assert.deepStrictEqual(plain([project.blots, project.schematics, project.results]), [[], [], []]);
  assert.deepStrictEqual(project.custom, { kept: true });
  assert.strictEqual(project.name, '', 'the name itself is not filled in');
  assert.strictEqual(ctx.state.project, project);
  assert.strictEqual(ctx.state.activeTableId, 't1');
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(named('renderAll').length, 1);
  assert.deepStrictEqual(named('showProjectName'), [[project]]);
});
