// The canvas zoom: a factor kept across schematics, applied as the shown
// size of the drawn canvas; 100% fits the canvas to the stage.

function setSchemZoom(z) {
  state.schemZoom = clampSchemZoom(z);
  applySchemZoom();
}

// The stage's width inside its padding.
function schemStageInnerWidth(stage) {
  var style = window.getComputedStyle(stage);
  return stage.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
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
