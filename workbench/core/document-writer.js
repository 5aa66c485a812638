// Large project documents (gel photographs make tens of megabytes) written
// without holding up the page: writing one as a single text and encoding it
// takes seconds on the page's thread. The page cuts the document into a
// small skeleton and its large parts, hands them to a worker one per task
// (copying a part is far cheaper than writing it as JSON), and gets back one
// UTF-8 Blob with exactly the bytes of documentText().

// Documents estimated below this many characters are written at once.
var LARGE_DOCUMENT_CHARS = 2 * 1024 * 1024;
// Parts are about this size; a part is never a list of plain values split up.
var DOCUMENT_PART_CHARS = 256 * 1024;
var DOCUMENT_WRITER_URL = '/app/document-writer.js';

// About how many characters the value takes as JSON; stops counting past
// `limit`.
function documentSizeEstimate(value, limit) {
  var total = 0;
  var stack = [value];
  while (stack.length && total <= limit) {
    var item = stack.pop();
    if (typeof item === 'string') total += item.length + 2;
    else if (item === null || typeof item !== 'object') total += 8;
    else if (Array.isArray(item)) {
      total += 2 + item.length;
      for (var i = 0; i < item.length; i++) stack.push(item[i]);
    } else {
      var keys = Object.keys(item);
      total += 2;
      for (var k = 0; k < keys.length; k++) {
        total += keys[k].length + 4;
        stack.push(item[keys[k]]);
      }
    }
  }
  return total;
}

function isPlainValueList(value) {
  if (!Array.isArray(value)) return false;
  for (var i = 0; i < value.length; i++) {
    if (value[i] !== null && typeof value[i] === 'object') return false;
  }
  return true;
}

// Only records and lists made of plain data are cut; anything else (a value
// with toJSON, say) is written as JSON would write it, as one part.
function isCuttable(value) {
  if (value === null || typeof value !== 'object' || isPlainValueList(value)) return false;
  if (Array.isArray(value)) return true;
  var proto = Object.getPrototypeOf(value);
  return (proto === Object.prototype || proto === null) && typeof value.toJSON !== 'function';
}

// { skeleton, parts, places }: the value with every large member replaced by
// a marker string '\u0000<nonce>#<n>', parts[n] the member it stands for and
// places[n] where it stood: [record, key].
function cutDocument(value, nonce) {
  var parts = [];
  var places = [];
  function marker(part, owner, key) {
    parts.push(part);
    places.push([owner, key]);
    return '\u0000' + nonce + '#' + (parts.length - 1);
  }
  function cut(item) {
    var copy = Array.isArray(item) ? [] : {};
    Object.keys(item).forEach(function (key) {
      var member = item[key];
      var large = (typeof member === 'string' || (member !== null && typeof member === 'object')) &&
        documentSizeEstimate(member, DOCUMENT_PART_CHARS) > DOCUMENT_PART_CHARS;
      var kept = !large ? member : isCuttable(member) ? cut(member) : marker(member, item, key);
      if (Array.isArray(copy)) copy.push(kept);
      else if (key === '__proto__') Object.defineProperty(copy, key, { value: kept, enumerable: true, writable: true, configurable: true });
      else copy[key] = kept;
    });
    return copy;
  }
  return { skeleton: isCuttable(value) ? cut(value) : marker(value, null, ''), parts: parts, places: places };
}

var documentWriter = { worker: null, serial: 0, waiting: {} };

// The UTF-8 JSON of each long text the last document held, by the record
// and key it stood at: gel photographs rarely change between saves, and
// encoding them is most of a large document's cost, so a text met again at
// its place is not sent to the worker but taken as written. Texts the next
// document lacks are let go. (Keyed by place, not by the text: a text of a
// megabyte used as a key is hashed whole, on the page's thread.)
var documentPartBlobs = new WeakMap();

// The Blob written for `text` at owner[key], or null.
function writtenPart(owner, key, text) {
  var byKey = owner !== null && typeof owner === 'object' ? documentPartBlobs.get(owner) : null;
  var entry = byKey ? byKey.get(String(key)) : null;
  return entry && entry.text === text ? entry.blob : null;
}

function keepWrittenPart(store, owner, key, text, blob) {
  if (owner === null || typeof owner !== 'object') return;
  var byKey = store.get(owner);
  if (!byKey) {
    byKey = new Map();
    store.set(owner, byKey);
  }
  byKey.set(String(key), { text: text, blob: blob });
}

function documentWorker() {
  if (documentWriter.worker) return documentWriter.worker;
  var worker = new Worker(DOCUMENT_WRITER_URL);
  worker.onmessage = function (event) {
    var answer = event.data || {};
    var waiter = documentWriter.waiting[answer.id];
    if (!waiter) return;
    delete documentWriter.waiting[answer.id];
    if (answer.kind === 'done') waiter.resolve(answer);
    else waiter.reject(new Error(answer.reason || '无法生成项目文件'));
  };
  worker.onerror = function (event) {
    if (event && event.preventDefault) event.preventDefault();
    // A worker that fails to start or breaks is replaced next time.
    documentWriter.worker = null;
    var waiting = documentWriter.waiting;
    documentWriter.waiting = {};
    Object.keys(waiting).forEach(function (id) { waiting[id].reject(new Error('无法生成项目文件')); });
  };
  documentWriter.worker = worker;
  return worker;
}

function nextDocumentTask() {
  return new Promise(function (resolve) { setTimeout(resolve, 0); });
}

// The document in a worker, a part per task; resolves to its Blob. Texts
// just read are first written as parts by the reading worker.
function documentBlobInWorker(payload, compact) {
  return documentPartsWritten().then(function () { return writeDocumentBlob(payload, compact); });
}

function writeDocumentBlob(payload, compact) {
  var gap = compact ? '' : 2;
  var nonce = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var cut = cutDocument(payload, nonce);
  var worker = documentWorker();
  var id = ++documentWriter.serial;
  var done = new Promise(function (resolve, reject) { documentWriter.waiting[id] = { resolve: resolve, reject: reject }; });
  // A failure while parts are still being sent is taken up at the end.
  done.catch(function () {});
  worker.postMessage({ kind: 'begin', id: id, nonce: nonce, gap: gap, skeleton: JSON.stringify(cut.skeleton, null, gap) });
  var index = 0;
  var kept = new WeakMap();
  function sendSome() {
    if (documentWriter.worker !== worker) return Promise.resolve();
    var budget = DOCUMENT_PART_CHARS * 4;
    while (index < cut.parts.length && budget > 0) {
      var part = cut.parts[index];
      var place = cut.places[index];
      var written = typeof part === 'string' ? writtenPart(place[0], place[1], part) : null;
      if (written) {
        keepWrittenPart(kept, place[0], place[1], part, written);
        worker.postMessage({ kind: 'part', id: id, part: index, blob: written });
        index++;
        continue;
      }
      budget -= typeof part === 'string' ? part.length : DOCUMENT_PART_CHARS;
      try {
        worker.postMessage({ kind: 'part', id: id, part: index, value: part });
      } catch (e) {
        // Not copyable (a function inside, say): written here instead.
        worker.postMessage({ kind: 'part', id: id, part: index, text: JSON.stringify(part, null, gap) });
      }
      index++;
    }
    if (index < cut.parts.length) return nextDocumentTask().then(sendSome);
    worker.postMessage({ kind: 'end', id: id });
    return Promise.resolve();
  }
  return sendSome().then(function () { return done; }).then(function (answer) {
    var made = answer.made || {};
    Object.keys(made).forEach(function (part) {
      var place = cut.places[part];
      if (typeof cut.parts[part] === 'string' && place) keepWrittenPart(kept, place[0], place[1], cut.parts[part], made[part]);
    });
    documentPartBlobs = kept;
    return answer.blob;
  });
}

// The document as { text } when it is small (exactly documentText()), or as
// { blob } of its UTF-8 bytes when large and a worker can write it. Rejects
// when the document cannot be written.
function isLargeDocument(payload) {
  return documentSizeEstimate(payload, LARGE_DOCUMENT_CHARS) > LARGE_DOCUMENT_CHARS;
}

function documentContent(payload, compact) {
  if (!isLargeDocument(payload) || typeof Worker === 'undefined' || typeof Blob === 'undefined') {
    try {
      return Promise.resolve({ text: documentText(payload, compact) });
    } catch (e) {
      return Promise.reject(e);
    }
  }
  return documentBlobInWorker(payload, compact).then(function (blob) {
    return { blob: blob };
  }, function () {
    // Without the worker the page writes it itself, all at once.
    return { text: documentText(payload, compact) };
  });
}
