'use strict';
// Fuzzes the graph view and inspector with graph records as an opened
// project may carry them: every field of the kind the project reader
// accepts, with values no inspector writes (unknown types and themes, huge
// or negative sizes, marks naming missing groups, texts with markup). The
// view must draw a chart or show its note, the inspector must build, user
// text must never reach either unescaped, and the raster check must answer
// for any size.
//
//   node workbench/fuzz/graph-records.fuzz.js --runs N [--seed S]
const path = require('node:path');
const { parseArgs, runFuzz } = require('./fuzz-lib');
const { loadCore } = require('../tests/load-core');

const wasm = path.join(__dirname, '..', '..', 'build', 'wasm', 'js');
const MARKUP = '<i x="1">';

function element() {
  return { textContent: '', innerHTML: '' };
}

function setup() {
  const { QuarnChart } = require(path.join(wasm, 'chart.js'));
  const { QuarnStats } = require(path.join(wasm, 'stats.js'));
  const elements = { graphTitle: element(), graphChip: element(), chartStage: element() };
  const ctx = loadCore({
    window: {}, QuarnChart, QuarnStats,
    document: { getElementById: (id) => elements[id] || null },
    setTimeout: () => 0, clearTimeout: () => {},
  }, ['chart']);
  for (const name of ['renderNav', 'renderInspector', 'scheduleSave', 'toast', 'renderAll']) ctx[name] = () => {};
  const demo = ctx.demoProject();

  const texts = ['', 'a', MARKUP, '组 1', '&amp;', '\u2028', '😀'.repeat(20), ' '];
  const numbers = [0, -0, 1, -1, 0.34, 760, 900, 4000, 12000, 1e6, -1e308, 1e308, 5e-324, 2 ** 53 + 1];
  const pick = (random, list) => list[random.below(list.length)];
  const text = (random) => pick(random, texts) + (random.chance(0.3) ? pick(random, texts) : '');
  const number = (random) => pick(random, numbers);
  const FIELDS = {
    name: text, title: text, xTitle: text, yTitle: text,
    type: (r) => pick(r, ['columnScatter', 'bar', 'box', 'xy', 'corr', 'dose', 'pie', '', MARKUP]),
    theme: (r) => pick(r, ['journal', 'nature', 'lancet', 'mono', 'ocean', 'constructor', '__proto__']),
    errorBars: (r) => pick(r, ['sem', 'sd', 'ci', 'none', 'x']),
    barStyle: (r) => pick(r, ['solid', 'hollow', MARKUP]),
    signifStyle: (r) => pick(r, ['bracket', 'dots', '']),
    fit: (r) => pick(r, ['none', 'linear', 'fourpl', 'exp', 'toString']),
    xLabelRotate: (r) => (r.chance(0.5) ? number(r) : pick(r, ['-30', '-45', 'abc', '', '1e3'])),
    showError: (r) => r.chance(0.5), showPoints: (r) => r.chance(0.5), showLegend: (r) => r.chance(0.5),
    showGrid: (r) => r.chance(0.5), connect: (r) => r.chance(0.5), logX: (r) => r.chance(0.5),
    jitter: number, width: number, height: number,
    yMin: (r) => (r.chance(0.3) ? null : number(r)), yMax: (r) => (r.chance(0.3) ? null : number(r)),
    signif: (r) => Array.from({ length: r.below(4) }, () => ({ a: number(r), b: r.below(6), label: text(r) })),
    tableId: (r) => pick(r, ['t_demo_1', 't_demo_2', 't_demo_4', 't_demo_6', 'gone']),
  };

  function makeCase(random) {
    const base = demo.graphs[random.below(demo.graphs.length)];
    const graph = JSON.parse(JSON.stringify(base));
    for (const [name, make] of Object.entries(FIELDS)) {
      if (random.chance(0.25)) graph[name] = make(random);
      else if (random.chance(0.05)) delete graph[name];
    }
    return graph;
  }

  function check(graph) {
    const project = JSON.parse(JSON.stringify(demo));
    project.graphs = [graph];
    ctx.state.project = project;
    ctx.state.activeGraphId = graph.id;
    ctx.state.view = 'graph';
    ctx.state.chart = { svg: '<svg/>' };
    ctx.renderGraphView();
    const stage = elements.chartStage.innerHTML;
    const figure = ctx.state.chart;
    if (figure !== null && !(typeof figure.svg === 'string' && stage.includes(figure.svg))) {
      throw new Error('the current figure is not the chart on screen');
    }
    if (figure === null && !stage.includes('chart-note')) throw new Error('no chart and no note');
    if (stage.includes(MARKUP)) throw new Error('unescaped text in the graph view');
    const inspector = ctx.inspectorGraph();
    if (typeof inspector !== 'string') throw new Error('the inspector built nothing');
    if (inspector.includes(MARKUP)) throw new Error('unescaped text in the inspector');
    const size = ctx.rasterSize(graph.width, graph.height, 4);
    if (typeof ctx.rasterFits(size) !== 'boolean') throw new Error('the raster check did not answer');
  }

  return { makeCase, check };
}

runFuzz('graph-records', parseArgs(process.argv.slice(2)), setup);
