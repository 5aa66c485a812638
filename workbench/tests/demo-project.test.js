'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

const GRAPH_FIELDS = [
  'id', 'name', 'tableId', 'type', 'theme', 'title', 'xTitle', 'yTitle', 'errorBars', 'showError',
  'showPoints', 'jitter', 'showLegend', 'showGrid', 'width', 'height', 'barStyle', 'xLabelRotate',
  'signifStyle', 'signif', 'connect', 'fit', 'logX', 'yMin', 'yMax', 'demo',
];

// [id, name, type, yLabel, xLabel, columns as [name, isX, count, first value, last value]]
const TABLES = [
  ['t_demo_1', '转染效率 · 四组', 'column', '转染效率（%）', '组别', [
    ['对照', false, 5, 12.1, 12.5], ['低剂量', false, 5, 21.6, 22.1],
    ['中剂量', false, 5, 38.2, 38.9], ['高剂量', false, 5, 55.1, 55.4]]],
  ['t_demo_2', '剂量-反应曲线', 'xy', '抑制率（%）', '浓度 (nM)', [
    ['浓度 (nM)', true, 8, 0.1, 300], ['抑制率 (%)', false, 8, 2.1, 96.1]]],
  ['t_demo_3', '相关性 · 表达量', 'xy', '蛋白灰度值', 'mRNA 相对表达量', [
    ['mRNA 相对表达量', true, 10, 1, 4.8], ['蛋白灰度值', false, 10, 0.42, 1.24]]],
  ['t_demo_4', '细胞活力 · CCK-8', 'column', '细胞活力（%）', '组别', [
    ['对照', false, 5, 100, 100.5], ['5-FU 低', false, 5, 78.4, 78.8], ['5-FU 中', false, 5, 56.3, 56.7],
    ['5-FU 高', false, 5, 32.1, 32.8], ['联合组', false, 5, 21.4, 21.8]]],
  ['t_demo_5', '凋亡率 · 流式', 'column', '凋亡率（%）', '组别', [
    ['对照', false, 5, 4.2, 3.9], ['顺铂', false, 5, 18.6, 18.9], ['顺铂 + siFBXO16', false, 5, 33.8, 34]]],
  ['t_demo_6', '划痕愈合 · 时间曲线', 'xy', '愈合率（%）', '时间 (h)', [
    ['时间 (h)', true, 6, 0, 48], ['对照', false, 6, 0, 62.3], ['siFBXO16', false, 6, 0, 31.2]]],
  ['t_demo_7', '蛋白表达 · 灰度定量', 'column', '相对灰度', '组别', [
    ['对照', false, 5, 1, 1.01], ['siRNA0', false, 5, 0.82, 0.83],
    ['siRNA1', false, 5, 0.46, 0.47], ['siRNA2', false, 5, 0.21, 0.22]]],
];

const common = { showLegend: false, showGrid: false, demo: true };
const GRAPHS = [
  { id: 'g_demo_1', name: '转染效率 · 柱状散点', tableId: 't_demo_1', type: 'columnScatter', theme: 'journal', errorBars: 'sem', showPoints: true, jitter: 0.34, showError: true, ...common, xTitle: '组别', yTitle: '转染效率（%）', title: '' },
  { id: 'g_demo_2', name: '剂量-反应曲线', tableId: 't_demo_2', type: 'dose', theme: 'nature', errorBars: 'sem', showPoints: true, ...common, xTitle: '浓度 (nM, log)', yTitle: '抑制率 (%)', title: '', logX: true, fit: 'fourpl' },
  { id: 'g_demo_3', name: '相关性散点', tableId: 't_demo_3', type: 'corr', theme: 'lancet', errorBars: 'sem', showPoints: true, ...common, xTitle: 'mRNA 相对表达量', yTitle: '蛋白灰度值', title: '', fit: 'linear' },
  { id: 'g_demo_4', name: '细胞活力 · 空心柱状', tableId: 't_demo_4', type: 'bar', theme: 'nature', barStyle: 'hollow', errorBars: 'sem', showPoints: false, showError: true, ...common, xTitle: '组别', yTitle: '细胞活力（%）', title: '', xLabelRotate: -30, signifStyle: 'dots', signif: [{ a: 0, b: 3, label: '***' }, { a: 3, b: 4, label: '#' }] },
  { id: 'g_demo_5', name: '凋亡率 · 柱状散点', tableId: 't_demo_5', type: 'columnScatter', theme: 'lancet', errorBars: 'sem', showPoints: true, jitter: 0.3, showError: true, ...common, xTitle: '组别', yTitle: '凋亡率（%）', title: '', xLabelRotate: -30 },
  { id: 'g_demo_6', name: '划痕愈合 · 折线', tableId: 't_demo_6', type: 'xy', theme: 'journal', connect: true, showPoints: true, ...common, showLegend: true, xTitle: '时间 (h)', yTitle: '愈合率（%）', title: '划痕愈合曲线' },
  { id: 'g_demo_7', name: '蛋白表达 · 箱线图', tableId: 't_demo_7', type: 'box', theme: 'nature', showPoints: true, ...common, xTitle: '组别', yTitle: '相对灰度', title: '', xLabelRotate: -30 },
  { id: 'g_demo_8', name: '转染效率 · 显著性标记', tableId: 't_demo_1', type: 'bar', theme: 'journal', barStyle: 'hollow', errorBars: 'sem', showPoints: false, showError: true, ...common, xTitle: '组别', yTitle: '转染效率（%）', title: '', xLabelRotate: -45, signifStyle: 'dots', signif: [{ a: 0, b: 1, label: '***' }, { a: 0, b: 2, label: '***' }, { a: 0, b: 3, label: '***' }] },
];

test('the demonstration project lists its records in document order', () => {
  const p = loadCore().demoProject();
  assert.deepStrictEqual(Object.keys(p), ['name', 'tables', 'graphs', 'blots', 'schematics', 'results']);
  assert.strictEqual(p.name, '转染效率与剂量反应');
  assert.deepStrictEqual([p.tables.length, p.graphs.length, p.blots.length, p.results.length], [7, 8, 1, 0]);
});

test('the demonstration tables hold their groups and values', () => {
  const { tables } = loadCore().demoProject();
  assert.strictEqual(tables.length, TABLES.length);
  TABLES.forEach(([id, name, type, yLabel, xLabel, columns], i) => {
    const t = tables[i];
    assert.deepStrictEqual(Object.keys(t), ['id', 'name', 'type', 'yLabel', 'xLabel', 'columns', 'demo'], id);
    assert.deepStrictEqual([t.id, t.name, t.type, t.yLabel, t.xLabel, t.demo], [id, name, type, yLabel, xLabel, true]);
    assert.deepStrictEqual(
      plain(t.columns.map((c) => [c.name, c.isX === true, c.values.length, c.values[0], c.values[c.values.length - 1]])),
      columns, id);
    for (const c of t.columns) {
      assert.deepStrictEqual(Object.keys(c), c.isX ? ['name', 'isX', 'values'] : ['name', 'values'], id + ' ' + c.name);
      assert.ok(c.values.every((v) => typeof v === 'number' && Number.isFinite(v)), id + ' ' + c.name);
    }
  });
});

test('the demonstration tables keep a handful of inner values', () => {
  const byId = Object.fromEntries(loadCore().demoProject().tables.map((t) => [t.id, t]));
  const cases = [
    ['t_demo_1', 1, 3, 23.2],
    ['t_demo_2', 0, 4, 10],
    ['t_demo_2', 1, 5, 81.5],
    ['t_demo_3', 0, 5, 3.1],
    ['t_demo_3', 1, 7, 1.05],
    ['t_demo_4', 2, 2, 57.9],
    ['t_demo_5', 2, 1, 32.1],
    ['t_demo_6', 2, 3, 16.4],
    ['t_demo_7', 3, 3, 0.2],
  ];
  for (const [id, col, row, value] of cases) {
    assert.strictEqual(byId[id].columns[col].values[row], value, `${id}[${col}][${row}]`);
  }
});

test('a demonstration table writes as the project document expects', () => {
  const t = loadCore().demoProject().tables[1];
  assert.strictEqual(JSON.stringify(t),
    '{"id":"t_demo_2","name":"剂量-反应曲线","type":"xy","yLabel":"抑制率（%）","xLabel":"浓度 (nM)",' +
    '"columns":[{"name":"浓度 (nM)","isX":true,"values":[0.1,0.3,1,3,10,30,100,300]},' +
    '{"name":"抑制率 (%)","values":[2.1,6.8,17.4,38.9,63.2,81.5,92.4,96.1]}],"demo":true}');
});

test('the demonstration graphs carry exactly their settings, in graph-record order', () => {
  const { graphs, tables } = loadCore().demoProject();
  const tableIds = tables.map((t) => t.id);
  assert.strictEqual(graphs.length, GRAPHS.length);
  GRAPHS.forEach((expected, i) => {
    const g = graphs[i];
    assert.deepStrictEqual(plain(g), expected, expected.id);
    const keys = Object.keys(g);
    assert.deepStrictEqual(keys, GRAPH_FIELDS.filter((f) => keys.includes(f)), expected.id + ' field order');
    assert.ok(tableIds.includes(g.tableId), expected.id + ' draws a demonstration table');
  });
  assert.strictEqual(JSON.stringify(graphs[3]),
    '{"id":"g_demo_4","name":"细胞活力 · 空心柱状","tableId":"t_demo_4","type":"bar","theme":"nature","title":"",' +
    '"xTitle":"组别","yTitle":"细胞活力（%）","errorBars":"sem","showError":true,"showPoints":false,' +
    '"showLegend":false,"showGrid":false,"barStyle":"hollow","xLabelRotate":-30,"signifStyle":"dots",' +
    '"signif":[{"a":0,"b":3,"label":"***"},{"a":3,"b":4,"label":"#"}],"demo":true}');
});

test('the demonstration blot has five lanes and four drawn band rows', () => {
  const ctx = loadCore();
  const blot = ctx.demoBlot();
  assert.deepStrictEqual(Object.keys(blot), ['id', 'name', 'width', 'labelW', 'meta', 'lanes', 'rows', 'demo']);
  assert.deepStrictEqual(Object.keys(blot.meta), ['time', 'cellLine', 'leftTop']);
  const row = (id, antibody, bands) => ({ id, antibody, height: 46, image: '', bands });
  assert.deepStrictEqual(plain(blot), {
    id: 'b_demo_1',
    name: 'FBXO16 敲低 · 免疫印迹',
    width: 760,
    labelW: 94,
    meta: { time: '72h', cellLine: 'Cell Line: HCT116', leftTop: '7.5pmol' },
    lanes: ['siNC', 'siRNA0', 'siRNA1', 'siRNA2', 'siRNA3'],
    rows: [
      row('row_demo_1', 'FBXO16', [0.92, 0.62, 0.28, 0.12, 0.08]),
      row('row_demo_2', 'N-cadherin', [0.86, 0.72, 0.48, 0.3, 0.2]),
      row('row_demo_3', 'E-cadherin', [0.18, 0.34, 0.6, 0.78, 0.9]),
      row('row_demo_4', 'β-actin', [0.9, 0.88, 0.91, 0.87, 0.9]),
    ],
    demo: true,
  });
  for (const r of blot.rows) {
    assert.deepStrictEqual(Object.keys(r), ['id', 'antibody', 'height', 'image', 'bands'], r.id);
    assert.strictEqual(r.bands.length, blot.lanes.length, r.id + ' one band per lane');
  }
  assert.deepStrictEqual(plain(ctx.demoProject().blots), [plain(blot)]);
});

test('every demonstration project is a fresh copy', () => {
  const ctx = loadCore();
  const a = ctx.demoProject();
  a.tables[0].columns[0].values[0] = 999;
  a.graphs[3].signif.push({ a: 1, b: 2, label: '' });
  a.blots[0].rows[0].bands[0] = 0;
  const b = ctx.demoProject();
  assert.strictEqual(b.tables[0].columns[0].values[0], 12.1);
  assert.strictEqual(b.graphs[3].signif.length, 2);
  assert.strictEqual(b.blots[0].rows[0].bands[0], 0.92);
});

function templateLibrary(keys) {
  return {
    templates: () => keys.map((key) => ({
      key, name: key + ' template', desc: '', make: () => ({ id: 's_' + key, name: key + ' template', items: [] }),
    })),
  };
}

test('the demonstration schematic comes from the lymph template, else the last one', () => {
  const cases = [
    [null, null],
    [{}, null],
    [templateLibrary([]), null],
    [templateLibrary(['pathway', 'lymph', 'tme', 'flow']), 's_lymph'],
    [templateLibrary(['pathway', 'tme', 'flow']), 's_flow'],
  ];
  for (const [library, expectedId] of cases) {
    const ctx = loadCore(library ? { QuarnSchematic: library } : {});
    const doc = ctx.demoSchematic();
    const p = ctx.demoProject();
    if (expectedId === null) {
      assert.strictEqual(doc, null);
      assert.deepStrictEqual(plain(p.schematics), []);
    } else {
      assert.deepStrictEqual(plain(doc), { id: expectedId, name: '淋巴结转移 · 示例', items: [] });
      assert.deepStrictEqual(plain(p.schematics), [plain(doc)]);
    }
  }
});

test('demoResult adds the ANOVA, correlation and regression the builders return', () => {
  const calls = [];
  const ctx = loadCore({
    rebuildByKind(kind, payload, table) {
      calls.push([kind, plain(payload), table.id]);
      if (kind === 'corr') return null; // a builder that declines the data
      return { id: 'r_' + kind, name: kind, tableId: table.id };
    },
  });
  const p = ctx.demoProject();
  ctx.demoResult(p);
  assert.deepStrictEqual(calls, [
    ['anova', {}, 't_demo_1'],
    ['corr', { x: 0, y: 1 }, 't_demo_3'],
    ['linear', { x: 0, y: 1 }, 't_demo_3'],
  ]);
  assert.deepStrictEqual(plain(p.results), [
    { id: 'r_anova', name: 'anova', tableId: 't_demo_1', engine: { kind: 'anova', payload: {} }, demo: true },
    { id: 'r_linear', name: 'linear', tableId: 't_demo_3', engine: { kind: 'linear', payload: { x: 0, y: 1 } }, demo: true },
  ]);
});

test('demoResult leaves out a failing analysis and adds nothing without the builders', () => {
  const ctx = loadCore({
    rebuildByKind(kind, payload, table) {
      if (kind === 'anova') throw new Error('boom');
      return { id: 'r_' + kind, tableId: table.id };
    },
  });
  const p = ctx.demoProject();
  ctx.demoResult(p);
  assert.deepStrictEqual(plain(p.results.map((r) => r.id)), ['r_corr', 'r_linear']);
  assert.notStrictEqual(p.results[0].engine.payload, p.results[1].engine.payload, 'payloads are not shared');

  const bare = loadCore();
  const q = bare.demoProject();
  bare.demoResult(q);
  assert.deepStrictEqual(plain(q.results), []);
});
