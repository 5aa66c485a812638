// The blot view: the figure of the shown blot on the white figure sheet and
// a one-line summary under it. The drawn figure becomes the current figure
// that the exports read; a failed drawing leaves none.

function renderBlotView() {
  var title = byId('blotTitle');
  var chip = byId('blotChip');
  var stage = byId('blotStage');
  if (!title || !chip || !stage) return;
  var blot = currentRecord('blot');
  if (!blot) {
    showEmptyView('blot');
    return;
  }
  title.textContent = blot.name == null ? '' : String(blot.name);
  chip.textContent = 'Western Blot';
  var figure;
  try {
    figure = QuarnBlot.render(blot);
  } catch (error) {
    state.chart = null;
    stage.innerHTML = '<div class="figure-sheet chart-note is-failed">' +
      esc(interfaceText('拼图渲染失败：' + (error && error.message ? error.message : String(error)))) + '</div>' +
      '<p class="chart-summary"></p>';
    return;
  }
  noteFigureKind(figure, 'blot');
  state.chart = figure;
  stage.innerHTML = '<div class="figure-sheet" data-no-i18n>' + previewFigureHtml('blot', blot, figure) + '</div>' +
    '<p class="chart-summary">' + esc(interfaceText(blotSummary(blot))) + '</p>';
}

// "4 条条带 · 5 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清"
function blotSummary(blot) {
  var rows = Array.isArray(blot.rows) ? blot.rows.length : 0;
  var lanes = Array.isArray(blot.lanes) ? blot.lanes.length : 0;
  return rows + ' 条条带 · ' + lanes + ' 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清';
}
