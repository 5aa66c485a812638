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

// After an edit of the shown schematic's items: its canvas and the
// inspector. The navigation lists name the schematics only, so an edit of
// what one holds leaves them as they are (rebuilding them lays out the whole
// panel again).
function renderSchematicEdit() {
  if (state.view !== 'schematic') {
    renderAll();
    return;
  }
  renderView();
  renderInspector();
  scheduleSave();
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
    if (!refillSchemSheet(sheet, figure.svg)) sheet.innerHTML = figure.svg;
    summary.textContent = schematicSummary(doc, figure);
  } else {
    stage.innerHTML = '<div class="figure-sheet schem-sheet" data-no-i18n>' + figure.svg + '</div>' +
      '<p class="chart-summary">' + esc(schematicSummary(doc, figure)) + '</p>';
  }
  schemShown = { svg: schemCanvasElement(), parts: schemSvgParts(figure.svg) };
  applySchemZoom();
}

// The drawing on the sheet as it was painted: the canvas element and the
// parts of its SVG, so that the next paint parses only the items whose
// drawing changed (one added, one moved back by undo) and keeps the others'
// elements. A page parses a large schematic's SVG slowly.
var schemShown = { svg: null, parts: null };

var SCHEM_LAYER_OPEN = '<g class="sch-layer">';
var SCHEM_ITEM_OPEN = '<g data-item="';

// The engine's SVG cut into what comes before the items' layer, each item's
// group by its id, and what follows the layer (the selection frame); null
// when it is not of that shape or an id comes twice.
function schemSvgParts(svg) {
  var at = svg.indexOf(SCHEM_LAYER_OPEN);
  if (at < 0) return null;
  var parts = { head: svg.slice(0, at + SCHEM_LAYER_OPEN.length), ids: [], groups: {}, tail: '' };
  var i = parts.head.length;
  while (svg.startsWith(SCHEM_ITEM_OPEN, i)) {
    var end = schemGroupEnd(svg, i);
    var id = svg.slice(i + SCHEM_ITEM_OPEN.length, svg.indexOf('"', i + SCHEM_ITEM_OPEN.length));
    if (end < 0 || Object.prototype.hasOwnProperty.call(parts.groups, id)) return null;
    parts.ids.push(id);
    parts.groups[id] = svg.slice(i, end);
    i = end;
  }
  if (!svg.startsWith('</g>', i) || !svg.endsWith('</svg>')) return null;
  parts.tail = svg.slice(i + 4, svg.length - 6);
  return parts;
}

// Where the group opening at `start` closes (just after its "</g>"), or -1.
// Texts and attribute values are escaped, so every "<g" is a tag.
function schemGroupEnd(svg, start) {
  var depth = 0;
  var at = start;
  for (;;) {
    var open = svg.indexOf('<g', at);
    var close = svg.indexOf('</g>', at);
    if (close < 0) return -1;
    if (open >= 0 && open < close) {
      var next = svg.charAt(open + 2);
      if (next === ' ' || next === '>') depth++;
      at = open + 2;
    } else {
      depth--;
      at = close + 4;
      if (depth === 0) return at;
    }
  }
}

// Brings the shown canvas to `svg` by replacing only the items' groups that
// differ from what was painted, and the selection frame; false (nothing
// touched) when the canvas itself changed or is not as it was painted.
function refillSchemSheet(sheet, svg) {
  var shown = schemShown;
  var canvas = sheet.firstElementChild;
  var layer = canvas && canvas.querySelector('.sch-layer');
  var next = shown.parts && canvas === shown.svg && layer ? schemSvgParts(svg) : null;
  if (!next || next.head !== shown.parts.head || layer.childElementCount !== shown.parts.ids.length) return false;
  var kept = {};
  var k = 0;
  for (var el = layer.firstElementChild; el; el = el.nextElementSibling, k++) {
    var id = shown.parts.ids[k];
    if (el.getAttribute('data-item') === null) return false;
    if (shown.parts.groups[id] !== undefined) kept[id] = el;
  }
  var fresh = next.ids.filter(function (id) { return next.groups[id] !== shown.parts.groups[id] || !kept[id]; });
  var holder = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  holder.innerHTML = fresh.map(function (id) { return next.groups[id]; }).join('');
  var made = {};
  for (var node = holder.firstElementChild, n = 0; node; node = node.nextElementSibling, n++) made[fresh[n]] = node;
  var place = layer.firstChild;
  next.ids.forEach(function (id) {
    var want = made[id] || kept[id];
    if (want === place) place = place.nextSibling;
    else layer.insertBefore(want, place);
  });
  while (place) {
    var gone = place;
    place = place.nextSibling;
    layer.removeChild(gone);
  }
  if (next.tail !== shown.parts.tail) {
    while (layer.nextSibling) canvas.removeChild(layer.nextSibling);
    holder.innerHTML = next.tail;
    while (holder.firstChild) canvas.appendChild(holder.firstChild);
  }
  return true;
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
  // The replaced groups no longer hold what the last full paint drew.
  if (schemShown.parts) {
    replacements.forEach(function (pair) { delete schemShown.parts.groups[pair[1].getAttribute('data-item')]; });
    schemShown.parts.tail = null;
  }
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
