// QuarnChart through the assembled page script (build/web/app/js/chart.js):
// the demonstration charts must match the native golden files byte for byte,
// then the rules that exist only on the JavaScript side.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { runPageScript } = require('./lib/page');

const root = path.resolve(__dirname, '../../..');
const { QuarnChart } = require(path.join(root, 'build/web/app/js/chart.js'));
const { QuarnStats } = require(path.join(root, 'build/web/app/js/stats.js'));
const fixture = JSON.parse(fs.readFileSync(path.join(root, 'engine/tests/fixtures/demo_graphs.json'), 'utf8'));
const tables = Object.fromEntries(fixture.tables.map((t) => [t.id, t]));
const demo = (id) => fixture.graphs.find((g) => g.id === id);

const BAD_TEXT = /NaN|Infinity|undefined|\bnan\b|\binf\b|[0-9]e[-+][0-9]/;

function column(name, values) { return { name, values }; }
function columnTable(...columns) { return { type: 'column', yLabel: 'Y', columns }; }
function xyTable(xs, ...ys) {
  return { type: 'xy', columns: [{ name: 'X', isX: true, values: xs }, ...ys] };
}

test('the demonstration charts match the golden files', () => {
  assert.equal(fixture.graphs.length, 8);
  for (const graph of fixture.graphs) {
    const golden = fs.readFileSync(path.join(root, 'engine/tests/golden', graph.id + '.svg'), 'utf8');
    assert.equal(QuarnChart.render(graph, tables[graph.tableId]).svg, golden, graph.id);
  }
});

test('on a page without Node\'s Buffer (the text decoder path), the same drawings', () => {
  const page = runPageScript(path.join(root, 'build/web/app/js/chart.js'));
  for (const graph of fixture.graphs) {
    const golden = fs.readFileSync(path.join(root, 'engine/tests/golden', graph.id + '.svg'), 'utf8');
    assert.equal(page.QuarnChart.render(graph, tables[graph.tableId]).svg, golden, graph.id);
  }
  // Megabytes of ASCII between wide names: decoded in pieces there, whole in Node.
  const big = {
    type: 'column', yLabel: '吸光度',
    columns: ['对照组', 'B', '处理组 μ'].map((name, g) => ({ name, values: Array.from({ length: 30000 }, (_, i) => g + (i % 997) / 97) })),
  };
  const graph = { type: 'columnScatter', title: '大表 ✓' };
  const wide = QuarnChart.render(graph, big).svg;
  assert.ok(wide.length > 4 * (1 << 18) && /大表 ✓/.test(wide) && /处理组 μ/.test(wide));
  assert.equal(page.QuarnChart.render(graph, big).svg, wide);
});

test('the render result carries its fields in order', () => {
  const r = QuarnChart.render(demo('g_demo_1'), tables.t_demo_1);
  assert.deepEqual(Object.keys(r), ['svg', 'width', 'height', 'series', 'fit', 'fitType', 'categorical']);
  assert.equal(r.width, 760);
  assert.equal(r.height, 520);
  assert.equal(r.fit, null);
  assert.equal(r.fitType, null);
  assert.equal(r.categorical, true);
  assert.deepEqual(r.series, QuarnChart.extract(tables.t_demo_1).series);
  const control = r.series[0];
  assert.equal(control.name, '对照');
  assert.deepEqual(control.values, [12.1, 12.8, 11.6, 12.9, 12.5]);
  assert.deepEqual(Object.keys(control.stats), ['n', 'mean', 'sd', 'sem', 'median', 'q1', 'q3', 'min', 'max']);
  assert.equal(control.stats.n, 5);
  assert.equal(control.stats.mean, (12.1 + 12.8 + 11.6 + 12.9 + 12.5) / 5);
  assert.equal(control.stats.median, QuarnStats.quantile(control.values, 0.5));
  assert.equal(control.stats.q1, QuarnStats.quantile(control.values, 0.25));
  assert.equal(control.stats.q3, QuarnStats.quantile(control.values, 0.75));
  assert.equal(control.stats.min, 11.6);
  assert.equal(control.stats.max, 12.9);
});

test('fit records have the statistics library shape and a callable curve', () => {
  const cases = [
    { graph: demo('g_demo_2'), table: tables.t_demo_2, kind: 'fourpl', stats: 'fourPL' },
    { graph: demo('g_demo_3'), table: tables.t_demo_3, kind: 'linear', stats: 'linear' },
    { graph: { type: 'xy', fit: 'exp' }, table: xyTable([0, 1, 2, 3, 4, 5], column('y', [100, 60, 37, 22, 14, 8])), kind: 'exp', stats: 'expDecay' },
  ];
  for (const c of cases) {
    const r = QuarnChart.render(c.graph, c.table);
    assert.equal(r.fitType, c.kind);
    const points = r.series[0].points;
    const reference = QuarnStats[c.stats](points.map((p) => p.x), points.map((p) => p.y));
    assert.deepEqual(Object.keys(r.fit), Object.keys(reference), c.kind);
    for (const k of Object.keys(reference)) {
      if (typeof reference[k] === 'function') {
        assert.equal(typeof r.fit[k], 'function');
        for (const x of [0.5, 3, 30]) assert.equal(r.fit[k](x), reference[k](x), c.kind + ' curve at ' + x);
      } else if (reference[k] !== null && typeof reference[k] === 'object') {
        assert.deepEqual(r.fit[k], reference[k], c.kind + '.' + k);   // standard errors and intervals
      } else {
        assert.equal(r.fit[k], reference[k], c.kind + '.' + k);
      }
    }
  }
  const dose = QuarnChart.render(demo('g_demo_2'), tables.t_demo_2).fit;
  assert.ok(Math.abs(dose.curve(dose.ec50) - (dose.bottom + dose.top) / 2) < 1e-9);
  assert.ok(Number.isNaN(dose.curve('5')));
});

test('a failed or absent fit', () => {
  const few = QuarnChart.render({ type: 'dose' }, xyTable([1, 2, 3], column('y', [1, 2, 3])));
  assert.equal(few.fit, null);
  assert.equal(few.fitType, 'fourpl');
  const none = QuarnChart.render({ type: 'xy' }, xyTable([1, 2, 3], column('y', [1, 2, 3])));
  assert.equal(none.fitType, null);
});

test('an XY chart of a column table throws with the message', () => {
  for (const type of ['xy', 'dose', 'corr']) {
    assert.throws(() => QuarnChart.render({ type }, tables.t_demo_1), (e) => {
      assert.ok(e instanceof Error);
      assert.match(e.message, /Column 分组表.*XY/);
      return true;
    });
  }
});

test('an empty graph and an absent table draw empty axes', () => {
  for (const [graph, table] of [[{}, undefined], [undefined, null], [{ type: 'dose' }, undefined]]) {
    const r = QuarnChart.render(graph, table);
    assert.match(r.svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="760" height="520" viewBox="0 0 760 520"/);
    assert.deepEqual(r.series, []);
    assert.doesNotMatch(r.svg, BAD_TEXT);
  }
  assert.deepEqual(QuarnChart.extract(), { series: [] });
});

test('extract gives the X column name of an XY table only', () => {
  const xy = QuarnChart.extract(tables.t_demo_6);
  assert.deepEqual(Object.keys(xy), ['series', 'xName']);
  assert.equal(xy.xName, '时间 (h)');
  assert.deepEqual(xy.series[1], {
    name: 'siFBXO16',
    points: [0, 6, 12, 24, 36, 48].map((x, i) => ({ x, y: [0, 4.1, 8.6, 16.4, 23.8, 31.2][i] })),
  });
  assert.deepEqual(Object.keys(QuarnChart.extract(tables.t_demo_1)), ['series']);
});

test('cells that are not finite numbers are empty; typed columns read the same', () => {
  const loose = columnTable(column('A', [1, '2', null, undefined, NaN, Infinity, 3, true]), column('B', []));
  const r = QuarnChart.render({}, loose);
  assert.deepEqual(r.series[0].values, [1, 3]);
  assert.equal(r.series[1].stats, null);
  const typed = columnTable(column('A', new Float64Array([1, NaN, NaN, NaN, NaN, Infinity, 3])), column('B', new Float64Array(0)));
  assert.equal(QuarnChart.render({}, typed).svg, r.svg);
});

test('graph settings read the way the inspector stores them', () => {
  const t = tables.t_demo_5;
  const stored = QuarnChart.render({ ...demo('g_demo_5'), xLabelRotate: '-30' }, t).svg;
  assert.equal(stored, QuarnChart.render(demo('g_demo_5'), t).svg);
  const unreadable = QuarnChart.render({ ...demo('g_demo_5'), xLabelRotate: 'abc' }, t).svg;
  assert.equal(unreadable, QuarnChart.render({ ...demo('g_demo_5'), xLabelRotate: 0 }, t).svg);
  assert.equal(QuarnChart.render({ theme: 'no-such' }, t).svg, QuarnChart.render({ theme: 'journal' }, t).svg);
  assert.equal(QuarnChart.render({ width: 0, height: null }, t).svg, QuarnChart.render({}, t).svg);
});

test('user texts are escaped; bad marks and bounds never reach the text', () => {
  const t = columnTable(column('<a&"b\'>', [1, 2]), column(null, [3]), column(42, [4, 5]));
  const graphs = [
    { title: '<T>', xTitle: 'x&y', yTitle: '"q"', signif: [{ a: 0, b: 2, label: '<*>' }] },
    { signif: [null, { a: 'x', b: 1 }, { a: 0, b: 9 }, { a: -1, b: 0 }, { a: 0.5, b: 1 }, {}], signifStyle: 'dots' },
    { type: 'box', yMin: 50, yMax: 10, showPoints: true },
    { yMin: 'abc', yMax: Infinity, width: -1, jitter: 'wide' },
    { type: 'bar', yMin: 1e300, xLabelRotate: Infinity },
  ];
  for (const graph of graphs) {
    const svg = QuarnChart.render(graph, t).svg;
    assert.doesNotMatch(svg, BAD_TEXT, JSON.stringify(graph));
  }
  const svg = QuarnChart.render(graphs[0], t).svg;
  assert.ok(svg.includes('>&lt;T&gt;</text>'));
  assert.ok(svg.includes('>x&amp;y</text>'));
  assert.ok(svg.includes('>&quot;q&quot;</text>'));
  assert.ok(svg.includes('>&lt;a&amp;&quot;b\'&gt;</text>'));
  assert.ok(svg.includes('>&lt;*&gt;</text>'));
  assert.ok(svg.includes('>42</text>'));
  assert.doesNotMatch(QuarnChart.render(graphs[1], t).svg, /fill="#2a2530"/);
});

test('logarithmic axes without a usable range stay finite', () => {
  for (const xs of [[], [-2, 0], [0.3], [1, 1, 1], [1e-300, 1e300]]) {
    const t = xyTable(xs, column('y', xs.map((_, i) => i)));
    const svg = QuarnChart.render({ type: 'dose', connect: true }, t).svg;
    assert.doesNotMatch(svg, BAD_TEXT, JSON.stringify(xs));
  }
});

test('themes in the inspector order', () => {
  assert.deepEqual(Object.keys(QuarnChart.themes), ['journal', 'nature', 'lancet', 'mono']);
  assert.deepEqual(Object.values(QuarnChart.themes).map((t) => t.label), ['期刊', 'Nature', 'Lancet', '灰度']);
  assert.deepEqual(Object.keys(QuarnChart.themes.nature), ['label', 'palette', 'ink', 'sub', 'grid', 'axis']);
  assert.equal(QuarnChart.themes.nature.palette.length, 8);
  assert.equal(QuarnChart.themes.mono.ink, '#151518');
});

test('a grouped table as the workbench stores it draws the native grouped goldens', () => {
  const e = null;
  const values = [[8.02, e, 13.39], [7.26, e, 12.66], [11.14, e, 11.2], [11.64, e, 14.17], [12.37, e, 15.8], [10.46, e, 12.91], [99, 99, 99]];
  const table = {
    id: 't', type: 'grouped', yLabel: 'Y',
    columns: values.map((v, c) => ({ name: 'c' + c, values: v })),
    grouping: { rowTitles: ['野生型', '空行', '敲除'], groups: [{ name: '对照', replicates: 3 }, { name: '处理', replicates: 3 }] },
  };
  for (const type of ['bar', 'columnScatter']) {
    const golden = fs.readFileSync(path.join(root, 'engine/tests/golden', 'grouped_' + type + '.svg'), 'utf8');
    assert.equal(QuarnChart.render({ type, yTitle: 'Y', showLegend: true }, table).svg, golden, type);
  }
  // A row without a title is named by its number; an unreadable layout still draws.
  const untitled = Object.assign({}, table, { grouping: { groups: [{ name: 'g', replicates: 'x' }, null] } });
  assert.match(QuarnChart.render({ type: 'bar', showLegend: true }, untitled).svg, />行 1<\/text>/);
  const column = Object.assign({}, table, { type: 'column' });
  assert.doesNotMatch(QuarnChart.render({ type: 'bar' }, column).svg, /野生型/);
});
