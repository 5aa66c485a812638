// The pointer on the schematic stage: pressing an item selects it and starts
// moving it, a corner handle of the selected item resizes it, empty canvas
// clears the selection and pans the stage. In link mode a press on an item
// ends the link and a press on empty canvas cancels it.

// While the pointer is down: { mode: 'pan' | 'move' | 'resize', ... }.
var schemDrag = null;

function bindSchemStage() {
  var stage = byId('schemScroll');
  if (!stage || stage.hasAttribute('data-bound')) return;
  stage.setAttribute('data-bound', '');
  stage.addEventListener('pointerdown', onSchemPointerDown);
  stage.addEventListener('pointermove', onSchemPointerMove);
  stage.addEventListener('pointerup', onSchemPointerEnd);
  stage.addEventListener('pointercancel', onSchemPointerEnd);
  stage.addEventListener('lostpointercapture', onSchemPointerEnd);
  stage.addEventListener('wheel', onSchemWheel, { passive: false });
  stage.addEventListener('dragover', onSchemDragOver);
  stage.addEventListener('drop', onSchemDrop);
  var inspector = byId('inspector');
  if (inspector) inspector.addEventListener('focusin', onSchemInspectorFocus);
}

function schemCanvasElement() {
  var box = byId('schemStage');
  return box ? box.querySelector('.schem-sheet > svg') : null;
}

// The part of the canvas the stage shows, in canvas px; null without a
// drawn canvas.
function schemVisibleArea() {
  var stage = byId('schemScroll');
  var svg = schemCanvasElement();
  if (!stage || !svg) return null;
  var s = stage.getBoundingClientRect();
  var left = s.left + stage.clientLeft, top = s.top + stage.clientTop;
  var view = { left: left, top: top, right: left + stage.clientWidth, bottom: top + stage.clientHeight };
  return schemVisibleRect(view, svg.getBoundingClientRect(), Number(svg.getAttribute('width')),
    Number(svg.getAttribute('height')));
}

// A pointer position in canvas px; null without a drawn canvas.
function schemPoint(clientX, clientY) {
  var svg = schemCanvasElement();
  if (!svg) return null;
  var box = svg.getBoundingClientRect();
  var width = Number(svg.getAttribute('width'));
  var height = Number(svg.getAttribute('height'));
  if (!box.width || !box.height || !(width > 0) || !(height > 0)) return null;
  return { x: (clientX - box.left) * width / box.width, y: (clientY - box.top) * height / box.height };
}

function schemItemById(doc, id) {
  var items = doc && Array.isArray(doc.items) ? doc.items : [];
  for (var i = 0; i < items.length; i++) {
    if (items[i] && items[i].id === id) return items[i];
  }
  return null;
}

function selectedSchemItem() {
  return state.schemSel == null ? null : schemItemById(currentRecord('schematic'), state.schemSel);
}

function onSchemPointerDown(event) {
  if (state.view !== 'schematic') return;
  var stage = event.currentTarget;
  if (onStageScrollbar(stage, event)) return;
  // A press on the canvas ends typing in the inspector, so that the keys
  // act on the canvas again.
  if (inFormField(document.activeElement)) document.activeElement.blur();
  var doc = currentRecord('schematic');
  var handle = event.target.closest('[data-resize]');
  var hit = doc ? event.target.closest('.schem-sheet [data-item]') : null;
  var selected = selectedSchemItem();
  if (handle && selected && !state.schemConnect && event.button === 0) {
    beginSchemResize(stage, event, selected);
    return;
  }
  if (!hit) {
    if (state.schemConnect) {
      cancelSchemLink();
      return;
    }
    if (state.schemSel != null) selectSchemItem(null);
    if (event.button === 0 || event.button === 1) {
      schemDrag = { mode: 'pan', x0: event.clientX, y0: event.clientY, left: stage.scrollLeft, top: stage.scrollTop };
      capturePointer(stage, event);
      stage.classList.add('is-panning');
    }
    return;
  }
  var id = hit.getAttribute('data-item');
  if (state.schemConnect) {
    event.preventDefault();
    createSchemLink(id);
    return;
  }
  if (event.button !== 0) return;
  if (state.schemSel !== id) selectSchemItem(id);
  var item = schemItemById(doc, id);
  var point = schemPoint(event.clientX, event.clientY);
  if (!item || !point) return;
  schemDrag = { mode: 'move', id: id, dx: Number(item.x) - point.x, dy: Number(item.y) - point.y,
    x0: event.clientX, y0: event.clientY, moved: false };
  capturePointer(stage, event);
}

// A press on the stage's own scroll bars scrolls; it is no press on the
// canvas.
function onStageScrollbar(stage, event) {
  if (event.target !== stage) return false;
  var box = stage.getBoundingClientRect();
  return event.clientX - box.left - stage.clientLeft >= stage.clientWidth ||
    event.clientY - box.top - stage.clientTop >= stage.clientHeight;
}

function beginSchemResize(stage, event, item) {
  var point = schemPoint(event.clientX, event.clientY);
  if (!point) return;
  var cx = Number(item.x), cy = Number(item.y);
  schemDrag = { mode: 'resize', id: item.id, cx: cx, cy: cy,
    s0: typeof item.scale === 'number' && isFinite(item.scale) ? item.scale : 1,
    r0: Math.hypot(point.x - cx, point.y - cy) || 1, changed: false };
  capturePointer(stage, event);
}

function capturePointer(stage, event) {
  event.preventDefault();
  if (stage.setPointerCapture) stage.setPointerCapture(event.pointerId);
}

function selectSchemItem(id) {
  state.schemSel = id;
  repaintSchemItems([]);
  renderInspector();
}

function onSchemPointerMove(event) {
  var drag = schemDrag;
  if (!drag) return;
  var stage = event.currentTarget;
  if (drag.mode === 'pan') {
    stage.scrollLeft = drag.left - (event.clientX - drag.x0);
    stage.scrollTop = drag.top - (event.clientY - drag.y0);
    return;
  }
  var item = schemItemById(currentRecord('schematic'), drag.id);
  var point = schemPoint(event.clientX, event.clientY);
  if (!item || !point) return;
  if (drag.mode === 'resize') {
    var scale = schemResizeScale(drag.s0, drag.r0, Math.hypot(point.x - drag.cx, point.y - drag.cy));
    if (scale === item.scale) return;
    if (!drag.changed) snapSchem();
    drag.changed = true;
    item.scale = scale;
    repaintSchemItems([item.id]);
    return;
  }
  // A press without travel is a click: it selects and changes nothing.
  if (!drag.moved) {
    if (event.clientX === drag.x0 && event.clientY === drag.y0) return;
    snapSchem();
    drag.moved = true;
    // A dragged link arrow is let go of its ends and keeps the place it is
    // dragged to.
    if (item.link) {
      delete item.link;
      delete item.len;
    }
  }
  item.x = schemDragCoordinate(point.x + drag.dx);
  item.y = schemDragCoordinate(point.y + drag.dy);
  repaintSchemItems([item.id]);
}

function onSchemPointerEnd(event) {
  var drag = schemDrag;
  if (!drag) return;
  schemDrag = null;
  var stage = event.currentTarget;
  stage.classList.remove('is-panning');
  if (stage.releasePointerCapture && stage.hasPointerCapture && stage.hasPointerCapture(event.pointerId)) {
    stage.releasePointerCapture(event.pointerId);
  }
  if ((drag.mode === 'move' && drag.moved) || (drag.mode === 'resize' && drag.changed)) {
    renderInspector();
    scheduleSave();
  }
}
