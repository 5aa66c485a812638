// The arithmetic of one crop: from a selection on the shown picture to the
// rectangle of the photograph it covers and the size of the stored strip.

var CROP_RULES = { minWidth: 8, minHeight: 6, maxStripWidth: 1200 };

// `selection` {x, y, w, h} in shown pixels; the picture's natural size and
// its shown size. Returns {sx, sy, sw, sh, dw, dh} (source rectangle in the
// photograph's pixels, strip size), or null for a selection too small to
// crop. The parts of a selection beyond the picture's edge are left out.
function cropGeometry(selection, naturalWidth, naturalHeight, shownWidth, shownHeight) {
  if (!selection || !(shownWidth > 0) || !(shownHeight > 0) || !(naturalWidth > 0) || !(naturalHeight > 0)) return null;
  var x = clampTo(selection.x, 0, shownWidth);
  var y = clampTo(selection.y, 0, shownHeight);
  var w = clampTo(selection.x + selection.w, 0, shownWidth) - x;
  var h = clampTo(selection.y + selection.h, 0, shownHeight) - y;
  if (!(w >= CROP_RULES.minWidth) || !(h >= CROP_RULES.minHeight)) return null;
  // One scale for both axes: the picture is shown with its proportions.
  var s = naturalWidth / shownWidth;
  var sx = Math.round(x * s);
  var sy = Math.round(y * s);
  var sw = Math.min(Math.round(w * s), naturalWidth - sx);
  var sh = Math.min(Math.round(h * s), naturalHeight - sy);
  if (sw < 1 || sh < 1) return null;
  var dw = Math.min(sw, CROP_RULES.maxStripWidth);
  var dh = Math.max(1, Math.round(sh * dw / sw));
  return { sx: sx, sy: sy, sw: sw, sh: sh, dw: dw, dh: dh };
}

function clampTo(v, lo, hi) {
  return Math.max(lo, Math.min(hi, v));
}

// The selection spanned by two corners, each already kept on the picture.
function selectionBetween(a, b) {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(a.x - b.x), h: Math.abs(a.y - b.y) };
}
