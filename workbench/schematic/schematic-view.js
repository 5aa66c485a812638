// The schematic view's drawing: the active schematic as the engine renders
// it, the selected item framed, and the line under the canvas. The current
// figure (for export) is the render without the selection frame.

function renderSchematicView() {
  var title = byId('schemTitle');
  var chip = byId('schemChip');
  var stage = byId('schemStage');
  if (!title || !chip || !stage) return;
  var doc = currentRecord('schematic');
  if (!doc) {
    showEmptyView('schematic');
    return;
  }
  title.textContent = doc.name == null ? '' : String(doc.name);
  chip.textContent = 'Graphical Abstract';
  paintSchematic();
}

function paintSchematic() {
  var stage = byId('schemStage');
  var doc = currentRecord('schematic');
  if (!stage || !doc) return;
  var figure;
  try {
    QuarnSchematic.normalize(doc);
    figure = QuarnSchematic.render(doc, { selectId: state.schemSel });
    state.chart = state.schemSel == null ? figure : QuarnSchematic.render(doc);
  } catch (error) {
    state.chart = null;
    var reason = error && error.message ? error.message : String(error);
    stage.innerHTML = '<div class="figure-sheet chart-note is-failed">' + esc('示意图渲染失败：' + reason) + '</div>' +
      '<p class="chart-summary"></p>';
    return;
  }
  stage.innerHTML = '<div class="figure-sheet" data-no-i18n>' + figure.svg + '</div>' +
    '<p class="chart-summary">' + esc(schematicSummary(doc, figure)) + '</p>';
}

function schematicSummary(doc, figure) {
  return doc.items.length + ' 个元件 · 选中后可拖动、缩放、旋转 · 画布 ' + figure.width + ' × ' + figure.height +
    ' px · 导出 SVG 为矢量、PNG 为 3 倍高清';
}
