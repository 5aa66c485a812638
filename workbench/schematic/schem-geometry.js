// The arithmetic of schematic editing, free of the page and the engine: zoom
// steps and limits, what part of the canvas is seen, how a drag, a resize and a
// nudge move an item, and how typed canvas sizes and chart values are read.

var SCHEM_ZOOM = { min: 0.5, max: 4, step: 0.25, wheel: 1.1 };
var SCHEM_SCALE = { min: 0.2, max: 8 };
var SCHEM_CANVAS = { min: 320, max: 3000 };
// Room the stage keeps free around a canvas shown at 100%.
var SCHEM_STAGE_MARGIN = 46;
var SCHEM_MIN_BASE = 140;

function clampNumber(v, lo, hi) {
  return Math.min(hi, Math.max(lo, v));
}

// Rounded to `decimals`, halves upwards.
function roundHalfUp(v, decimals) {
  var f = Math.pow(10, decimals || 0);
  return Math.round(v * f) / f;
}

function clampSchemZoom(z) {
  if (typeof z !== 'number' || !isFinite(z)) return 1;
  return clampNumber(roundHalfUp(z, 2), SCHEM_ZOOM.min, SCHEM_ZOOM.max);
}

// One press of "−" (direction −1) or "+" (direction 1).
function schemZoomStep(z, direction) {
  return clampSchemZoom(z + direction * SCHEM_ZOOM.step);
}

// One wheel notch: up zooms in, down zooms out.
function schemWheelZoom(z, deltaY) {
  if (deltaY < 0) return clampSchemZoom(z * SCHEM_ZOOM.wheel);
  if (deltaY > 0) return clampSchemZoom(z / SCHEM_ZOOM.wheel);
  return clampSchemZoom(z);
}

// The canvas's shown size in px: 100% fits the stage (never wider than the
// canvas itself); other zooms may overflow the stage, which then scrolls.
function schemDisplaySize(canvasWidth, canvasHeight, stageInnerWidth, zoom) {
  var base = Math.min(canvasWidth, Math.max(SCHEM_MIN_BASE, stageInnerWidth - SCHEM_STAGE_MARGIN));
  var width = Math.round(base * zoom);
  if (zoom === 1) width = Math.min(width, Math.max(1, Math.floor(stageInnerWidth)));
  return { width: width, height: Math.round(width * canvasHeight / canvasWidth) };
}

// The part of the canvas a stage shows, in canvas px: the stage's client
// area (inside its border, without its scroll bars) measured against where
// the drawn canvas lies on screen. Null when the canvas has no size.
function schemVisibleRect(view, canvasBox, width, height) {
  if (!view || !canvasBox || !(canvasBox.width > 0) || !(canvasBox.height > 0) || !(width > 0) || !(height > 0)) {
    return null;
  }
  var kx = width / canvasBox.width, ky = height / canvasBox.height;
  var rect = {
    left: Math.max(0, (view.left - canvasBox.left) * kx),
    top: Math.max(0, (view.top - canvasBox.top) * ky),
    right: Math.min(width, (view.right - canvasBox.left) * kx),
    bottom: Math.min(height, (view.bottom - canvasBox.top) * ky)
  };
  return rect.right > rect.left && rect.bottom > rect.top ? rect : null;
}

// The arrow keys move by 1 px, or 10 px with Shift; other keys by nothing.
var SCHEM_NUDGES = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

function schemNudge(key, shift) {
  var step = SCHEM_NUDGES[key];
  if (!step) return null;
  var by = shift ? 10 : 1;
  return { dx: step[0] * by, dy: step[1] * by };
}

// A dragged position is held to halves of a pixel.
function schemDragCoordinate(v) {
  return Math.round(v * 2) / 2;
}

// The scale a corner handle gives: the start scale times the ratio of the
// pointer's distance from the centre now to its distance at the press.
function schemResizeScale(startScale, startDistance, distance) {
  var r0 = startDistance > 0 ? startDistance : 1;
  return clampNumber(roundHalfUp(startScale * distance / r0, 2), SCHEM_SCALE.min, SCHEM_SCALE.max);
}

// A typed canvas width or height: clamped to the canvas limits; a text that
// is no number, or 0, keeps the previous size.
function schemCanvasSize(text, previous) {
  var t = String(text == null ? '' : text).trim();
  var n = t === '' ? 0 : Number(t);
  if (!isFinite(n) || n === 0) return previous;
  return clampNumber(n, SCHEM_CANVAS.min, SCHEM_CANVAS.max);
}

// The values of a mini chart typed as text: separated by spaces, line
// breaks, commas, semicolons (also the full-width ones); pieces that are no
// finite number are left out.
function schemChartValues(text) {
  return String(text == null ? '' : text).split(/[\s,，;；]+/).filter(function (piece) {
    return piece !== '' && isFinite(Number(piece));
  }).map(Number);
}
