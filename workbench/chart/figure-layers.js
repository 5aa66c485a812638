// Large charts on screen. A figure with thousands of points would put one
// SVG element per point into the page, and the browser then spends seconds
// on parsing, style and paint. Such a figure is shown as a stack of layers
// instead: the figure's own SVG cut around its runs of point marks, and the
// points of each run painted on a canvas in between, in the same order, so
// the stack looks like the SVG it was cut from. Exports keep reading the
// figure's SVG itself.

// Below this many points the SVG goes into the page as it is.
var POINT_LAYER_MIN = 2000;

// A point mark as the chart engine writes it (one run of them per series
// or group): <circle cx="…" cy="…" r="…" fill="#rrggbb" opacity="…"/>.
var POINT_OPEN = '<circle cx="';
var POINT_STYLE = /^" r="([0-9.]+)" fill="(#[0-9a-fA-F]{6})" opacity="([0-9.]+)"\/>$/;

// The runs of point marks in an SVG text: each { start, end } (its span in
// the text), r, fill, opacity and the centres xs, ys. Consecutive marks of
// one style make one run; anything else between them starts a new one. The
// marks are read without cutting the text into pieces, and with nothing but
// local variables in the loop: a chart of 100 000 points reads in tens of
// milliseconds.
function pointRuns(svg) {
  var runs = [];
  var run = null;
  var pos = 0;
  // A plain decimal (as the engine writes coordinates) at pos; pos moves past it.
  function decimal() {
    var c = svg.charCodeAt(pos);
    var negative = c === 45;
    if (negative) c = svg.charCodeAt(++pos);
    var start = pos;
    var value = 0;
    while (c >= 48 && c <= 57) { value = value * 10 + (c - 48); c = svg.charCodeAt(++pos); }
    if (c === 46) {
      var scale = 1;
      c = svg.charCodeAt(++pos);
      while (c >= 48 && c <= 57) { value = value * 10 + (c - 48); scale *= 10; c = svg.charCodeAt(++pos); }
      value /= scale;
    }
    if (pos === start) return NaN;
    return negative ? -value : value;
  }
  var at = svg.indexOf(POINT_OPEN);
  while (at >= 0) {
    pos = at + POINT_OPEN.length;
    var cx = decimal();
    var cy = NaN;
    if (svg.startsWith('" cy="', pos)) {
      pos += 6;
      cy = decimal();
    }
    var end;
    if (cx === cx && cy === cy && run !== null && run.end === at && svg.startsWith(run.style, pos)) {
      end = pos + run.style.length;
      run.xs.push(cx);
      run.ys.push(cy);
      run.end = end;
    } else {
      var close = svg.indexOf('/>', pos);
      if (close < 0) break;
      end = close + 2;
      var style = svg.slice(pos, end);
      var parts = cx === cx && cy === cy ? POINT_STYLE.exec(style) : null;
      run = parts ? { start: at, end: end, style: style, r: +parts[1], fill: parts[2], opacity: +parts[3], xs: [cx], ys: [cy] } : null;
      if (run) runs.push(run);
    }
    at = svg.indexOf(POINT_OPEN, end);
  }
  return runs;
}

// A figure with more point runs between other marks than this (a thousand
// groups, each with its mean and error bar) is shown as four layers: its SVG
// before the first run, every other mark between the runs, all points, and
// its SVG after the last run. Each group's own marks
// stay under its points, as the figure draws them; only marks of different
// groups may cross in another order, on screen alone. One canvas per run
// would hold a whole picture's pixels a thousand times over.
var POINT_CANVAS_MAX = 6;

// The layers of a figure's SVG: { width, height, layers } where each layer is
// { svg: text } or { runs: [...] }, bottom first; null when the figure has
// too few points to be worth it (or an SVG this cannot cut).
function figureLayers(svg, minPoints) {
  var runs = pointRuns(svg);
  var count = 0;
  runs.forEach(function (run) { count += run.xs.length; });
  if (count < (minPoints == null ? POINT_LAYER_MIN : minPoints)) return null;
  var rootEnd = svg.indexOf('>') + 1;
  var root = svg.slice(0, rootEnd);
  var size = /^<svg[^>]* width="([0-9.]+)" height="([0-9.]+)"/.exec(root);
  if (!size || svg.slice(-6) !== '</svg>') return null;
  var layers = [];
  var between = [];
  var from = 0;
  runs.forEach(function (run) {
    var piece = svg.slice(from, run.start);
    var last = layers[layers.length - 1];
    if (from === 0) layers.push({ svg: piece + '</svg>' });
    else if (/\S/.test(piece)) {
      layers.push({ svg: root + piece + '</svg>' });
      between.push(piece);
    } else if (last && last.runs) { last.runs.push(run); from = run.end; return; }
    layers.push({ runs: [run] });
    from = run.end;
  });
  var rest = svg.slice(from, svg.length - 6);
  var canvases = layers.filter(function (layer) { return layer.runs; }).length;
  if (canvases > POINT_CANVAS_MAX) {
    layers = [layers[0]];
    if (between.length) layers.push({ svg: root + between.join('') + '</svg>' });
    layers.push({ runs: runs });
  }
  if (/\S/.test(rest)) layers.push({ svg: root + rest + '</svg>' });
  return { width: +size[1], height: +size[2], layers: layers };
}

function figureLayersHtml(cut) {
  return '<div class="figure-stack">' + cut.layers.map(function (layer, index) {
    if (layer.svg) return index === 0 ? layer.svg : layer.svg.replace('<svg', '<svg class="figure-layer"');
    return '<canvas class="figure-layer" data-layer="' + index + '"></canvas>';
  }).join('') + '</div>';
}

// Paints one canvas layer at the stack's shown size in device pixels.
function paintPointLayer(canvas, cut, layer) {
  var shown = canvas.parentNode.getBoundingClientRect().width || cut.width;
  var scale = (shown / cut.width) * (window.devicePixelRatio || 1);
  var width = Math.max(1, Math.round(cut.width * scale));
  var height = Math.max(1, Math.round(cut.height * scale));
  var context = canvas.getContext('2d');
  // A canvas kept from the last drawing is cleared rather than resized:
  // giving it a new backing store costs more than painting the points.
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  } else {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, width, height);
  }
  var points = 0;
  layer.runs.forEach(function (run) { points += run.xs.length; });
  if (points >= POINT_MASK_MIN) {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.putImageData(pointPixels(layer.runs, width, height, width / cut.width, height / cut.height), 0, 0);
    return;
  }
  context.setTransform(width / cut.width, 0, 0, height / cut.height, 0, 0);
  var full = 2 * Math.PI;
  layer.runs.forEach(function (run) {
    context.fillStyle = run.fill;
    context.globalAlpha = run.opacity;
    var xs = run.xs, ys = run.ys, r = run.r;
    for (var k = 0; k < xs.length; k++) {
      context.beginPath();
      context.arc(xs[k], ys[k], r, 0, full);
      context.fill();
    }
  });
}

// From this many points on a canvas, blending them by hand (below) is
// quicker than filling a path per point; under it, the picture-sized
// buffers the blending needs cost more than the points themselves.
var POINT_MASK_MIN = 20000;

// Points are blended into the pixels by hand rather than filled one path
// at a time, which costs the canvas a microsecond or more per point: each
// circle's share of every pixel it touches is worked out once per radius
// and per sixteenth of a pixel of its centre, and a point then blends that
// mask in its colour and opacity over what lies under it, as a filled
// circle does.
var POINT_PHASES = 16;
var POINT_SAMPLES = 16;
// Masks by radius, kept across paintings (a figure has one or two radii).
var pointMaskCache = {};

// The coverage masks of a circle of `radius` device pixels: masks[phase y
// * POINT_PHASES + phase x] is a square of (2 half + 1)² shares, its middle
// pixel the one holding the centre.
function pointMasks(radius) {
  var half = Math.ceil(radius) + 1;
  var side = 2 * half + 1;
  var masks = new Array(POINT_PHASES * POINT_PHASES);
  var r2 = radius * radius;
  var n = POINT_SAMPLES;
  for (var py = 0; py < POINT_PHASES; py++) {
    for (var px = 0; px < POINT_PHASES; px++) {
      var mask = new Float32Array(side * side);
      var cx = half + px / POINT_PHASES;
      var cy = half + py / POINT_PHASES;
      for (var v = 0; v < side; v++) {
        for (var u = 0; u < side; u++) {
          var inside = 0;
          for (var t = 0; t < n; t++) {
            var dy = v + (t + 0.5) / n - cy;
            for (var s = 0; s < n; s++) {
              var dx = u + (s + 0.5) / n - cx;
              if (dx * dx + dy * dy <= r2) inside++;
            }
          }
          mask[v * side + u] = inside / (n * n);
        }
      }
      masks[py * POINT_PHASES + px] = mask;
    }
  }
  return { half: half, side: side, masks: masks };
}

// The runs' points as the pixels of a width × height picture whose scale
// from figure units is sx, sy.
function pointPixels(runs, width, height, sx, sy) {
  var size = width * height;
  var cr = new Float32Array(size), cg = new Float32Array(size), cb = new Float32Array(size), ca = new Float32Array(size);
  runs.forEach(function (run) {
    var radius = run.r * Math.sqrt(sx * sy);
    var key = radius.toFixed(4);
    if (!pointMaskCache[key] && Object.keys(pointMaskCache).length >= 8) pointMaskCache = {};
    var shape = pointMaskCache[key] || (pointMaskCache[key] = pointMasks(radius));
    var half = shape.half, side = shape.side, masks = shape.masks;
    var hex = parseInt(run.fill.slice(1), 16);
    var red = (hex >> 16 & 255) / 255, green = (hex >> 8 & 255) / 255, blue = (hex & 255) / 255;
    var opacity = run.opacity;
    var xs = run.xs, ys = run.ys;
    for (var k = 0; k < xs.length; k++) {
      var x = xs[k] * sx, y = ys[k] * sy;
      var ix = Math.floor(x), iy = Math.floor(y);
      var fx = Math.round((x - ix) * POINT_PHASES), fy = Math.round((y - iy) * POINT_PHASES);
      if (fx === POINT_PHASES) { fx = 0; ix++; }
      if (fy === POINT_PHASES) { fy = 0; iy++; }
      var mask = masks[fy * POINT_PHASES + fx];
      var left = ix - half, top = iy - half;
      var u0 = left < 0 ? -left : 0, v0 = top < 0 ? -top : 0;
      var u1 = Math.min(side, width - left), v1 = Math.min(side, height - top);
      for (var v = v0; v < v1; v++) {
        var row = (top + v) * width + left;
        var at = v * side;
        for (var u = u0; u < u1; u++) {
          var share = mask[at + u];
          if (share === 0) continue;
          var a = opacity * share;
          var keep = 1 - a;
          var i = row + u;
          cr[i] = cr[i] * keep + a * red;
          cg[i] = cg[i] * keep + a * green;
          cb[i] = cb[i] * keep + a * blue;
          ca[i] = ca[i] * keep + a;
        }
      }
    }
  });
  var image = new ImageData(width, height);
  var data = image.data;
  for (var p = 0, q = 0; p < size; p++, q += 4) {
    var alpha = ca[p];
    if (alpha <= 0) continue;
    data[q] = cr[p] / alpha * 255;
    data[q + 1] = cg[p] / alpha * 255;
    data[q + 2] = cb[p] / alpha * 255;
    data[q + 3] = alpha * 255;
  }
  return image;
}

function paintPointLayers(stack, cut) {
  var canvases = stack.querySelectorAll('canvas[data-layer]');
  for (var i = 0; i < canvases.length; i++) paintPointLayer(canvases[i], cut, cut.layers[+canvases[i].getAttribute('data-layer')]);
}

// The canvases of the stack now shown, to be reused by the next one.
function shownPointCanvases(root) {
  var stack = root && root.querySelector('.figure-stack');
  return stack ? Array.prototype.slice.call(stack.querySelectorAll('canvas[data-layer]')) : [];
}

// Puts the kept canvases in place of the new stack's own, layer for layer.
function reusePointCanvases(stack, kept) {
  var canvases = stack.querySelectorAll('canvas[data-layer]');
  for (var i = 0; i < canvases.length && i < kept.length; i++) {
    kept[i].setAttribute('data-layer', canvases[i].getAttribute('data-layer'));
    canvases[i].replaceWith(kept[i]);
  }
}

// The layers to show a figure as on this page, or null to show its SVG.
function figureLayersOnScreen(svg) {
  if (typeof document === 'undefined' || typeof HTMLCanvasElement === 'undefined') return null;
  return figureLayers(svg);
}

// The stack on screen: its canvases follow later changes of its shown size.
var shownStack = { observer: null, width: 0 };

function forgetShownFigure() {
  if (shownStack.observer) shownStack.observer.disconnect();
  shownStack.observer = null;
}

function showFigureLayers(stack, cut, kept) {
  forgetShownFigure();
  if (!stack) return;
  if (kept && kept.length) reusePointCanvases(stack, kept);
  paintPointLayers(stack, cut);
  shownStack.width = stack.getBoundingClientRect().width;
  if (typeof ResizeObserver !== 'function') return;
  var observer = new ResizeObserver(function () {
    var width = stack.getBoundingClientRect().width;
    if (!width || width === shownStack.width) return;
    shownStack.width = width;
    paintPointLayers(stack, cut);
  });
  observer.observe(stack);
  shownStack.observer = observer;
}
