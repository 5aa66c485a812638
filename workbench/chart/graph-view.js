// The graph view: the chart of the shown graph on a white sheet, its type
// chip and a one-line summary under it. The chart drawn becomes the current
// figure that the exports read; a view without a chart leaves none, so the
// export buttons of that view never write a different figure under this
// graph's name.

var ERROR_BAR_NAMES = { sd: 'SD', sem: 'SEM', ci: '95% CI', none: '不显示' };

function renderGraphView() {
  var title = byId('graphTitle');
  var chip = byId('graphChip');
  var stage = byId('chartStage');
  if (!title || !chip || !stage) return;
  forgetShownFigure();
  var graph = shownGraph();
  if (!graph) {
    showEmptyView('graph');
    return;
  }
  title.textContent = graph.name == null ? '' : String(graph.name);
  chip.textContent = graphTypeLabel(graph.type);
  var table = graphTable(graph);
  if (!table) {
    showGraphNote(stage, '这张图引用的数据表已被删除。', false);
    return;
  }
  var figure;
  try {
    figure = QuarnChart.render(graph, table);
  } catch (error) {
    showGraphNote(stage, '图表渲染失败：' + (error && error.message ? error.message : String(error)), true);
    return;
  }
  noteFigureKind(figure, 'graph');
  state.chart = figure;
  // The printed-size preview draws the figure anew; otherwise large charts go in layers.
  var previewing = !!(state.previewAtSize && exportSizeOf(graph));
  var cut = previewing ? null : figureLayersOnScreen(figure.svg);
  var kept = cut ? shownPointCanvases(stage) : [];
  stage.innerHTML = '<div class="figure-sheet" data-no-i18n>' +
    (previewing ? previewFigureHtml('graph', graph, figure) : cut ? figureLayersHtml(cut) : figure.svg) + '</div>' +
    '<p class="chart-summary">' + graphSummaryParts(graph, figure).map(function (part) {
      return '<span>' + esc(interfaceText(part)) + '</span>';
    }).join(' · ') + '</p>';
  if (cut) showFigureLayers(stage.querySelector('.figure-stack'), cut, kept);
}

function showGraphNote(stage, text, failed) {
  state.chart = null;
  forgetShownFigure();
  stage.innerHTML = '<div class="figure-sheet chart-note' + (failed ? ' is-failed' : '') + '">' + esc(interfaceText(text)) + '</div>' +
    '<p class="chart-summary"></p>';
}

// The unit of the table's X title: what its last brackets hold, up to a
// comma ("浓度 (nM)" and "Dose (µM, log)" give nM and µM); none without.
function xUnitOf(table) {
  if (!table) return '';
  var title = table.xLabel ? String(table.xLabel) : '';
  if (!title) {
    var columns = Array.isArray(table.columns) ? table.columns : [];
    var x = columns.filter(function (c) { return c && c.isX; })[0] || columns[0];
    title = x && x.name != null ? String(x.name) : '';
  }
  var match = /[(（]([^()（）]*)[)）][^()（）]*$/.exec(title);
  return match ? match[1].split(/[,，;；]/)[0].trim() : '';
}

// The parts of "每组 n = 5 / 5 · 误差线：SEM · 主题：期刊" and the like. Each
// part is its own text on the page, so the interface translation matches it
// alone.
function graphSummaryParts(graph, figure) {
  var parts = [];
  var series = Array.isArray(figure.series) ? figure.series : [];
  if (figure.categorical) {
    parts.push('每组 n = ' + series.map(function (s) { return Array.isArray(s.values) ? s.values.length : 0; }).join(' / '));
    var bars = Object.prototype.hasOwnProperty.call(ERROR_BAR_NAMES, graph.errorBars) ? graph.errorBars : 'sem';
    parts.push('误差线：' + ERROR_BAR_NAMES[bars]);
  } else if (series.length) {
    parts.push('n = ' + (Array.isArray(series[0].points) ? series[0].points.length : 0));
  }
  var fit = figure.fit;
  if (fit) {
    if (figure.fitType === 'linear') parts.push('线性拟合 R² = ' + QuarnStats.fmt(fit.r2, 3));
    else if (figure.fitType === 'fourpl') {
      var unit = xUnitOf(graphTable(graph));
      parts.push('四参数拟合 R² = ' + QuarnStats.fmt(fit.r2, 3) + ' · EC50 = ' + QuarnStats.fmt(fit.ec50, 3) + (unit ? ' ' + unit : ''));
    }
    else if (figure.fitType === 'exp') parts.push('指数拟合 R² = ' + QuarnStats.fmt(fit.r2, 3));
  }
  parts.push('主题：' + chartTheme(graph.theme).label);
  return parts;
}
