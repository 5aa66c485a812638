// The schematic view: the palette, the active schematic as the engine
// renders it with the selected item framed, and the line under the canvas.
// The current figure (for export) is the render without the selection frame.

function renderSchematicView() {
  ensureSchemPalette();
  bindSchemStage();
  var title = byId('schemTitle');
  var chip = byId('schemChip');
  var stage = byId('schemStage');
  if (!title || !chip || !stage) return;
  var doc = currentRecord('schematic');
  if (!doc) {
    showEmptyView('schematic');
    return;
  }
  // Link mode ends when its start item is not on the shown canvas any more
  // (another schematic, undo).
  if (state.schemConnect && !schemItemById(doc, state.schemConnect.a)) state.schemConnect = null;
  showSchemLinkCursor();
  title.textContent = doc.name == null ? '' : String(doc.name);
  chip.textContent = 'Graphical Abstract';
  paintSchematic();
}

// Redraws the canvas only. The drawn sheet is kept and refilled, so that a
// drag repaints no more than the drawing itself.
function paintSchematic() {
  var stage = byId('schemStage');
  var doc = currentRecord('schematic');
  if (!stage || !doc) return;
  var figure;
  try {
    QuarnSchematic.normalize(doc);
    figure = QuarnSchematic.render(doc, { selectId: state.schemSel });
    state.chart = state.schemSel == null ? figure : unselectedSchematicFigure(doc, figure);
  } catch (error) {
    state.chart = null;
    var reason = error && error.message ? error.message : String(error);
    stage.innerHTML = '<div class="figure-sheet chart-note is-failed">' + esc('示意图渲染失败：' + reason) + '</div>' +
      '<p class="chart-summary"></p>';
    return;
  }
  var sheet = stage.querySelector('.schem-sheet');
  var summary = stage.querySelector('.chart-summary');
  if (sheet && summary) {
    sheet.innerHTML = figure.svg;
    summary.textContent = schematicSummary(doc, figure);
  } else {
    stage.innerHTML = '<div class="figure-sheet schem-sheet" data-no-i18n>' + figure.svg + '</div>' +
      '<p class="chart-summary">' + esc(schematicSummary(doc, figure)) + '</p>';
  }
  applySchemZoom();
}

// The figure the exports read: drawn without the selection frame when it is
// first asked for, since during a drag nothing reads it between repaints.
function unselectedSchematicFigure(doc, selected) {
  var svg = null;
  var items = JSON.stringify(doc.items);
  var snapshot = { width: doc.width, height: doc.height, items: JSON.parse(items) };
  return {
    width: selected.width,
    height: selected.height,
    get svg() {
      if (svg === null) svg = QuarnSchematic.render(snapshot).svg;
      return svg;
    }
  };
}

function schematicSummary(doc, figure) {
  return doc.items.length + ' 个元件 · 选中后可拖动、缩放、旋转 · 画布 ' + figure.width + ' × ' + figure.height +
    ' px · 导出 SVG 为矢量、PNG 为 3 倍高清';
}
