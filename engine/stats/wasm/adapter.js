// QuarnStats: the workbench's statistics library, over whichever build of the
// engine createQuarnModule_stats() hands it (engine/cmake/wasm.cmake). Columns
// cross into the module as blocks of doubles copied into its heap (NaN marks
// an empty cell), never as text.
var QuarnStats = (function (engine) {
  'use strict';

  // A cell is a value only when it is a finite number; text (even "5"),
  // null, undefined, NaN and ±Infinity are empty cells.
  function cell(v) {
    return typeof v === 'number' && v - v === 0 ? v : NaN;
  }

  // A sequence of cells is a list or a typed array; anything else is an empty sequence.
  function cellsOf(values) {
    return Array.isArray(values) || (ArrayBuffer.isView(values) && !(values instanceof DataView)) ? values : [];
  }

  // Writes the sequences one after another into one heap block, calls
  // use(address0, length0, address1, length1, ...) and frees the block. Cells go
  // straight into the heap: no intermediate array to allocate on big columns.
  function withColumns(sequences, use) {
    var total = 0, i, j;
    for (i = 0; i < sequences.length; i++) total += sequences[i].length;
    var block = engine._malloc(Math.max(1, total) * 8);
    if (!block) throw new RangeError('QuarnStats: out of memory for ' + total + ' values');
    try {
      var heap = engine.HEAPF64;   // read after _malloc: the heap may have grown
      var at = block / 8, args = [];
      for (i = 0; i < sequences.length; i++) {
        var values = sequences[i], n = values.length;
        if (values instanceof Float64Array) {
          heap.set(values, at);   // NaN and ±Infinity are empty cells to the engine too
        } else {
          for (j = 0; j < n; j++) heap[at + j] = cell(values[j]);
        }
        args.push(at * 8, n);
        at += n;
      }
      return use.apply(null, args);
    } finally {
      engine._free(block);
    }
  }

  function ofColumn(name) {
    return function (a) {
      return withColumns([cellsOf(a)], engine[name]);
    };
  }

  function ofTwoColumns(name) {
    return function (a, b) {
      return withColumns([cellsOf(a), cellsOf(b)], engine[name]);
    };
  }

  // Number arguments: anything but a finite number reaches the engine as NaN.
  function ofNumbers(name, count) {
    return function () {
      var args = [];
      for (var i = 0; i < count; i++) args.push(cell(arguments[i]));
      return engine[name].apply(null, args);
    };
  }

  function fourPLCurve(bottom, top, logEC50, hill) {
    return function (x) { return engine.fourPLCurve(bottom, top, logEC50, hill, cell(x)); };
  }

  function expDecayCurve(plateau, span, k) {
    return function (x) { return engine.expDecayCurve(plateau, span, k, cell(x)); };
  }

  function ofFit(name, curveOf) {
    return function (x, y) {
      return withColumns([cellsOf(x), cellsOf(y)], function (px, nx, py, ny) {
        return engine[name](px, nx, py, ny, curveOf);
      });
    };
  }

  // Significant digits for fmt: absent, 0 or not a number means the default.
  function digitsOf(d) {
    return typeof d === 'number' && d - d === 0 ? Math.max(0, Math.min(100, Math.trunc(d))) : 0;
  }

  return Object.freeze({
    clean: function (values) {
      return Array.from(withColumns([cellsOf(values)], engine.clean));
    },
    sum: ofColumn('sum'),
    mean: ofColumn('mean'),
    variance: ofColumn('variance'),
    sd: ofColumn('sd'),
    sem: ofColumn('sem'),
    median: ofColumn('median'),
    quantile: function (a, p) {
      return withColumns([cellsOf(a)], function (pa, na) { return engine.quantile(pa, na, cell(p)); });
    },
    min: ofColumn('min'),
    max: ofColumn('max'),
    tCDF: ofNumbers('tCDF', 2),
    tTwoTail: ofNumbers('tTwoTail', 2),
    fCDF: ofNumbers('fCDF', 3),
    tTest: function (a, b, paired) {
      return withColumns([cellsOf(a), cellsOf(b)], function (pa, na, pb, nb) {
        return engine.tTest(pa, na, pb, nb, !!paired);
      });
    },
    mannWhitney: ofTwoColumns('mannWhitney'),
    wilcoxon: ofTwoColumns('wilcoxon'),
    anova1: function (groups) {
      var list = Array.isArray(groups) ? groups : [];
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
        return engine.anova1(arguments[0], arguments[arguments.length - 2], list.length, names);
      });
    },
    pearson: ofTwoColumns('pearson'),
    spearman: ofTwoColumns('spearman'),
    linear: ofTwoColumns('linear'),
    fourPL: ofFit('fourPL', fourPLCurve),
    expDecay: ofFit('expDecay', expDecayCurve),
    fmt: function (v, digits) { return engine.fmt(cell(v), digitsOf(digits)); },
    formatP: ofNumbers('formatP', 1),
    stars: ofNumbers('stars', 1),
    pText: ofNumbers('pText', 1),
    normalCDF: ofNumbers('normalCDF', 1)
  });
})(createQuarnModule_stats());

// Node: require() answers { QuarnStats } (in place of the module factory).
if (typeof module === 'object' && module) {
  module.exports = { QuarnStats: QuarnStats };
}
