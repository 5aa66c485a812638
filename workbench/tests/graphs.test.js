'use strict';
// Graphs on the workbench side: creation, the view's states and summary
// line, the inspector's controls and how each edit lands in the record.
// The chart renderer and statistics are the real engine modules.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadCore, plain } = require('./load-core');

const wasm = path.join(__dirname, '..', '..', 'build', 'wasm', 'js');
const { QuarnChart } = require(path.join(wasm, 'chart.js'));
const { QuarnStats } = require(path.join(wasm, 'stats.js'));

function element() {
  return { textContent: '', innerHTML: '' };
}

// The core and the chart scripts over the demonstration project, with the
// view's three elements as plain records and the shell's redraws recorded.
function graphPage({ keep = [] } = {}) {
  const elements = { graphTitle: element(), graphChip: element(), chartStage: element() };
  const ctx = loadCore({
    window: {}, QuarnChart, QuarnStats,
    document: { getElementById: (id) => elements[id] || null },
    setTimeout, clearTimeout,
  }, ['chart']);
  const seen = [];
  for (const name of ['renderAll', 'renderNav', 'renderInspector', 'renderGraphView', 'scheduleSave', 'toast']) {
    if (!keep.includes(name)) ctx[name] = (...args) => seen.push(args.length ? [name, ...args] : [name]);
  }
  ctx.state.project = ctx.demoProject();
  ctx.state.view = 'data';
  return { ctx, seen, elements };
}

function demoGraph(ctx, id) {
  ctx.state.activeGraphId = id;
  ctx.state.view = 'graph';
  return ctx.graphById(id);
}

test('a graph made from a table: defaults by layout and labels, counted name, shown at once', () => {
  const cases = [
    { label: 'column table with its axis labels', table: { type: 'column', xLabel: '组别 X', yLabel: '活力' },
      type: 'columnScatter', xTitle: '组别 X', yTitle: '活力' },
    { label: 'fresh column table (xLabel "X")', table: 'fresh', type: 'columnScatter', xTitle: 'X', yTitle: 'Y' },
    { label: 'column table without labels', table: { type: 'column', xLabel: '', yLabel: '' }, type: 'columnScatter', xTitle: '组别', yTitle: 'Y' },
    { label: 'XY table without labels', table: { type: 'xy' }, type: 'xy', xTitle: '', yTitle: 'Y' },
    { label: 'XY table with labels', table: { type: 'xy', xLabel: 'Time', yLabel: 'OD' }, type: 'xy', xTitle: 'Time', yTitle: 'OD' },
  ];
  for (const c of cases) {
    const { ctx, seen } = graphPage();
    const table = c.table === 'fresh' ? ctx.createTable('column', 'T') : Object.assign({ id: 't_new', name: 'T', columns: [] }, c.table);
    ctx.state.project.tables.push(table);
    const graph = ctx.addGraphFrom(table);
    const { id, ...fields } = plain(graph);
    assert.match(id, /^g[0-9a-z]+$/, c.label);
    assert.deepStrictEqual(fields, {
      name: '图表 9', tableId: table.id, type: c.type, theme: 'journal', errorBars: 'sem', showPoints: true, jitter: 0.34,
      showError: true, showLegend: false, showGrid: false, xTitle: c.xTitle, yTitle: c.yTitle, title: '', width: 760, height: 520,
    }, c.label);
    assert.strictEqual(ctx.state.project.graphs.at(-1), graph, c.label);
    assert.deepStrictEqual([ctx.state.activeGraphId, ctx.state.view], [graph.id, 'graph'], c.label);
    assert.deepStrictEqual(seen, [['renderAll'], ['toast', '已生成图表，可在右侧调整样式']], c.label);
  }
});

test('names count the graphs without looking for gaps', () => {
  const { ctx } = graphPage();
  const table = ctx.tableById('t_demo_1');
  ctx.state.project.graphs.splice(0, 8);
  assert.strictEqual(ctx.addGraphFrom(table).name, '图表 1');
  assert.strictEqual(ctx.addGraphFrom(table).name, '图表 2');
  ctx.state.project.graphs.shift();
  assert.strictEqual(ctx.addGraphFrom(table).name, '图表 2');
});

test('graph commands: from the active table, the first table, a result, or nothing', () => {
  const cases = [
    { label: 'active table', setup: (ctx) => { ctx.state.activeTableId = 't_demo_3'; }, command: 'graphFromTable', table: 't_demo_3' },
    { label: 'addGraph with a stale active table takes the first', setup: (ctx) => { ctx.state.activeTableId = 'gone'; }, command: 'addGraph', table: 't_demo_1' },
    { label: 'from a result', setup: (ctx) => {
      ctx.state.project.results = [{ id: 'r1', name: 'R', tableId: 't_demo_5' }];
      ctx.state.activeResultId = 'r1';
    }, command: 'graphFromResult', table: 't_demo_5' },
    { label: 'a result whose table is gone', setup: (ctx) => {
      ctx.state.project.results = [{ id: 'r1', name: 'R', tableId: 'gone' }];
    }, command: 'graphFromResult', table: null },
    { label: 'no tables at all', setup: (ctx) => { ctx.state.project.tables = []; }, command: 'graphFromTable', table: null },
    { label: 'addGraph without tables', setup: (ctx) => { ctx.state.project.tables = []; }, command: 'addGraph', table: null, toast: '请先新建数据表' },
  ];
  for (const c of cases) {
    const { ctx, seen } = graphPage();
    c.setup(ctx);
    ctx.runCommand(c.command);
    const graphs = ctx.state.project.graphs;
    if (c.table) {
      assert.strictEqual(graphs.length, 9, c.label);
      assert.strictEqual(graphs[8].tableId, c.table, c.label);
    } else {
      assert.strictEqual(graphs.length, 8, c.label);
      assert.deepStrictEqual(seen, c.toast ? [['toast', c.toast]] : [], c.label);
    }
  }
});

test('type labels and the lists offered per table layout', () => {
  const { ctx } = graphPage();
  const labels = [['columnScatter', '柱状 + 散点'], ['bar', '分组柱状图'], ['box', '箱线图'], ['xy', 'XY 折线 / 散点'],
    ['corr', '相关性散点'], ['dose', '剂量-反应曲线'], ['pie', '图表'], [undefined, '图表']];
  for (const [type, label] of labels) assert.strictEqual(ctx.graphTypeLabel(type), label, String(type));
  const types = (table) => ctx.graphTypesFor(table).map((e) => e.type).join(' ');
  assert.strictEqual(types({ type: 'column' }), 'columnScatter bar box');
  assert.strictEqual(types({}), 'columnScatter bar box');
  assert.strictEqual(types({ type: 'xy' }), 'xy corr dose');
});

test('the graph view: chart, chip, summary and the current figure', () => {
  const cases = [
    ['g_demo_1', '柱状 + 散点', '每组 n = 5 / 5 / 5 / 5 · 误差线：SEM · 主题：期刊'],
    ['g_demo_2', '剂量-反应曲线', 'n = 8 · 四参数拟合 R² = 1 · EC50 = 4.98 nM · 主题：Nature'],
    // R² of the demonstration regression by NumPy: 0.99716.
    ['g_demo_3', '相关性散点', 'n = 10 · 线性拟合 R² = 0.997 · 主题：Lancet'],
    ['g_demo_6', 'XY 折线 / 散点', 'n = 6 · 主题：期刊'],
    ['g_demo_7', '箱线图', '每组 n = 5 / 5 / 5 / 5 · 误差线：SEM · 主题：Nature'],
  ];
  for (const [id, chip, summary] of cases) {
    const { ctx, elements } = graphPage({ keep: ['renderGraphView'] });
    const graph = demoGraph(ctx, id);
    ctx.renderGraphView();
    const expected = QuarnChart.render(graph, ctx.tableById(graph.tableId)).svg;
    assert.strictEqual(elements.graphTitle.textContent, graph.name, id);
    assert.strictEqual(elements.graphChip.textContent, chip, id);
    assert.strictEqual(ctx.state.chart.svg, expected, id);
    assert.ok(elements.chartStage.innerHTML.includes(expected), id);
    const line = /<p class="chart-summary">(.*)<\/p>/.exec(elements.chartStage.innerHTML)[1];
    assert.strictEqual(line.replace(/<\/?span>/g, ''), summary, id);
    assert.strictEqual(line.split('<span>').length - 1, summary.split(' · ').length - (summary.includes('EC50') ? 1 : 0), id);
  }
});

test('summary lines: error bar kinds, empty groups, fits, unknown themes', () => {
  const { ctx } = graphPage();
  const cat = { categorical: true, series: [{ values: [1, 2] }, { values: [] }, { values: [3] }], fit: null };
  const cases = [
    [{ errorBars: 'sd', theme: 'mono' }, cat, '每组 n = 2 / 0 / 1 · 误差线：SD · 主题：灰度'],
    [{ errorBars: 'ci', theme: 'lancet' }, cat, '每组 n = 2 / 0 / 1 · 误差线：95% CI · 主题：Lancet'],
    [{ errorBars: 'none', theme: 'ocean' }, cat, '每组 n = 2 / 0 / 1 · 误差线：不显示 · 主题：期刊'],
    [{}, cat, '每组 n = 2 / 0 / 1 · 误差线：SEM · 主题：期刊'],
    [{ theme: 'nature' }, { categorical: false, series: [], fit: null }, '主题：Nature'],
    [{}, { categorical: false, series: [{ points: [{}, {}, {}] }], fit: { r2: 0.87654 }, fitType: 'exp' }, 'n = 3 · 指数拟合 R² = 0.877 · 主题：期刊'],
    [{}, { categorical: false, series: [{ points: [{}] }], fit: null, fitType: 'fourpl' }, 'n = 1 · 主题：期刊'],
  ];
  for (const [graph, figure, summary] of cases) assert.strictEqual(ctx.graphSummaryParts(graph, figure).join(' · '), summary);
});

test('a view without a chart: missing table, failed render, no graph; the current figure is cleared', () => {
  const cases = [
    { label: 'missing table', setup: (g) => { g.tableId = 'gone'; }, note: '这张图引用的数据表已被删除。', failed: false },
    { label: 'XY type on a column table', setup: (g) => { g.type = 'dose'; }, note: '图表渲染失败：', failed: true },
  ];
  for (const c of cases) {
    const { ctx, elements } = graphPage({ keep: ['renderGraphView'] });
    ctx.state.chart = { svg: '<svg/>' };
    c.setup(demoGraph(ctx, 'g_demo_1'));
    ctx.renderGraphView();
    const html = elements.chartStage.innerHTML;
    assert.ok(html.includes('chart-note' + (c.failed ? ' is-failed' : '') + '">' + c.note), c.label + ': ' + html);
    if (c.failed) assert.match(html, /图表渲染失败：[^<]+</, c.label);
    assert.ok(html.includes('<p class="chart-summary"></p>'), c.label);
    assert.strictEqual(ctx.state.chart, null, c.label);
  }
  const { ctx, elements } = graphPage({ keep: ['renderGraphView'] });
  ctx.state.project.graphs = [];
  ctx.renderGraphView();
  assert.strictEqual(elements.graphTitle.textContent, '没有图表');
  assert.ok(elements.chartStage.innerHTML.includes('在数据表页点击「生成图表」创建第一张图。'));
});

// The inspector as a list of controls: [mark, value or state] in order.
function controls(html) {
  const found = [];
  const re = /<(input|select|button)([^>]*)>/g;
  let m;
  while ((m = re.exec(html))) {
    const attrs = m[2];
    const mark = /data-(graph-field|signif-field|theme-chip|size|cmd)="([^"]*)"/.exec(attrs);
    if (!mark) continue;
    let state = '';
    if (m[1] === 'select') state = (/<option value="([^"]*)" selected>/.exec(html.slice(m.index, html.indexOf('</select>', m.index))) || [, '(first)'])[1];
    else if (/type="checkbox"/.test(attrs)) state = / checked/.test(attrs);
    else if (m[1] === 'input') state = /value="([^"]*)"/.exec(attrs)[1];
    else state = / is-on/.test(attrs);
    found.push([mark[2], state]);
  }
  return found;
}

test('inspector controls follow the record and the table layout', () => {
  const { ctx } = graphPage();
  demoGraph(ctx, 'g_demo_4');
  assert.deepStrictEqual(controls(ctx.inspectorGraph()), [
    ['name', '细胞活力 · 空心柱状'], ['type', 'bar'], ['title', ''],
    ['journal', false], ['nature', true], ['lancet', false], ['mono', false],
    ['errorBars', 'sem'], ['showPoints', false], ['jitter', '0.34'],
    ['barStyle', 'hollow'], ['xLabelRotate', '-30'], ['signifStyle', 'dots'],
    ['a', '0'], ['b', '3'], ['label', '***'], ['delSignif', false],
    ['a', '3'], ['b', '4'], ['label', '#'], ['delSignif', false],
    ['addSignif', false],
    ['xTitle', '组别'], ['yTitle', '细胞活力（%）'], ['yMin', ''], ['yMax', ''],
    ['showGrid', false], ['showLegend', false],
    ['760', true], ['900', false], 
    ['exportPdf', false], ['exportPdfRaster', false], ['exportTiff', false], ['exportPng', false], ['exportSvg', false], ['deleteGraph', false],
  ]);
  const xy = graphPage().ctx;
  const graph = demoGraph(xy, 'g_demo_2');
  Object.assign(graph, { yMin: 5, yMax: null, width: 900, theme: 'ocean', connect: true });
  assert.deepStrictEqual(controls(xy.inspectorGraph()), [
    ['name', '剂量-反应曲线'], ['type', 'dose'], ['title', ''],
    ['journal', true], ['nature', false], ['lancet', false], ['mono', false],
    ['connect', true], ['fit', 'fourpl'],
    ['xTitle', '浓度 (nM, log)'], ['yTitle', '抑制率 (%)'], ['yMin', '5'], ['yMax', ''],
    ['logX', true], ['showGrid', false], ['showLegend', false],
    ['760', false], ['900', true], 
    ['exportPdf', false], ['exportPdfRaster', false], ['exportTiff', false], ['exportPng', false], ['exportSvg', false], ['deleteGraph', false],
  ]);
});

test('inspector shows defaults for absent fields and the first type for a stray one', () => {
  const { ctx } = graphPage();
  const graph = demoGraph(ctx, 'g_demo_1');
  for (const key of ['errorBars', 'showPoints', 'jitter', 'showLegend', 'width']) delete graph[key];
  Object.assign(graph, { type: 'dose', xLabelRotate: 'abc', signif: [{ a: 7, b: '1', label: '' }] });
  const found = Object.fromEntries(controls(ctx.inspectorGraph()).filter((c) => c[0] !== 'a' && c[0] !== 'b' && c[0] !== 'label'));
  assert.deepStrictEqual([found.type, found.errorBars, found.showPoints, found.jitter, found.showLegend, found['760'], found.xLabelRotate],
    ['(first)', 'sem', true, '0.34', false, true, '0']);
  const marks = controls(ctx.inspectorGraph()).filter((c) => ['a', 'b', 'label'].includes(c[0]));
  assert.deepStrictEqual(marks, [['a', '(first)'], ['b', '1'], ['label', '*']]);
});

test('without a graph or its table the inspector asks for one', () => {
  const { ctx } = graphPage();
  ctx.state.project.graphs = [];
  assert.match(ctx.inspectorGraph(), /先在数据表页生成一张图表。/);
  const missing = graphPage().ctx;
  demoGraph(missing, 'g_demo_1').tableId = 'gone';
  assert.match(missing.inspectorGraph(), /先在数据表页生成一张图表。/);
  assert.doesNotMatch(missing.inspectorGraph(), /data-graph-field/);
});

// An inspector control as the edit handler sees it.
function field(mark, value, extra = {}) {
  const attrs = extra.attrs || { 'data-graph-field': mark };
  return {
    type: extra.type || 'text', value, checked: extra.checked, tagName: extra.tagName || 'INPUT',
    hasAttribute: (a) => a in attrs, getAttribute: (a) => attrs[a],
  };
}

test('each edit stores its value as its rule says', () => {
  const cases = [
    ['name', field('name', '新名'), 'name', '新名', ['renderNav', 'renderGraphView', 'scheduleSave']],
    ['title', field('title', 'T'), 'title', 'T'],
    ['yMin blank', field('yMin', ''), 'yMin', null],
    ['yMin number', field('yMin', ' 1,200 '), 'yMin', 1200],
    ['yMin no number', field('yMin', 'abc'), 'yMin', null],
    ['yMax', field('yMax', '95'), 'yMax', 95],
    ['jitter', field('jitter', '0.5', { type: 'range' }), 'jitter', 0.5],
    ['checkbox on', field('showGrid', 'on', { type: 'checkbox', checked: true }), 'showGrid', true],
    ['checkbox off', field('showLegend', 'on', { type: 'checkbox', checked: false }), 'showLegend', false],
    ['rotation as text', field('xLabelRotate', '-45', { tagName: 'SELECT' }), 'xLabelRotate', '-45'],
    ['error bars', field('errorBars', 'ci', { tagName: 'SELECT' }), 'errorBars', 'ci'],
    ['bar style', field('barStyle', 'solid', { tagName: 'SELECT' }), 'barStyle', 'solid'],
  ];
  for (const [label, control, key, value, redraws] of cases) {
    const { ctx, seen } = graphPage();
    const graph = demoGraph(ctx, 'g_demo_1');
    ctx.onInspectorEdit({ type: 'input', target: control });
    assert.deepStrictEqual(graph[key], value, label);
    assert.deepStrictEqual(seen.map((s) => s[0]), redraws || ['renderGraphView', 'scheduleSave'], label);
  }
});

test('type changes bring the type\'s own fit and rebuild the inspector', () => {
  const cases = [
    [{}, 'dose', 'fourpl'],
    [{ fit: 'none' }, 'dose', 'fourpl'],
    [{ fit: 'exp' }, 'dose', 'exp'],
    [{}, 'corr', 'linear'],
    [{ fit: 'none' }, 'corr', 'linear'],
    [{ fit: 'fourpl' }, 'corr', 'fourpl'],
    [{ fit: 'linear' }, 'xy', 'linear'],
    [{}, 'xy', undefined],
  ];
  for (const [start, type, fit] of cases) {
    const { ctx, seen } = graphPage();
    const graph = demoGraph(ctx, 'g_demo_6');
    delete graph.fit;
    Object.assign(graph, start);
    const select = field('type', type, { tagName: 'SELECT' });
    ctx.onInspectorEdit({ type: 'input', target: select });
    ctx.onInspectorEdit({ type: 'change', target: select });
    assert.deepStrictEqual([graph.type, graph.fit], [type, fit], JSON.stringify(start) + ' → ' + type);
    assert.deepStrictEqual(seen.map((s) => s[0]).slice(0, 3), ['renderInspector', 'renderGraphView', 'scheduleSave']);
  }
});

test('significance marks: add, edit, remove; a vanished row is ignored', () => {
  const { ctx, seen } = graphPage();
  const graph = demoGraph(ctx, 'g_demo_1');
  ctx.runCommand('addSignif');
  ctx.runCommand('addSignif');
  assert.deepStrictEqual(plain(graph.signif), [{ a: 0, b: 1, label: '***' }, { a: 0, b: 1, label: '***' }]);
  assert.deepStrictEqual(seen.splice(0).map((s) => s[0]), ['renderInspector', 'renderGraphView', 'scheduleSave',
    'renderInspector', 'renderGraphView', 'scheduleSave']);

  const signif = (i, mark, value) => field(null, value, { attrs: { 'data-signif-index': String(i), 'data-signif-field': mark }, tagName: mark === 'label' ? 'INPUT' : 'SELECT' });
  ctx.onInspectorEdit({ type: 'input', target: signif(1, 'b', '3') });
  ctx.onInspectorEdit({ type: 'input', target: signif(1, 'label', 'ns') });
  ctx.onInspectorEdit({ type: 'input', target: signif(5, 'label', 'x') });
  assert.deepStrictEqual(plain(graph.signif), [{ a: 0, b: 1, label: '***' }, { a: 0, b: 3, label: 'ns' }]);
  assert.deepStrictEqual(seen.splice(0).map((s) => s[0]), ['renderGraphView', 'scheduleSave', 'renderGraphView', 'scheduleSave']);

  const remove = (i) => ({ getAttribute: (a) => (a === 'data-signif-index' ? String(i) : null) });
  ctx.runCommand('delSignif', remove(0));
  assert.deepStrictEqual(plain(graph.signif), [{ a: 0, b: 3, label: 'ns' }]);
  ctx.runCommand('delSignif', remove(4));
  assert.strictEqual(graph.signif.length, 1);
  assert.deepStrictEqual(seen.map((s) => s[0]), ['renderInspector', 'renderGraphView', 'scheduleSave']);
});

test('theme chips and canvas buttons', () => {
  const cases = [
    ['graphTheme', 'lancet', { theme: 'lancet' }],
    ['graphTheme', 'ocean', { theme: 'journal' }],
    ['graphSize', '900', { width: 900, height: 600 }],
    ['graphSize', '760', { width: 760, height: 520 }],
    ['graphSize', '1200', { width: 760, height: 520 }],
  ];
  for (const [command, arg, expected] of cases) {
    const { ctx, seen } = graphPage();
    const graph = demoGraph(ctx, 'g_demo_1');
    if (command === 'graphSize') Object.assign(graph, { width: 760, height: 520 });
    ctx.runCommand(command, null, arg);
    for (const [key, value] of Object.entries(expected)) assert.strictEqual(graph[key], value, command + ' ' + arg);
    const valid = arg !== 'ocean' && arg !== '1200';
    assert.deepStrictEqual(seen.map((s) => s[0]), valid ? ['renderInspector', 'renderGraphView', 'scheduleSave'] : [], command + ' ' + arg);
  }
  const { ctx, seen } = graphPage();
  ctx.state.project.graphs = [];
  ctx.runCommand('graphTheme', null, 'mono');
  ctx.runCommand('graphSize', null, '900');
  ctx.runCommand('addSignif');
  assert.deepStrictEqual(seen, []);
});

test('a graph made from a result carries its analysis, and its marks follow rebuilds', () => {
  const elements = { graphTitle: element(), graphChip: element(), chartStage: element() };
  const ctx = loadCore({
    window: {}, QuarnChart, QuarnStats,
    document: { getElementById: (id) => elements[id] || null },
    setTimeout, clearTimeout,
  }, ['stats', 'chart']);
  for (const name of ['renderAll', 'renderNav', 'renderInspector', 'renderView', 'renderGraphView', 'scheduleSave', 'toast']) ctx[name] = () => {};
  ctx.state.project = ctx.demoProject();
  const project = ctx.state.project;
  const column = {
    id: 't_marks', name: 'marks', type: 'column', xLabel: '', yLabel: '',
    columns: [
      { id: 'c0', name: '对照', values: [10, 11, 12, 10.5, 11.5] },
      { id: 'c1', name: '低', values: [10.2, 11.1, 12.3, 10.4, 11.2] },
      { id: 'c2', name: '高', values: [30, 31, 33, 29, 32] },
    ],
  };
  const dose = {
    id: 't_dose', name: 'dose', type: 'xy', xLabel: '剂量 (µM)', yLabel: '',
    columns: [
      { id: 'x', name: '剂量 (µM)', isX: true, values: [0.1, 1, 10, 100, 1000, 3000] },
      { id: 'y', name: 'Y', values: [2, 10, 40, 80, 95, 97] },
    ],
  };
  project.tables.push(column, dose);
  const make = (kind, payload, table) => {
    const result = ctx.rebuildByKind(kind, payload, table);
    result.engine = { kind, payload };
    project.results.push(result);
    ctx.state.activeResultId = result.id;
    return { result, graph: ctx.graphFromResult() };
  };

  const anova = make('anova', {}, column);
  // Bonferroni-adjusted: both pairs with 高 are significant, 对照 vs 低 is not.
  assert.deepStrictEqual(plain(anova.graph.signif).map((m) => [m.a, m.b]), [[0, 2], [1, 2]]);
  for (const mark of anova.graph.signif) assert.match(mark.label, /^\*+$/);
  const ttest = make('ttest', { a: 0, b: 2 }, column);
  assert.deepStrictEqual(plain(ttest.graph.signif).map((m) => [m.a, m.b, m.label]), [[0, 2, '***']]);
  assert.strictEqual(make('ttest', { a: 0, b: 1 }, column).graph.signif.length, 0);

  // A value change rebuilds the results, and the marks move with them.
  column.columns[1].values = [40, 41, 42, 43, 44];
  ctx.refreshResults('t_marks');
  assert.deepStrictEqual(plain(anova.graph.signif).map((m) => [m.a, m.b]), [[0, 1], [0, 2], [1, 2]]);
  column.columns[2].values = [10, 11, 12, 10.5, 11.5];
  ctx.refreshResults('t_marks');
  assert.deepStrictEqual(plain(ttest.graph.signif), []);

  const fit = make('fourpl', { x: 0, y: 1 }, dose).graph;
  assert.deepStrictEqual([fit.type, fit.fit, fit.logX], ['dose', 'fourpl', true]);
  const drawn = QuarnChart.render(fit, dose);
  assert.strictEqual(drawn.fitType, 'fourpl');
  assert.ok(drawn.fit);
  // The caption's EC50 takes the unit of the table's X title.
  const caption = ctx.graphSummaryParts(fit, drawn).join(' · ');
  assert.match(caption, / µM · /);
  assert.doesNotMatch(caption, /nM/);

  const regression = make('linear', { x: 0, y: 1 }, dose).graph;
  assert.deepStrictEqual([regression.type, regression.fit, regression.showEquation], ['corr', 'linear', true]);
  assert.match(QuarnChart.render(regression, dose).svg, />y = [^<]*R² = [^<]*<\/text>/);
});
