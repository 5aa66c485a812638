// Large project documents read without holding up the page: the program
// leaves a long answer text beside its bridge (hostInvoke's `beside`), a
// worker fetches and parses it, and the page receives the parsed value. On
// the page's thread the text alone takes seconds to decode and parse for a
// project with gel photographs; the value's copy takes a fraction of that.

var DOCUMENT_READER_URL = '/app/document-reader.js';

// A chosen file up to this size is parsed on the page's thread, in about a
// frame's time: handing back a worker's parse of thousands of small records
// costs more than the parse itself.
var PAGE_PARSE_MAX_BYTES = 8 * 1024 * 1024;

// `written`: by read, the long texts received, until the worker has written
// them as a document's parts; `writing`: how many reads that is.
var documentReader = { worker: null, serial: 0, waiting: {}, written: {}, writing: 0, idle: [] };

// The worker writes the texts it read as document parts this long after the
// read, once the start-up or the open is done with the machine; at once when
// a document is to be written before that.
var PARTS_AFTER_READ_MS = 1500;

// Resolves once no text read is still being written as a document part, so
// a save or autosave right after an open need not send them to be written.
function documentPartsWritten() {
  if (!documentReader.writing) return Promise.resolve();
  askForParts();
  return new Promise(function (resolve) { documentReader.idle.push(resolve); });
}

function askForParts() {
  var worker = documentReader.worker;
  Object.keys(documentReader.written).forEach(function (id) {
    if (worker && documentReader.written[id].asked === false) {
      documentReader.written[id].asked = true;
      worker.postMessage({ kind: 'write', id: Number(id) });
    }
  });
}

function partsDone(id) {
  if (!(id in documentReader.written)) return;
  delete documentReader.written[id];
  documentReader.writing--;
  if (documentReader.writing) return;
  documentReader.idle.splice(0).forEach(function (resolve) { resolve(); });
}

// The worker's Blobs of texts read as `id` become the document parts of
// those texts at their places ({ owner, key, text }).
function takeWrittenParts(id, blobs) {
  var texts = documentReader.written[id] || [];
  blobs.forEach(function (entry) {
    var place = texts[entry[0]];
    if (place) keepWrittenPart(documentPartBlobs, place.owner, place.key, place.text, entry[1]);
  });
  partsDone(id);
}

function isBesideText(value) {
  return value !== null && typeof value === 'object' && typeof value.quarnTransfer === 'string' &&
    typeof value.address === 'string';
}

function documentReaderWorker() {
  if (documentReader.worker) return documentReader.worker;
  var worker = new Worker(DOCUMENT_READER_URL);
  worker.onmessage = function (event) {
    var answer = event.data || {};
    if (answer.kind === 'written') return takeWrittenParts(answer.id, answer.blobs || []);
    var waiter = documentReader.waiting[answer.id];
    if (!waiter) return;
    var texts = documentReader.written[answer.id];
    if (answer.kind === 'read') {
      waiter.value = answer.value;
      waiter.apart = answer.apart || 0;
    } else if (answer.kind === 'texts') {
      answer.texts.forEach(function (entry) {
        var place = putAt(waiter.value, entry[0], entry[1]);
        if (texts) texts.push(place);
      });
      waiter.apart -= answer.texts.length;
    } else {
      delete documentReader.waiting[answer.id];
      partsDone(answer.id);
      waiter.reject({ invalid: answer.kind === 'invalid', started: true });
      return;
    }
    if (waiter.apart > 0) return;
    delete documentReader.waiting[answer.id];
    if (texts) {
      texts.asked = false;
      if (documentReader.idle.length) askForParts();
      else setTimeout(askForParts, PARTS_AFTER_READ_MS);
    }
    waiter.resolve(waiter.value);
  };
  worker.onerror = function (event) {
    if (event && event.preventDefault) event.preventDefault();
    // A worker that fails to start or breaks is replaced next time; what it
    // had not fetched yet is fetched by the page itself.
    documentReader.worker = null;
    var waiting = documentReader.waiting;
    documentReader.waiting = {};
    Object.keys(documentReader.written).forEach(partsDone);
    Object.keys(waiting).forEach(function (id) { waiting[id].reject({ invalid: false, started: false }); });
  };
  documentReader.worker = worker;
  return worker;
}

// The worker sends the value's long texts apart: each goes back to its
// place, the keys of `path` leading there from the top. Answers the place
// as { owner, key, text }.
function putAt(value, path, text) {
  var at = value;
  for (var i = 0; i < path.length - 1; i++) at = at[path[i]];
  var key = path[path.length - 1];
  Object.defineProperty(at, key, { value: text, enumerable: true, writable: true, configurable: true });
  return { owner: at, key: key, text: text };
}

// The text at `address`, fetched on the page's thread.
function fetchBesideText(address) {
  return new Promise(function (resolve, reject) {
    var request = new XMLHttpRequest();
    request.open('GET', address);
    request.overrideMimeType('text/plain; charset=utf-8');
    request.onload = function () { resolve(request.responseText); };
    request.onerror = function () { reject({ invalid: false, started: true }); };
    request.send();
  });
}

function parseOnPage(text) {
  try {
    return JSON.parse(text);
  } catch (e) {
    throw { invalid: true, started: true };
  }
}

// Resolves to the JSON value of a text left beside the bridge. Rejects with
// { invalid: true } when the text is not JSON, { invalid: false } when it
// could not be read.
function readBesideDocument(content) {
  return readInWorker({ address: content.address }, function () { return fetchBesideText(content.address); });
}

// The same for a file the user chose in a browser.
function readDocumentFile(file) {
  return readInWorker({ file: file }, function () {
    return file.text().then(null, function () { throw { invalid: false, started: true }; });
  });
}

// `source` read by the worker; where no worker starts, `readOnPage()` gives
// the text and the page parses it.
function readInWorker(source, readOnPage) {
  var worker = null;
  try {
    worker = typeof Worker === 'undefined' ? null : documentReaderWorker();
  } catch (e) {
    worker = null;
  }
  if (!worker) return readOnPage().then(parseOnPage);
  var id = ++documentReader.serial;
  var read = new Promise(function (resolve, reject) { documentReader.waiting[id] = { resolve: resolve, reject: reject }; });
  documentReader.written[id] = [];
  documentReader.writing++;
  worker.postMessage({ kind: 'read', id: id, address: source.address, file: source.file, partChars: DOCUMENT_PART_CHARS });
  return read.catch(function (problem) {
    if (problem && problem.started) throw problem;
    return readOnPage().then(parseOnPage);
  });
}

// Calls `use` with the project of a file's content: at once for a text,
// after the worker's read for a text left beside the bridge. A text that is
// not JSON raises (or rejects) in words for the user.
function withProjectContent(content, use) {
  if (!isBesideText(content)) return use(readProjectText(content));
  return readBesideDocument(content).then(function (value) {
    return use(projectFromDocument(value));
  }, function (problem) {
    throw new Error(problem && problem.invalid ? NOT_A_PROJECT_DOCUMENT : '无法从程序读取数据');
  });
}
