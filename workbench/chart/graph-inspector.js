// The graph inspector: every setting of the shown graph, applied as it is
// edited. Text fields are never rebuilt while typing, so focus and caret
// stay; a type change, a theme or size click and adding or removing a
// significance mark rebuild the inspector.

var ERROR_BAR_OPTIONS = [['sem', 'SEM（标准误）'], ['sd', 'SD（标准差）'], ['ci', '95% CI'], ['none', '不显示']];
var BAR_STYLE_OPTIONS = [['solid', '实心填充'], ['hollow', '空心描边（投稿常用）']];
var ROTATION_OPTIONS = [['0', '水平'], ['-30', '-30° 斜排'], ['-45', '-45° 斜排'], ['-60', '-60° 斜排']];
var SIGNIF_STYLE_OPTIONS = [['bracket', '括号跨组'], ['dots', '圆点标记在柱上']];
var FIT_OPTIONS = [['none', '不拟合'], ['linear', '线性回归'], ['fourpl', '四参数 Logistic'], ['exp', '指数衰减']];
var GRAPH_SIZES = { 760: { width: 760, height: 520 }, 900: { width: 900, height: 600 } };

// ---- controls

function graphTextField(field, value, placeholder) {
  return '<input class="insp-input" type="text" data-graph-field="' + field + '" value="' + esc(value) + '"' +
    (placeholder ? ' placeholder="' + esc(placeholder) + '"' : '') + ' spellcheck="false" autocomplete="off">';
}

function selectOptions(options, selected) {
  return options.map(function (option) {
    return '<option value="' + esc(option[0]) + '"' + (option[0] === selected ? ' selected' : '') + '>' + esc(option[1]) + '</option>';
  }).join('');
}

function graphSelect(field, options, selected) {
  return '<select class="insp-input" data-graph-field="' + field + '">' + selectOptions(options, selected) + '</select>';
}

function graphCheckRow(label, field, checked) {
  return '<label class="insp-row insp-check-row"><span class="insp-label">' + esc(label) + '</span>' +
    '<input type="checkbox" class="insp-check" data-graph-field="' + field + '"' + (checked ? ' checked' : '') + '></label>';
}

function boundText(value) {
  return value === null || value === undefined ? '' : String(value);
}

// ---- the inspector

function inspectorGraph() {
  var graph = shownGraph();
  var table = graphTable(graph);
  if (!graph || !table) return inspectorMessage('先在数据表页生成一张图表。');
  var isXY = tableLayout(table) === 'xy';
  var types = graphTypesFor(table).map(function (entry) { return [entry.type, entry.label]; });
  var basics =
    inspectorRow('名称', graphTextField('name', graph.name)) +
    inspectorRow('类型', graphSelect('type', types, graph.type)) +
    inspectorRow('标题', graphTextField('title', graph.title, '可留空'));
  var html = inspectorHead('图表设置') + inspectorGroup('', basics) +
    inspectorGroup('主题配色', themeChips(graph));
  html += isXY ? inspectorGroup('曲线', curveControls(graph)) :
    inspectorGroup('数据呈现', presentationControls(graph)) + inspectorGroup('柱形与标注', barControls(graph, table));
  html += inspectorGroup('坐标轴', axisControls(graph, isXY)) + inspectorGroup('画布', canvasControls(graph)) +
    inspectorGroup('导出尺寸', exportSizeControls(graph, 'graph'));
  html += inspectorGroup('', '<div class="insp-buttons"><button type="button" class="btn btn-small btn-danger" data-cmd="deleteGraph">删除这张图</button></div>');
  return '<div class="insp-body">' + html + '</div>';
}

function themeChips(graph) {
  var current = Object.prototype.hasOwnProperty.call(QuarnChart.themes, graph.theme) ? graph.theme : 'journal';
  return '<div class="insp-chips">' + THEME_KEYS.map(function (key) {
    return '<button type="button" class="chip-btn' + (key === current ? ' is-on' : '') + '" data-theme-chip="' + key + '"' +
      (key === current ? ' aria-pressed="true"' : ' aria-pressed="false"') + '>' + esc(chartTheme(key).label) + '</button>';
  }).join('') + '</div>';
}

function presentationControls(graph) {
  var jitter = graph.jitter === undefined || graph.jitter === null ? 0.34 : graph.jitter;
  return inspectorRow('误差线', graphSelect('errorBars', ERROR_BAR_OPTIONS, graph.errorBars === undefined ? 'sem' : graph.errorBars)) +
    graphCheckRow('显示每个样本点', 'showPoints', graph.showPoints !== false) +
    inspectorRow('抖动', '<input class="insp-range" type="range" min="0" max="1" step="0.02" data-graph-field="jitter" value="' + esc(jitter) + '">');
}

function barControls(graph, table) {
  var rotation = Number(graph.xLabelRotate);
  var rotationText = String(isFinite(rotation) ? rotation : 0);
  return inspectorRow('柱形', graphSelect('barStyle', BAR_STYLE_OPTIONS, graph.barStyle === 'hollow' ? 'hollow' : 'solid')) +
    inspectorRow('X 标签', graphSelect('xLabelRotate', ROTATION_OPTIONS, rotationText)) +
    inspectorRow('标记样式', graphSelect('signifStyle', SIGNIF_STYLE_OPTIONS, graph.signifStyle === 'dots' ? 'dots' : 'bracket')) +
    signifRows(graph, table) +
    '<div class="insp-buttons"><button type="button" class="btn btn-small" data-cmd="addSignif">+ 添加显著性标记</button></div>' +
    '<p class="insp-hint">选择两组并填写 *** / ## / ns 等标记，即按误差线上方自动排版。</p>';
}

function signifRows(graph, table) {
  var marks = Array.isArray(graph.signif) ? graph.signif : [];
  var groups = groupColumns(table)
    .map(function (column, index) { return [String(index), column.name == null ? '' : String(column.name)]; });
  return marks.map(function (mark, i) {
    mark = mark || {};
    var pick = function (side) {
      return '<select class="insp-input signif-group" data-signif-index="' + i + '" data-signif-field="' + side + '">' +
        selectOptions(groups, String(Number(mark[side]))) + '</select>';
    };
    var label = mark.label === undefined || mark.label === null || mark.label === '' ? '*' : String(mark.label);
    return '<div class="signif-row">' + pick('a') + pick('b') +
      '<input class="insp-input signif-label" type="text" data-signif-index="' + i + '" data-signif-field="label" value="' + esc(label) + '"' +
      ' title="标记文字，如 *** / ## / ns" spellcheck="false" autocomplete="off">' +
      '<button type="button" class="signif-del" data-cmd="delSignif" data-signif-index="' + i + '" title="删除标记" aria-label="删除标记">×</button></div>';
  }).join('');
}

function curveControls(graph) {
  return graphCheckRow('连接数据点', 'connect', graph.connect === true) +
    inspectorRow('拟合', graphSelect('fit', FIT_OPTIONS, graph.fit === undefined ? 'none' : graph.fit));
}

function axisControls(graph, isXY) {
  return inspectorRow('X 标题', graphTextField('xTitle', graph.xTitle)) +
    inspectorRow('Y 标题', graphTextField('yTitle', graph.yTitle)) +
    '<div class="insp-row insp-pair">' +
    '<input class="insp-input" type="text" data-graph-field="yMin" value="' + esc(boundText(graph.yMin)) + '" placeholder="Y 最小" aria-label="Y 最小" spellcheck="false" autocomplete="off">' +
    '<input class="insp-input" type="text" data-graph-field="yMax" value="' + esc(boundText(graph.yMax)) + '" placeholder="Y 最大" aria-label="Y 最大" spellcheck="false" autocomplete="off"></div>' +
    // A dose chart is logarithmic unless the box was cleared.
    (isXY ? graphCheckRow('X 轴对数刻度', 'logX', graph.type === 'dose' ? graph.logX !== false : graph.logX === true) : '') +
    graphCheckRow('显示横向网格', 'showGrid', graph.showGrid === true) +
    graphCheckRow('显示图例', 'showLegend', graph.showLegend === true);
}

function canvasControls(graph) {
  var wide = graph.width === 900;
  var narrow = graph.width === 760 || graph.width === undefined;
  return '<div class="insp-chips">' +
    '<button type="button" class="chip-btn' + (narrow ? ' is-on' : '') + '" data-size="760">760 × 520</button>' +
    '<button type="button" class="chip-btn' + (wide ? ' is-on' : '') + '" data-size="900">900 × 600</button></div>' +
    '<p class="insp-hint">导出 PDF 按 300 dpi 排版；SVG 为矢量；PNG 默认 2 倍像素，满足投稿预览。</p>';
}

// ---- edits

// What an edited control stores: a checkbox its state, the Y bounds a
// number or null (automatic), the jitter a number, anything else its text.
function graphFieldValue(name, field) {
  if (field.type === 'checkbox') return field.checked;
  if (name === 'yMin' || name === 'yMax') return field.value === '' ? null : num(field.value);
  if (name === 'jitter') return Number(field.value);
  return field.value;
}

// The type's own fit: a dose-response chart gets the four-parameter fit
// and a correlation chart the regression line, unless a fit is chosen.
function defaultFitFor(type) {
  return type === 'dose' ? 'fourpl' : type === 'corr' ? 'linear' : null;
}

function editGraphField(field) {
  var graph = shownGraph();
  if (!graph || !graphTable(graph)) return;
  var name = field.getAttribute('data-graph-field');
  graph[name] = graphFieldValue(name, field);
  if (name === 'name') renderNav();
  if (name === 'type') {
    var fit = defaultFitFor(graph.type);
    if (fit && (graph.fit === undefined || graph.fit === 'none')) graph.fit = fit;
    renderInspector();
  }
  renderGraphView();
  scheduleSave();
}

// A row whose mark has gone meanwhile is ignored.
function editSignifField(field) {
  var graph = shownGraph();
  var marks = graph && Array.isArray(graph.signif) ? graph.signif : null;
  var mark = marks ? marks[Number(field.getAttribute('data-signif-index'))] : null;
  if (!mark) return;
  var name = field.getAttribute('data-signif-field');
  mark[name] = name === 'label' ? field.value : Number(field.value);
  renderGraphView();
  scheduleSave();
}

function graphRebuilt() {
  renderInspector();
  renderGraphView();
  scheduleSave();
}

function addSignif() {
  var graph = shownGraph();
  if (!graph) return;
  if (!Array.isArray(graph.signif)) graph.signif = [];
  graph.signif.push({ a: 0, b: 1, label: '***' });
  graphRebuilt();
}

function delSignif(target) {
  var graph = shownGraph();
  var index = target ? Number(target.getAttribute('data-signif-index')) : NaN;
  if (!graph || !Array.isArray(graph.signif) || !(index >= 0 && index < graph.signif.length)) return;
  graph.signif.splice(index, 1);
  graphRebuilt();
}

function graphTheme(key) {
  var graph = shownGraph();
  if (!graph || THEME_KEYS.indexOf(key) < 0) return;
  graph.theme = key;
  graphRebuilt();
}

function graphSize(key) {
  var graph = shownGraph();
  var size = Object.prototype.hasOwnProperty.call(GRAPH_SIZES, key) ? GRAPH_SIZES[key] : null;
  if (!graph || !size) return;
  graph.width = size.width;
  graph.height = size.height;
  graphRebuilt();
}
