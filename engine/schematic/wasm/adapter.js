// QuarnSchematic: the schematic engine as the page sees it, over its engine
// (common/wasm/boundary.js). The engine repairs, lays out and draws; this file
// only moves documents in and out and writes back onto the page's own records
// exactly the fields an operation changed, so that every other field of a
// record stays as it was. The engine has no clock: each call that may make an
// identifier passes the current time.
var QuarnSchematic = (function (engine) {
  'use strict';
  var call = engine.call;

  // The fixed row of numbers per item and the order of its text fields
  // (wasm/bindings.cpp reads the same).
  var NUMBERS = 13;
  var SEPARATOR = '\u0001', ABSENT = '\u0002';
  // Changed bits of a patch.
  var ID = 1, X = 2, Y = 4, SCALE = 8, ROT = 16, FLIP = 32, LEN = 64;

  function isRecord(v) { return v !== null && typeof v === 'object' && !Array.isArray(v); }
  function number(v) { return typeof v === 'number' && v - v === 0 ? v : NaN; }
  // Text fields: a text, or a finite number written as text; anything else is
  // absent. The two marker characters cannot cross inside a field.
  function textOf(v) {
    if (typeof v === 'number' && v - v === 0) v = String(v);
    if (typeof v !== 'string') return null;
    return v.indexOf(SEPARATOR) < 0 && v.indexOf(ABSENT) < 0 ? v : v.replace(/[\u0001\u0002]/g, '\uFFFD');
  }
  // A mini chart's value: a number, or a text that reads as one.
  function value(v) {
    if (typeof v === 'string' && v.trim() !== '') v = Number(v);
    return number(v);
  }

  // The items of a document as a list of records (repaired in place: a
  // missing list becomes empty, an entry that is not a record an empty one).
  function itemsOf(doc) {
    if (!Array.isArray(doc.items)) doc.items = [];
    var items = doc.items;
    for (var i = 0; i < items.length; i++) {
      if (!isRecord(items[i])) items[i] = {};
    }
    return items;
  }

  function textsOf(it, out) {
    var link = isRecord(it.link) ? it.link : null;
    var fields = [it.id, it.type, it.fill, it.stroke, it.label, it.labelColor, it.text,
      link ? link.a : null, link ? link.b : null];
    for (var k = 0; k < fields.length; k++) {
      var t = textOf(fields[k]);
      out.push(t === null ? ABSENT : t);
    }
  }

  // Calls fn(width, height, numbers address, count, values address, value
  // count, texts, ...rest) of the engine with the packed document.
  function withDoc(doc, items, fn, rest) {
    var rows = new Float64Array(items.length * NUMBERS);
    var values = [], texts = [];
    for (var i = 0; i < items.length; i++) {
      var it = items[i], r = i * NUMBERS;
      rows[r] = number(it.x);
      rows[r + 1] = number(it.y);
      rows[r + 2] = number(it.scale);
      rows[r + 3] = number(it.rot);
      rows[r + 4] = it.flip ? 1 : 0;
      rows[r + 5] = number(it.strokeWidth);
      rows[r + 6] = number(it.labelSize);
      rows[r + 7] = number(it.fontSize);
      rows[r + 8] = it.bold ? 1 : 0;
      rows[r + 9] = number(it.len);
      rows[r + 10] = isRecord(it.link) ? 1 : 0;
      if (Array.isArray(it.data)) {
        rows[r + 11] = values.length;
        rows[r + 12] = it.data.length;
        for (var k = 0; k < it.data.length; k++) values.push(value(it.data[k]));
      } else {
        rows[r + 11] = -1;
      }
      textsOf(it, texts);
    }
    var joined = texts.length ? texts.join(SEPARATOR) + SEPARATOR : '';
    return engine.withColumns([rows, values], function (rowsAt, rowCount, valuesAt, valueCount) {
      return call.apply(null, [fn, number(doc.width), number(doc.height), rowsAt, items.length, valuesAt,
        valueCount, joined].concat(rest || []));
    });
  }

  function applyPatch(doc, items, patch) {
    var changes = patch.changes, ids = patch.ids, nextId = 0;
    for (var c = 0; c < changes.length; c += 8) {
      var it = items[changes[c]], bits = changes[c + 1];
      if (bits & ID) it.id = ids[nextId++];
      if (bits & X) it.x = changes[c + 2];
      if (bits & Y) it.y = changes[c + 3];
      if (bits & SCALE) it.scale = changes[c + 4];
      if (bits & ROT) it.rot = changes[c + 5];
      if (bits & LEN) it.len = changes[c + 6];
      if (bits & FLIP) it.flip = changes[c + 7] !== 0;
    }
    if (patch.size) {
      doc.width = patch.width;
      doc.height = patch.height;
    }
    for (var a = 0; a < patch.added.length; a++) items.push(patch.added[a]);
  }

  // Runs a document operation and writes its changes back; answers the
  // engine's record.
  function operate(doc, fn, rest) {
    var items = itemsOf(doc);
    var out = withDoc(doc, items, fn, rest);
    applyPatch(doc, items, out.patch || out);
    return out;
  }

  function newDoc(name, width, height) {
    return call('newDoc', typeof name === 'string' ? name : null, number(width), number(height), Date.now());
  }

  function normalize(doc) {
    if (!isRecord(doc)) return newDoc();
    operate(doc, 'normalizeDoc', [Date.now()]);
    return doc;
  }

  function addItem(doc, type, x, y, extra) {
    if (!isRecord(doc) || typeof type !== 'string') return undefined;
    var item = call('newItem', type, number(x), number(y), Date.now());
    if (!item) return undefined;
    if (isRecord(extra)) {
      for (var k in extra) {
        if (Object.prototype.hasOwnProperty.call(extra, k)) item[k] = extra[k];
      }
    }
    itemsOf(doc).push(item);
    return item;
  }

  function render(doc, opts) {
    if (!isRecord(doc)) doc = newDoc();
    var select = opts && opts.selectId != null ? textOf(opts.selectId) : null;
    var out = operate(doc, 'renderDoc', [select || '', Date.now()]);
    return { svg: out.svg, width: out.width, height: out.height };
  }

  function addLink(doc, type, a, b) {
    if (!isRecord(doc)) return undefined;
    var items = itemsOf(doc), before = items.length;
    var start = textOf(a), end = textOf(b);
    if (typeof type !== 'string' || !start || !end) return undefined;
    operate(doc, 'linkDoc', [type, start, end, Date.now()]);
    return items.length > before ? items[items.length - 1] : undefined;
  }

  function syncLinks(doc) {
    if (isRecord(doc)) operate(doc, 'syncDoc');
  }

  function autoLayout(doc) {
    if (!isRecord(doc)) return false;
    return operate(doc, 'layoutDoc', [Date.now()]).made;
  }

  function boxOf(item) {
    var it = isRecord(item) ? item : {};
    return withDoc({}, [it], 'boxOfItem');
  }

  // Where the item goes when added without a place: beside the item
  // `afterId`, inside `visible` ({left, top, right, bottom} in canvas px; the
  // whole canvas without it), clear of the others where there is room.
  function placeBeside(doc, itemId, afterId, visible) {
    if (!isRecord(doc) || textOf(itemId) === null) return null;
    var v = isRecord(visible) ? visible : {};
    return withDoc(doc, itemsOf(doc), 'placeDoc', [textOf(itemId), textOf(afterId) || '', number(v.left),
      number(v.top), number(v.right), number(v.bottom)]);
  }

  function key(k) { return typeof k === 'string' ? k : String(k); }

  var catalogue = null;   // built once: the previews do not change
  function library() {
    if (!catalogue) catalogue = call('library');
    return catalogue.map(function (cat) {
      return {
        key: cat.key,
        name: cat.name,
        items: cat.items.map(function (e) { return { key: e.key, name: e.name, w: e.w, h: e.h, preview: e.preview }; })
      };
    });
  }

  function templates() {
    return call('templateList').map(function (t) {
      return {
        key: t.key,
        name: t.name,
        desc: t.desc,
        make: function () { return call('templateDoc', t.key, Date.now()); }
      };
    });
  }

  // Every operation asks for the engine first, so that one called before
  // it is ready (or on a page where it cannot start) says so, even when its
  // arguments would let it answer without the engine.
  function operations(api) {
    Object.keys(api).forEach(function (name) {
      var fn = api[name];
      api[name] = function () {
        engine.module();
        return fn.apply(null, arguments);
      };
    });
    return api;
  }

  return engine.expose(operations({
    newDoc: newDoc,
    normalize: normalize,
    addItem: addItem,
    render: render,
    library: library,
    preview: function (k, height) {
      var h = number(height);
      return call('preview', key(k), h > 0 ? h : 40);
    },
    templates: templates,
    compName: function (k) { return call('compName', key(k)); },
    boxOf: boxOf,
    addLink: addLink,
    syncLinks: syncLinks,
    autoLayout: autoLayout,
    placeBeside: placeBeside,
    has: function (k) { return typeof k === 'string' && call('has', k); },
    uid: function () { return call('uid', Date.now()); }
  }));
})(quarnEngine('QuarnSchematic', createQuarnModule_schematic));

if (typeof module === 'object' && module.exports) module.exports = { QuarnSchematic: QuarnSchematic };
