// quarnEngine(name, createModule): one component's engine as its adapter uses
// it. `name` is the component's global (e.g. 'QuarnChart'), which every error
// names; `createModule` is the emscripten factory of the component's script.
// Every call into the engine goes through `call`, which refuses to run before
// the engine is ready and turns whatever fails inside into a JS Error, after
// which the engine answers the next call as before.
function quarnEngine(name, createModule) {
  'use strict';

  // Columns of more cells than this cannot be addressed by the engine's heap
  // (32-bit, 8 bytes a cell), whatever memory is left.
  var MAX_CELLS = 0x0fffffff;

  var engine = null;     // the module, once it can answer
  var broken = null;     // why it never will
  var failureFlag = 0;   // heap address of the byte set by a failed call
  var stackTop = 0;      // the module's stack pointer between calls
  var depth = 0;         // calls into the engine in progress (callbacks nest them)
  var settings = { quarnText: text };

  function error(message) {
    return new Error(name + ': ' + message);
  }

  function reasonOf(thrown) {
    return thrown && thrown.message ? thrown.message : String(thrown);
  }

  // Turns UTF-8 bytes in the heap into a string (quarn::wasm::text): the
  // ASCII stretches between the `spans` of wide characters take the cheapest
  // path there is (Node: a latin-1 view of the bytes; browsers: the
  // windows-1252 decoder, the same as UTF-8 on ASCII and several times
  // faster in Chromium), the spans a UTF-8 decoder. Pieces are joined with +,
  // which links them instead of copying millions of characters again.
  // Chromium decodes a multi-megabyte view about ten times slower than the
  // same bytes in pieces of a few hundred kilobytes, so long ASCII stretches
  // go through in pieces (any byte boundary is a character boundary there).
  var DECODE_PIECE = 1 << 18;
  var utf8 = typeof TextDecoder === 'function' ? new TextDecoder('utf-8') : null;
  var singleByte = utf8;
  try {
    singleByte = new TextDecoder('windows-1252');
  } catch (unsupported) {
    // an engine without that decoder: UTF-8 reads ASCII the same, only slower
  }
  var nodeBuffer = typeof Buffer === 'function' && typeof Buffer.from === 'function' ? Buffer : null;
  function text(address, length, spans) {
    var buffer = settings.HEAPU8.buffer;
    var ascii, wide;
    if (nodeBuffer) {
      var bytes = nodeBuffer.from(buffer, address, length);
      ascii = function (from, to) { return bytes.toString('latin1', from, to); };
      wide = function (from, to) { return bytes.toString('utf8', from, to); };
    } else {
      var view = new Uint8Array(buffer, address, length);
      ascii = function (from, to) {
        var out = '';
        for (var at = from; at < to; at += DECODE_PIECE) out += singleByte.decode(view.subarray(at, Math.min(at + DECODE_PIECE, to)));
        return out;
      };
      wide = function (from, to) { return utf8.decode(view.subarray(from, to)); };
    }
    var out = '', at = 0;
    for (var i = 0; i < spans.length; i += 2) {
      if (spans[i] > at) out += ascii(at, spans[i]);
      out += wide(spans[i], spans[i + 1]);
      at = spans[i + 1];
    }
    if (at < length) out += ascii(at, length);
    return out;
  }

  function started() {
    engine = settings;
    failureFlag = engine.failureFlag();
    stackTop = engine.stackSave();
  }

  var ready;
  try {
    ready = typeof WebAssembly === 'object' && WebAssembly ? createModule(settings)
      : Promise.reject(new Error('this page has no WebAssembly'));
  } catch (thrown) {
    ready = Promise.reject(thrown);
  }
  // Where synchronous compilation is allowed, the module has already run.
  if (settings.calledRun) started();
  ready = Promise.resolve(ready).then(function () {
    if (!engine) started();
  }, function (reason) {
    broken = reasonOf(reason);
    throw error('engine failed to load: ' + broken);
  });
  // Whoever waits for `ready` sees the failure; nobody waiting is no fault.
  ready.catch(function () {});

  function module() {
    if (engine) return engine;
    throw error(broken === null ? 'engine not ready yet' : 'engine failed to load: ' + broken);
  }

  // call(function name, arguments...): the bound function's answer.
  function call(fn) {
    var m = module();
    var args = Array.prototype.slice.call(arguments, 1);
    var result;
    depth++;
    try {
      result = m[fn].apply(null, args);
    } catch (thrown) {
      // A trap or a foreign exception unwound the module's frames without
      // their stack restores: put the stack back where calls start from.
      if (depth === 1) m.stackRestore(stackTop);
      throw error(reasonOf(thrown));
    } finally {
      depth--;
    }
    if (m.HEAPU8[failureFlag]) throw error(m.takeFailure() || 'the engine failed');
    return result;
  }

  // A cell is a value only when it is a finite number; text (even "5"),
  // null, undefined, NaN and ±Infinity are empty cells (NaN to the engine).
  function cell(v) {
    return typeof v === 'number' && v - v === 0 ? v : NaN;
  }

  // A column is a list or a typed array; anything else (array-likes
  // included, whatever `length` they claim) is an empty column.
  function cellsOf(values) {
    return Array.isArray(values) || (ArrayBuffer.isView(values) && !(values instanceof DataView)) ? values : [];
  }

  // Writes the columns (each from cellsOf) one after another into one heap
  // block, calls use(address0, length0, address1, length1, ...) and frees
  // the block. Cells go straight into the heap: no intermediate array.
  function withColumns(columns, use) {
    var m = module();
    var total = 0, i, j;
    for (i = 0; i < columns.length; i++) total += columns[i].length;
    if (!(total <= MAX_CELLS)) throw new RangeError(name + ': too many values (' + total + ')');
    var block = m._malloc(Math.max(1, total) * 8);
    if (!block) throw new RangeError(name + ': out of memory for ' + total + ' values');
    try {
      var heap = m.HEAPF64;   // read after _malloc: the heap may have grown
      var at = block / 8, args = [];
      for (i = 0; i < columns.length; i++) {
        var values = columns[i], n = values.length;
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
      m._free(block);
    }
  }

  // Copies `bytes` (a Uint8Array or Uint8ClampedArray) into one heap block,
  // calls use(address, length) and frees the block.
  function withBytes(bytes, use) {
    var m = module();
    var block = m._malloc(Math.max(1, bytes.length));
    if (!block) throw new RangeError(name + ': out of memory for ' + bytes.length + ' bytes');
    try {
      m.HEAPU8.set(bytes, block);   // read after _malloc: the heap may have grown
      return use(block, bytes.length);
    } finally {
      m._free(block);
    }
  }

  // Runs fn once the engine answers: at once where it already does (what a
  // page reads right after the script, e.g. QuarnChart.themes, is then there).
  function onReady(fn) {
    if (engine) fn();
    else ready.then(fn).catch(function () {});  // a failed start is told through `ready`
  }

  // Gives the component's global its `ready` (not one of its operations, so
  // not enumerable): a promise of the global once the engine answers.
  function expose(api) {
    Object.defineProperty(api, 'ready', { value: ready.then(function () { return api; }) });
    api.ready.catch(function () {});
    return Object.freeze(api);
  }

  return {
    ready: ready,
    module: module,
    call: call,
    cell: cell,
    cellsOf: cellsOf,
    withColumns: withColumns,
    withBytes: withBytes,
    onReady: onReady,
    expose: expose
  };
}
