// QuarnBlot: the blot renderer as the page sees it, over its engine
// (common/wasm/boundary.js). The engine draws; this file only hands it a
// well-formed record: every field present with its type, whatever the
// project file held.
var QuarnBlot = (function (engine) {
  'use strict';
  var call = engine.call;

  // More entries than any figure has; a longer list (only a damaged or
  // hostile record has one) is refused rather than walked for minutes.
  var MAX_ENTRIES = 100000;

  function text(v) { return v === null || v === undefined ? '' : String(v); }
  // A size that is no finite number is absent (the engine's default).
  function size(v) { return typeof v === 'number' && isFinite(v) ? v : 0; }
  function band(v) { return typeof v === 'number' ? v : NaN; }
  function recordOf(v) { return v !== null && typeof v === 'object' ? v : {}; }

  // A list's entries, each through `read`; anything but a list is empty.
  function listOf(list, read, what) {
    if (!Array.isArray(list)) return [];
    if (list.length > MAX_ENTRIES) throw new RangeError('QuarnBlot: too many ' + what + ' (' + list.length + ')');
    var out = new Array(list.length);
    for (var i = 0; i < list.length; i++) out[i] = read(list[i]);
    return out;
  }

  function rowOf(value) {
    var r = recordOf(value);
    return {
      antibody: text(r.antibody),
      height: size(r.height),
      image: typeof r.image === 'string' ? r.image : '',
      bands: listOf(r.bands, band, 'bands'),
      border: r.border !== false,
      aspect: size(r.aspect)
    };
  }

  function figureOf(blot) {
    var b = recordOf(blot);
    var meta = recordOf(b.meta);
    return {
      width: size(b.width),
      labelW: size(b.labelW),
      meta: { time: text(meta.time), cellLine: text(meta.cellLine), leftTop: text(meta.leftTop) },
      lanes: listOf(b.lanes, text, 'lanes'),
      rows: listOf(b.rows, rowOf, 'rows')
    };
  }

  // The figure as SVG text with its size; an absent record draws the empty figure.
  function render(blot) {
    var out = call('blotRender', figureOf(blot));
    return { svg: out.svg, width: out.width, height: out.height };
  }

  // A new figure with every default, its id made from the current time.
  function newBlot(name) {
    return call('blotNew', text(name), Date.now());
  }

  // Lane names as typed: split at "," and "，", trimmed, empty ones dropped.
  function splitLanes(value) {
    return call('blotSplitLanes', text(value));
  }

  // Pixels of a strip larger than any crop (the cropper keeps 1200 px in
  // width) by far; more is refused before the engine is asked for the memory.
  var MAX_PIXELS = 1 << 26;

  function whole(v) { return typeof v === 'number' && v >= 1 && v <= MAX_PIXELS && Math.floor(v) === v; }

  // Band densitometry of a strip: `pixels` RGBA bytes row by row (a canvas's
  // ImageData.data or any Uint8Array) of width × height pixels, measured in
  // `lanes` equal slots. One record per lane, left to right: density,
  // background, peak, top, bottom, saturated, inverted.
  function densitometry(pixels, width, height, lanes) {
    engine.module();   // before the arguments: an engine not ready says so first
    if (!(pixels instanceof Uint8Array || pixels instanceof Uint8ClampedArray)) {
      throw new TypeError('QuarnBlot: densitometry needs RGBA bytes (Uint8Array or Uint8ClampedArray)');
    }
    if (!whole(width) || !whole(height) || width * height > MAX_PIXELS) {
      throw new RangeError('QuarnBlot: a strip of ' + width + ' × ' + height + ' pixels cannot be measured');
    }
    if (pixels.length !== width * height * 4) {
      throw new RangeError('QuarnBlot: ' + pixels.length + ' bytes are no ' + width + ' × ' + height + ' RGBA picture');
    }
    if (!whole(lanes)) throw new RangeError('QuarnBlot: no lane count (' + lanes + ')');
    return engine.withBytes(pixels, function (address) {
      return call('blotDensitometry', address, width, height, lanes);
    });
  }

  // The smallest strip densitometry measures: columns per lane and rows.
  function densitometryLimits() {
    return { lanePixels: call('blotMinLanePixels'), stripRows: call('blotMinStripRows') };
  }

  function measurable(width, height, lanes) {
    var least = densitometryLimits();
    return lanes >= 1 && Math.floor(width / lanes) >= least.lanePixels && height >= least.stripRows;
  }

  return engine.expose({
    newBlot: newBlot, render: render, splitLanes: splitLanes,
    densitometry: densitometry, densitometryLimits: densitometryLimits, measurable: measurable
  });
})(quarnEngine('QuarnBlot', createQuarnModule_blot));

if (typeof module === 'object' && module.exports) module.exports = { QuarnBlot: QuarnBlot };
