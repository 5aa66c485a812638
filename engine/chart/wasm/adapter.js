// QuarnChart: the chart renderer as the page sees it, over whichever build of
// the engine createQuarnModule_chart() hands it (engine/cmake/wasm.cmake). The
// engine does all drawing and statistics; this file only moves records in and
// out: settings as a small record, cells as doubles copied into the module's
// heap (NaN = empty cell).
var QuarnChart = (function () {
  'use strict';
  var engine = createQuarnModule_chart();

  function text(v) { return v === null || v === undefined ? '' : String(v); }
  // A cell or a curve's x is a value only as a number; anything else is empty (NaN).
  function cell(v) { return typeof v === 'number' ? v : NaN; }
  function key(v) { return typeof v === 'string' ? v : ''; }
  function finiteOrNull(v) { return typeof v === 'number' && isFinite(v) ? v : null; }

  function settingsOf(graph) {
    var g = graph || {};
    var marks = Array.isArray(g.signif) ? g.signif : [];
    return {
      type: key(g.type),
      theme: key(g.theme),
      title: text(g.title),
      xTitle: text(g.xTitle),
      yTitle: text(g.yTitle),
      errorBars: key(g.errorBars),
      showError: g.showError !== false,
      showLegend: g.showLegend !== false,
      showPoints: typeof g.showPoints === 'boolean' ? g.showPoints : null,
      jitter: finiteOrNull(g.jitter),
      showGrid: !!g.showGrid,
      width: finiteOrNull(g.width) || 0,
      height: finiteOrNull(g.height) || 0,
      barStyle: key(g.barStyle),
      // The inspector stores the option's text ("-30"); anything unreadable is 0.
      xLabelRotate: Number(g.xLabelRotate),
      signifStyle: key(g.signifStyle),
      signif: marks.map(function (m) {
        m = m || {};
        return { a: Number(m.a), b: Number(m.b), label: text(m.label) };
      }),
      connect: !!g.connect,
      fit: key(g.fit),
      logX: !!g.logX,
      yMin: finiteOrNull(g.yMin),
      yMax: finiteOrNull(g.yMax)
    };
  }

  // Copies every column's cells into one heap block; returns the block's
  // address (to free) and the table record that points into it.
  function tableIn(table) {
    if (table === null || table === undefined) return { address: 0, record: null };
    var columns = Array.isArray(table.columns) ? table.columns : [];
    var total = 0;
    var lengths = columns.map(function (c) {
      var values = c && c.values;
      var n = values && typeof values.length === 'number' ? values.length : 0;
      total += n;
      return n;
    });
    var address = engine._malloc(Math.max(1, total) * 8);
    if (!address) throw new RangeError('QuarnChart: out of memory for ' + total + ' cells');
    var heap = engine.HEAPF64;  // read after _malloc: the memory may have grown
    var base = address / 8;
    var offset = 0;
    var records = columns.map(function (c, i) {
      var values = c && c.values;
      var n = lengths[i];
      var at = base + offset;
      if (values instanceof Float64Array) {
        heap.set(values, at);
      } else {
        for (var k = 0; k < n; k++) {
          heap[at + k] = cell(values[k]);
        }
      }
      var record = { name: text(c && c.name), isX: !!(c && c.isX), offset: offset, length: n };
      offset += n;
      return record;
    });
    return {
      address: address,
      record: { xy: table.type === 'xy', yLabel: text(table.yLabel), columns: records }
    };
  }

  function withTable(table, use) {
    var input = tableIn(table);
    try {
      return use(input.record, input.address);
    } finally {
      engine._free(input.address);
    }
  }

  var utf8 = new TextDecoder('utf-8');

  // The chart's UTF-8 bytes as a string: ASCII stretches and the few spans of
  // wide characters decoded apart (see wideSpans in the bindings). Joined with
  // +, which links the pieces instead of copying millions of characters again.
  function decodeSvg(address, length, spans) {
    var bytes = new Uint8Array(engine.HEAPF64.buffer, address, length);
    var text = '';
    var at = 0;
    for (var i = 0; i < spans.length; i += 2) {
      if (spans[i] > at) text += utf8.decode(bytes.subarray(at, spans[i]));
      text += utf8.decode(bytes.subarray(spans[i], spans[i + 1]));
      at = spans[i + 1];
    }
    if (at < length) text += utf8.decode(bytes.subarray(at, length));
    return text;
  }

  function toArray(typed) {
    var out = new Array(typed.length);
    for (var i = 0; i < typed.length; i++) out[i] = typed[i];
    return out;
  }

  function seriesOut(extraction) {
    var list = [];
    for (var i = 0; i < extraction.series.length; i++) {
      var s = extraction.series[i];
      if (extraction.xy) {
        var xy = s.points;
        var points = new Array(xy.length / 2);
        for (var k = 0; k < points.length; k++) points[k] = { x: xy[2 * k], y: xy[2 * k + 1] };
        list.push({ name: s.name, points: points });
      } else {
        var st = s.stats;
        list.push({
          name: s.name,
          values: toArray(s.values),
          stats: st ? {
            n: st[0], mean: st[1], sd: st[2], sem: st[3], median: st[4],
            q1: st[5], q3: st[6], min: st[7], max: st[8]
          } : null
        });
      }
    }
    return list;
  }

  // Curve functions for the fit records, evaluated by the engine.
  var curves = {
    fourpl: function (bottom, top, logEC50, hill) {
      return function (x) { return engine.fourPLCurve(bottom, top, logEC50, hill, cell(x)); };
    },
    exp: function (plateau, span, k) {
      return function (x) { return engine.expDecayCurve(plateau, span, k, cell(x)); };
    }
  };

  function render(graph, table) {
    var settings = settingsOf(graph);
    var out = withTable(table, function (record, address) {
      return engine.chartRender(settings, record, address, decodeSvg, curves);
    });
    if (out.error !== undefined) throw new Error(out.error);
    return {
      svg: out.svg,
      width: out.width,
      height: out.height,
      series: seriesOut(out.extraction),
      fit: out.fit,
      fitType: out.fitType,
      categorical: out.categorical
    };
  }

  function extract(table) {
    var e = withTable(table, function (record, address) {
      return engine.chartExtract(record, address);
    });
    var result = { series: seriesOut(e) };
    if (e.xy) result.xName = e.xName;
    return result;
  }

  var themes = {};
  engine.chartThemes().forEach(function (t) {
    themes[t.key] = { label: t.label, palette: t.palette, ink: t.ink, sub: t.sub, grid: t.grid, axis: t.axis };
  });

  return { render: render, themes: themes, extract: extract };
})();

if (typeof module === 'object' && module.exports) module.exports = { QuarnChart: QuarnChart };
