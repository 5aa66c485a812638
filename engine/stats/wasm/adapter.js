// QuarnStats: the workbench's statistics library over its engine
// (common/wasm/boundary.js). Columns cross into the module as blocks of
// doubles copied into its heap (NaN marks an empty cell), never as text.
var QuarnStats = (function (engine) {
  'use strict';
  var call = engine.call, cell = engine.cell, cellsOf = engine.cellsOf, withColumns = engine.withColumns;

  function ofColumn(name) {
    return function (a) {
      return withColumns([cellsOf(a)], function (pa, na) { return call(name, pa, na); });
    };
  }

  function ofTwoColumns(name) {
    return function (a, b) {
      return withColumns([cellsOf(a), cellsOf(b)], function (pa, na, pb, nb) { return call(name, pa, na, pb, nb); });
    };
  }

  // Number arguments: anything but a finite number reaches the engine as NaN.
  function ofNumbers(name, count) {
    return function () {
      var args = [name];
      for (var i = 0; i < count; i++) args.push(cell(arguments[i]));
      return call.apply(null, args);
    };
  }

  // A fitted curve calls the engine directly: it exists only once the engine
  // has answered, and evaluating it cannot fail.
  function fourPLCurve(bottom, top, logEC50, hill) {
    return function (x) { return engine.module().fourPLCurve(bottom, top, logEC50, hill, cell(x)); };
  }

  function expDecayCurve(plateau, span, k) {
    return function (x) { return engine.module().expDecayCurve(plateau, span, k, cell(x)); };
  }

  function ofFit(name, curveOf) {
    return function (x, y) {
      return withColumns([cellsOf(x), cellsOf(y)], function (px, nx, py, ny) {
        return call(name, px, nx, py, ny, curveOf);
      });
    };
  }

  // Groups as anova1 takes them: each {name, values}; anything else is a
  // group without a name or values.
  function ofGroups(name, extra) {
    return function (groups) {
      var list = Array.isArray(groups) ? groups : [];
      var tail = extra ? extra.apply(null, arguments) : [];
      var columns = [], names = [], counts = new Float64Array(list.length);
      for (var g = 0; g < list.length; g++) {
        var group = list[g] || {};
        columns.push(cellsOf(group.values));
        names.push(group.name == null ? '' : String(group.name));
        counts[g] = columns[g].length;
      }
      columns.push(counts);
      // The groups' cells lie one after another from the first address on.
      return withColumns(columns, function () {
        var args = [name, arguments[0], arguments[arguments.length - 2], list.length, names];
        return call.apply(null, args.concat(tail));
      });
    };
  }

  var POSTHOC_METHODS = ['bonferroni', 'tukey', 'dunnett', 'holm-sidak'];

  // A method outside the list, or a control that is no index of a group, is
  // the caller's mistake: an Error, not an error record.
  function posthocArguments(groups, method, control) {
    engine.module();   // before the engine answers, that is the error to give
    if (POSTHOC_METHODS.indexOf(method) < 0) throw new TypeError('QuarnStats: unknown post-hoc method ' + String(method));
    var c = control === undefined ? 0 : control;
    var count = Array.isArray(groups) ? groups.length : 0;
    if (!(typeof c === 'number' && Number.isInteger(c) && c >= 0 && (method !== 'dunnett' || c < count))) {
      throw new RangeError('QuarnStats: control must be the index of a group');
    }
    return [method, method === 'dunnett' ? c : 0];
  }

  // cells: a list of {a, b, values}, a and b whole numbers from 0.
  function anova2(cells) {
    engine.module();   // before the engine answers, that is the error to give
    if (!Array.isArray(cells)) throw new TypeError('QuarnStats: anova2 takes a list of cells');
    var columns = [], k = cells.length;
    var counts = new Float64Array(k), levelsA = new Float64Array(k), levelsB = new Float64Array(k);
    for (var c = 0; c < k; c++) {
      var item = cells[c];
      if (!item || typeof item !== 'object') throw new TypeError('QuarnStats: cell ' + c + ' is not a record');
      [item.a, item.b].forEach(function (level) {
        if (!(Number.isInteger(level) && level >= 0 && level <= 1e9)) {
          throw new RangeError('QuarnStats: cell ' + c + ' needs whole level indexes a and b from 0');
        }
      });
      columns.push(cellsOf(item.values));
      counts[c] = columns[c].length;
      levelsA[c] = item.a;
      levelsB[c] = item.b;
    }
    columns.push(counts, levelsA, levelsB);
    return withColumns(columns, function () {
      var n = arguments.length;
      return call('anova2', arguments[0], arguments[n - 6], arguments[n - 4], arguments[n - 2], k);
    });
  }

  // Significant digits for fmt: absent, 0 or not a number means the default.
  function digitsOf(d) {
    return typeof d === 'number' && d - d === 0 ? Math.max(0, Math.min(100, Math.trunc(d))) : 0;
  }

  return engine.expose({
    clean: function (values) {
      return Array.from(withColumns([cellsOf(values)], function (pa, na) { return call('clean', pa, na); }));
    },
    sum: ofColumn('sum'),
    mean: ofColumn('mean'),
    variance: ofColumn('variance'),
    sd: ofColumn('sd'),
    sem: ofColumn('sem'),
    median: ofColumn('median'),
    quantile: function (a, p) {
      return withColumns([cellsOf(a)], function (pa, na) { return call('quantile', pa, na, cell(p)); });
    },
    min: ofColumn('min'),
    max: ofColumn('max'),
    tCDF: ofNumbers('tCDF', 2),
    tTwoTail: ofNumbers('tTwoTail', 2),
    fCDF: ofNumbers('fCDF', 3),
    tTest: function (a, b, paired) {
      return withColumns([cellsOf(a), cellsOf(b)], function (pa, na, pb, nb) {
        return call('tTest', pa, na, pb, nb, !!paired);
      });
    },
    mannWhitney: ofTwoColumns('mannWhitney'),
    wilcoxon: ofTwoColumns('wilcoxon'),
    anova1: ofGroups('anova1'),
    pearson: ofTwoColumns('pearson'),
    spearman: ofTwoColumns('spearman'),
    linear: ofTwoColumns('linear'),
    fourPL: ofFit('fourPL', fourPLCurve),
    expDecay: ofFit('expDecay', expDecayCurve),
    fmt: function (v, digits) { return call('fmt', cell(v), digitsOf(digits)); },
    formatP: ofNumbers('formatP', 1),
    stars: ofNumbers('stars', 1),
    pText: ofNumbers('pText', 1),
    normalCDF: ofNumbers('normalCDF', 1),
    posthoc: ofGroups('posthoc', posthocArguments),
    kruskal: ofGroups('kruskal'),
    shapiroWilk: ofColumn('shapiroWilk'),
    brownForsythe: ofGroups('brownForsythe'),
    anova2: anova2
  });
})(quarnEngine('QuarnStats', createQuarnModule_stats));

// Node: require() answers { QuarnStats } (in place of the module factory).
if (typeof module === 'object' && module) {
  module.exports = { QuarnStats: QuarnStats };
}
