// QuarnChart: the chart renderer as the page sees it, over its engine
// (common/wasm/boundary.js). The engine does all drawing and statistics; this
// file only moves records in and out: settings as a small record, cells as
// doubles copied into the module's heap (NaN = empty cell).
var QuarnChart = (function (engine) {
  'use strict';
  var call = engine.call, cell = engine.cell, cellsOf = engine.cellsOf;

  function text(v) { return v === null || v === undefined ? '' : String(v); }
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
      showEquation: !!g.showEquation,
      // Only a cleared box makes a dose chart's X axis linear.
      linearX: g.logX === false,
      yMin: finiteOrNull(g.yMin),
      yMax: finiteOrNull(g.yMax)
    };
  }

  // Copies every column's cells into one heap block and calls
  // use(table record, address of the first cell); the record's columns name
  // their offset and length in cells.
  function withTable(table, use) {
    if (table === null || table === undefined) return use(null, 0);
    var columns = Array.isArray(table.columns) ? table.columns : [];
    return engine.withColumns(columns.map(function (c) { return cellsOf(c && c.values); }), function () {
      var placed = arguments, first = placed[0];
      var records = columns.map(function (c, i) {
        return {
          name: text(c && c.name),
          isX: !!(c && c.isX),
          offset: (placed[2 * i] - first) / 8,
          length: placed[2 * i + 1]
        };
      });
      return use({ xy: table.type === 'xy', yLabel: text(table.yLabel), columns: records, grouping: groupingOf(table) }, first);
    });
  }

  // A grouped table's rows and groups, read leniently: a row without a
  // title is named by its number, a group's width is a whole number from 1.
  function groupingOf(table) {
    var grouping = table.type === 'grouped' && table.grouping && typeof table.grouping === 'object' ? table.grouping : null;
    if (!grouping) return null;
    var titles = Array.isArray(grouping.rowTitles) ? grouping.rowTitles : [];
    var groups = (Array.isArray(grouping.groups) ? grouping.groups : []).filter(function (g) { return g && typeof g === 'object'; });
    var rows = 0;
    (Array.isArray(table.columns) ? table.columns : []).forEach(function (c) {
      if (c && Array.isArray(c.values)) rows = Math.max(rows, c.values.length);
    });
    var rowTitles = [];
    for (var r = 0; r < Math.min(rows, 1e6); r++) rowTitles.push(titles[r] ? text(titles[r]) : '行 ' + (r + 1));
    return {
      rowTitles: rowTitles,
      groupNames: groups.map(function (g) { return text(g.name); }),
      groupSizes: groups.map(function (g) {
        var n = Math.floor(Number(g.replicates));
        return n >= 1 ? Math.min(n, 1e6) : 1;
      })
    };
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

  // Curve functions for the fit records, evaluated by the engine (a curve
  // exists only once the engine has answered, and evaluating it cannot fail).
  var curves = {
    fourpl: function (bottom, top, logEC50, hill) {
      return function (x) { return engine.module().fourPLCurve(bottom, top, logEC50, hill, cell(x)); };
    },
    exp: function (plateau, span, k) {
      return function (x) { return engine.module().expDecayCurve(plateau, span, k, cell(x)); };
    }
  };

  function render(graph, table) {
    var settings = settingsOf(graph);
    var out = withTable(table, function (record, address) {
      return call('chartRender', settings, record, address, curves);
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
      return call('chartExtract', record, address);
    });
    var result = { series: seriesOut(e) };
    if (e.xy) result.xName = e.xName;
    return result;
  }

  // Filled in once the engine answers; the same object before and after.
  var themes = {};
  engine.onReady(function () {
    call('chartThemes').forEach(function (t) {
      themes[t.key] = { label: t.label, palette: t.palette, ink: t.ink, sub: t.sub, grid: t.grid, axis: t.axis };
    });
  });

  return engine.expose({ render: render, themes: themes, extract: extract });
})(quarnEngine('QuarnChart', createQuarnModule_chart));

if (typeof module === 'object' && module.exports) module.exports = { QuarnChart: QuarnChart };
