// The canvas zoom: a factor kept across schematics, applied as the shown
// size of the drawn canvas; 100% fits the canvas to the stage.

function setSchemZoom(z) {
  state.schemZoom = clampSchemZoom(z);
  applySchemZoom();
}

// The stage's width inside its padding. Reading it right after the canvas
// was replaced would lay the whole page out at once, so a resize observer
// keeps it: measured here only before the first report, or while the
// stage is hidden (width 0).
var schemStageWidth = { known: 0, observer: null };

function schemStageInnerWidth(stage) {
  if (schemStageWidth.known > 0) return schemStageWidth.known;
  watchSchemStageWidth(stage);
  return measuredSchemStageWidth(stage);
}

function measuredSchemStageWidth(stage) {
  var style = window.getComputedStyle(stage);
  return stage.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
}

// The observer reports after layout, when measuring costs nothing more.
function watchSchemStageWidth(stage) {
  if (schemStageWidth.observer || typeof ResizeObserver !== 'function') return;
  schemStageWidth.observer = new ResizeObserver(function () {
    var width = measuredSchemStageWidth(stage);
    if (width === schemStageWidth.known) return;
    schemStageWidth.known = width;
    if (width > 0 && state.view === 'schematic') applySchemZoom();
  });
  schemStageWidth.observer.observe(stage);
}

function applySchemZoom() {
  var zoom = clampSchemZoom(state.schemZoom);
  var label = byId('schemZoomLabel');
  if (label) label.textContent = Math.round(zoom * 100) + '%';
  var stage = byId('schemScroll');
  var svg = schemCanvasElement();
  if (!stage || !svg) return;
  var width = Number(svg.getAttribute('width'));
  var height = Number(svg.getAttribute('height'));
  if (!(width > 0) || !(height > 0)) return;
  var size = schemDisplaySize(width, height, schemStageInnerWidth(stage), zoom);
  svg.style.width = size.width + 'px';
  svg.style.height = size.height + 'px';
}

// The wheel over the stage zooms; with Shift held it scrolls as usual.
function onSchemWheel(event) {
  if (state.view !== 'schematic' || event.shiftKey) return;
  event.preventDefault();
  setSchemZoom(schemWheelZoom(state.schemZoom, event.deltaY));
}
