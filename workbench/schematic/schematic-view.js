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
    stage.innerHTML = '<div class="figure-sheet chart-note is-failed">' + esc(interfaceText('示意图渲染失败：' + reason)) + '</div>' +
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

// Repaints only what a change of the given items touches: their drawings,
// the arrows linked to them and the selection frame. The engine draws just
// those items (with the far ends of their links, for the arrows' geometry)
// and their groups replace the shown ones in place, so a drag over a large
// schematic costs about as much as over a small one. Anything else falls
// back to the whole canvas.
function repaintSchemItems(ids) {
  var doc = currentRecord('schematic');
  var svg = schemCanvasElement();
  var layer = svg ? svg.querySelector('.sch-layer') : null;
  if (!doc || !layer || !Array.isArray(doc.items)) {
    paintSchematic();
    return;
  }
  var part = schemRepaintPart(doc, ids);
  var figure;
  try {
    figure = QuarnSchematic.render({ width: doc.width, height: doc.height, items: part.items }, { selectId: state.schemSel });
  } catch (error) {
    paintSchematic();
    return;
  }
  var holder = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  holder.innerHTML = figure.svg;
  var drawn = holder.querySelector('.sch-layer');
  var shown = {};
  for (var el = layer.firstElementChild; el; el = el.nextElementSibling) shown[el.getAttribute('data-item')] = el;
  var groups = drawn ? drawn.children : [];
  var replacements = [];
  for (var i = 0; i < groups.length; i++) {
    var id = groups[i].getAttribute('data-item');
    if (!part.redraw[id]) continue;
    if (!shown[id]) {
      paintSchematic();
      return;
    }
    replacements.push([shown[id], groups[i]]);
  }
  replacements.forEach(function (pair) { layer.replaceChild(pair[1], pair[0]); });
  while (layer.nextSibling) svg.removeChild(layer.nextSibling);
  while (drawn && drawn.nextSibling) svg.appendChild(drawn.nextSibling);
  state.chart = unselectedSchematicFigure(doc, figure);
}

// The items to draw for a repaint of `ids`: those items, the selected one,
// the arrows linked to any of them, and those arrows' other ends; `redraw`
// marks the ones whose shown drawing is replaced.
function schemRepaintPart(doc, ids) {
  var redraw = {};
  ids.concat(state.schemSel == null ? [] : [state.schemSel]).forEach(function (id) { redraw[id] = true; });
  var ends = {};
  doc.items.forEach(function (it) {
    var link = it && it.link;
    if (link && (redraw[link.a] || redraw[link.b])) {
      redraw[it.id] = true;
      ends[link.a] = true;
      ends[link.b] = true;
    }
  });
  return {
    redraw: redraw,
    items: doc.items.filter(function (it) { return it && (redraw[it.id] || ends[it.id]); })
  };
}

// The figure the exports read: the whole schematic without the selection
// frame, drawn when it is first asked for (nothing reads it during a drag).
function unselectedSchematicFigure(doc, selected) {
  var svg = null;
  return {
    width: selected.width,
    height: selected.height,
    get svg() {
      if (svg === null) svg = QuarnSchematic.render(doc).svg;
      return svg;
    }
  };
}

function schematicSummary(doc, figure) {
  return interfaceText(doc.items.length + ' 个元件 · 选中后可拖动、缩放、旋转 · 画布 ' + figure.width + ' × ' + figure.height +
    ' px · 导出 SVG 为矢量、PNG 为 3 倍高清');
}
