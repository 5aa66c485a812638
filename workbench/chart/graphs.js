// Graph records on the workbench side: the chart types each table layout
// offers, and making a graph from a table.

// Label and table layout of each chart type, in the order offered.
var GRAPH_TYPES = [
  { type: 'columnScatter', label: '柱状 + 散点', layout: 'column' },
  { type: 'bar', label: '分组柱状图', layout: 'column' },
  { type: 'box', label: '箱线图', layout: 'column' },
  { type: 'xy', label: 'XY 折线 / 散点', layout: 'xy' },
  { type: 'corr', label: '相关性散点', layout: 'xy' },
  { type: 'dose', label: '剂量-反应曲线', layout: 'xy' }
];

var THEME_KEYS = ['journal', 'nature', 'lancet', 'mono'];

function graphTypeLabel(type) {
  for (var i = 0; i < GRAPH_TYPES.length; i++) if (GRAPH_TYPES[i].type === type) return GRAPH_TYPES[i].label;
  return '图表';
}

function tableLayout(table) {
  return table && table.type === 'xy' ? 'xy' : 'column';
}

function graphTypesFor(table) {
  var layout = tableLayout(table);
  return GRAPH_TYPES.filter(function (entry) { return entry.layout === layout; });
}

// The theme's record for a key; an unknown key draws as "journal".
function chartTheme(key) {
  var themes = QuarnChart.themes;
  return Object.prototype.hasOwnProperty.call(themes, key) ? themes[key] : themes.journal;
}

// The graph the graph view and its inspector show, and its table.
function shownGraph() {
  return currentRecord('graph');
}

function graphTable(graph) {
  return graph ? tableById(graph.tableId) : null;
}

function newGraph(table, count) {
  var isXY = tableLayout(table) === 'xy';
  // A grouped table draws as clusters of bars, its column groups named in the legend.
  if (isGroupedTable(table)) {
    return Object.assign(newColumnGraph(table, count, false), { type: 'bar', showLegend: true, xTitle: '' });
  }
  return newColumnGraph(table, count, isXY);
}

function newColumnGraph(table, count, isXY) {
  return {
    id: uid('g'),
    name: interfaceText('图表 ' + (count + 1)),
    tableId: table.id,
    type: isXY ? 'xy' : 'columnScatter',
    theme: 'journal',
    errorBars: 'sem',
    showPoints: true,
    jitter: 0.34,
    showError: true,
    showLegend: false,
    showGrid: false,
    xTitle: table.xLabel ? String(table.xLabel) : isXY ? '' : interfaceText('组别'),
    yTitle: table.yLabel ? String(table.yLabel) : 'Y',
    title: '',
    width: 760,
    height: 520
  };
}

// The name counts the graphs and does not look for gaps, so after a
// deletion two graphs may share a name. `shape`, when given, adjusts the new
// graph before it is stored.
function addGraphFrom(table, shape) {
  var project = state.project;
  if (!project || !table) return null;
  var full = recordLimitProblem(project, 'graphs', 1, '无法生成图表');
  if (full) {
    toast(full);
    return null;
  }
  if (!Array.isArray(project.graphs)) project.graphs = [];
  var graph = newGraph(table, project.graphs.length);
  if (shape) shape(graph);
  project.graphs.push(graph);
  state.activeGraphId = graph.id;
  state.view = 'graph';
  renderAll();
  toast('已生成图表，可在右侧调整样式');
  return graph;
}

function graphFromTable() {
  return addGraphFrom(currentRecord('table'));
}

// Significance marks for the pairs a t test or ANOVA result found
// significant, with the stars of their (adjusted) P values.
function marksFromResult(result) {
  var pairs = result && Array.isArray(result.pairs) ? result.pairs : [];
  return pairs.filter(function (pair) {
    return pair && Number.isInteger(pair.a) && Number.isInteger(pair.b) && typeof pair.p === 'number' && pair.p < 0.05;
  }).map(function (pair) {
    return { a: pair.a, b: pair.b, label: QuarnStats.stars(pair.p) };
  });
}

// The graph a result draws: its kind decides the chart and what it carries.
function shapeGraphForResult(graph, result, table) {
  var kind = result.engine && result.engine.kind;
  var payload = result.engine && isRecord(result.engine.payload) ? result.engine.payload : {};
  graph.resultId = result.id;
  if (kind === 'fourpl') {
    graph.type = 'dose';
    graph.fit = 'fourpl';
    graph.logX = true;
  } else if (kind === 'linear' || kind === 'corr') {
    graph.type = 'corr';
    graph.fit = 'linear';
    graph.showEquation = true;
  } else if (kind === 'ttest' || kind === 'anova') {
    graph.signif = marksFromResult(result);
  }
  if ((kind === 'fourpl' || kind === 'linear' || kind === 'corr') && !graph.xTitle) {
    var x = getCol(table, payload.x);
    if (x) graph.xTitle = recordName(x);
  }
}

function graphFromResult() {
  var result = currentRecord('result');
  if (!result) return null;
  var table = tableById(result.tableId);
  return addGraphFrom(table, function (graph) { shapeGraphForResult(graph, result, table); });
}

// After a result is rebuilt, the graphs made from it show its new marks.
function followResult(result) {
  var graphs = state.project && Array.isArray(state.project.graphs) ? state.project.graphs : [];
  var kind = result && result.engine && result.engine.kind;
  if (kind !== 'ttest' && kind !== 'anova') return;
  graphs.forEach(function (graph) {
    if (isRecord(graph) && graph.resultId === result.id) graph.signif = marksFromResult(result);
  });
}
