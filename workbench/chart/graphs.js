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
// deletion two graphs may share a name.
function addGraphFrom(table) {
  var project = state.project;
  if (!project || !table) return null;
  if (!Array.isArray(project.graphs)) project.graphs = [];
  var graph = newGraph(table, project.graphs.length);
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

function graphFromResult() {
  var result = currentRecord('result');
  return result ? addGraphFrom(tableById(result.tableId)) : null;
}
