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
      border: r.border !== false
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

  return engine.expose({ newBlot: newBlot, render: render, splitLanes: splitLanes });
})(quarnEngine('QuarnBlot', createQuarnModule_blot));

if (typeof module === 'object' && module.exports) module.exports = { QuarnBlot: QuarnBlot };
