// The draft's other stores, for projects that outgrow local storage: on the
// desktop a file in the user's data folder written by the host (it writes
// atomically), in a browser IndexedDB. At start-up the newest readable
// draft of all stores is the one restored.

// A store that does not answer at start-up is passed over after this long,
// so the workbench always starts.
var DRAFT_READ_LIMIT_MS = 5000;
// The host reads its draft file on a worker thread and always answers, but a
// draft of tens of megabytes takes seconds to cross the bridge: passing it
// over would start the demonstration and let its autosave replace the draft.
var HOST_DRAFT_READ_LIMIT_MS = 120000;

// IndexedDB always answers too; reading and parsing a draft of a few hundred
// megabytes takes seconds, and passing it over would let the demonstration's
// autosave take the newer draft's place.
var INDEXED_DRAFT_READ_LIMIT_MS = 120000;

// ---- the desktop host's draft file

// One write at a time, in order: a write asked for while one is under way
// waits, and only the newest of those waiting is sent.
var hostDraftWrites = { busy: false, text: null, waiting: [] };

// Resolves to true when the host wrote the draft; to the host's reason when
// it refused with one. `content` is the text, a Blob, or a function that
// makes either (or { problem }) when its turn comes, so a large draft is
// written only for the newest state.
function writeHostDraft(content) {
  return new Promise(function (resolve) {
    hostDraftWrites.text = content;
    hostDraftWrites.waiting.push(resolve);
    if (!hostDraftWrites.busy) sendHostDraft();
  });
}

function sendHostDraft() {
  var content = hostDraftWrites.text;
  var waiting = hostDraftWrites.waiting;
  hostDraftWrites.text = null;
  hostDraftWrites.waiting = [];
  hostDraftWrites.busy = true;
  function write(made) {
    if (made && made.problem) return Promise.resolve(made.problem);
    return hostInvoke('write_draft', { content: made }).then(function (answer) {
      return answer === true;
    }, function (error) {
      // The host rejects with its reason as a text.
      if (typeof error === 'string') return error || false;
      return error && error.message ? error.message : false;
    });
  }
  (typeof content === 'function' ? content().then(write) : write(content)).then(function (written) {
    hostDraftWrites.busy = false;
    waiting.forEach(function (resolve) { resolve(written); });
    if (hostDraftWrites.waiting.length) sendHostDraft();
  });
}

// { text, time } of the host's draft file, or for a large one { parsed,
// time } with its document read and parsed by a worker (document-reader.js);
// null when there is none or it cannot be read.
function readHostDraft() {
  return hostInvoke('read_draft', {}, { beside: true }).then(function (answer) {
    if (!answer) return null;
    var time = typeof answer.savedAt === 'number' ? answer.savedAt : 0;
    if (typeof answer.content === 'string') return { text: answer.content, time: time };
    if (!isBesideText(answer.content)) return null;
    return readBesideDocument(answer.content).then(function (parsed) {
      return { parsed: parsed, time: time };
    });
  }).catch(function () {
    return null;
  });
}

// The start-up's reading of a draft found in a store.
function readFoundDraft(found) {
  if (!found) return null;
  return found.text !== undefined ? readDraftText(found.text, found.time) : readDraftDocument(found.parsed, found.time);
}

// ---- IndexedDB in a browser

var DRAFT_DATABASE = 'quarn.drafts';
var DRAFT_OBJECTS = 'drafts';
var draftDatabaseOpening = null;

function openDraftDatabase() {
  if (!draftDatabaseOpening) {
    draftDatabaseOpening = new Promise(function (resolve, reject) {
      var request = indexedDB.open(DRAFT_DATABASE, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(DRAFT_OBJECTS); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
    // A failed opening is tried again next time.
    draftDatabaseOpening.catch(function () { draftDatabaseOpening = null; });
  }
  return draftDatabaseOpening;
}

// Runs `work(objects)` in one transaction; resolves to the last request's
// result, or rejects.
function draftTransaction(mode, work) {
  return openDraftDatabase().then(function (database) {
    return new Promise(function (resolve, reject) {
      var transaction = database.transaction(DRAFT_OBJECTS, mode);
      var request = work(transaction.objectStore(DRAFT_OBJECTS));
      transaction.oncomplete = function () { resolve(request.result); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error); };
    });
  });
}

// Texts above this go in as a Blob: the browser refuses a plain value of
// more than about 128 MB (64 M characters), while a Blob is kept apart from
// the value and has no such ceiling.
var DRAFT_BLOB_CHARS = 4 * 1024 * 1024;

// The reason a store gave for refusing a draft, in the user's words.
function draftFailureReason(error) {
  var name = error && error.name ? error.name : '';
  if (name === 'QuotaExceededError') return '浏览器存储空间不足';
  var detail = error && error.message ? error.message : String(error || '');
  return '浏览器存储不可用' + (detail ? '（' + detail + '）' : '');
}

// Resolves to true when IndexedDB took the text (or Blob), else to the reason.
function writeIndexedDraft(key, text) {
  if (typeof indexedDB === 'undefined') return Promise.resolve('浏览器存储不可用');
  var value;
  try {
    value = typeof text !== 'string' || text.length <= DRAFT_BLOB_CHARS ? text : new Blob([text], { type: 'application/json' });
  } catch (e) {
    return Promise.resolve(draftFailureReason(e));
  }
  return draftTransaction('readwrite', function (objects) {
    return objects.put(value, key);
  }).then(function () { return true; }, draftFailureReason);
}

function readIndexedDraft(key) {
  if (typeof indexedDB === 'undefined') return Promise.resolve(null);
  return draftTransaction('readonly', function (objects) {
    return objects.get(key);
  }).then(function (value) {
    if (typeof Blob !== 'undefined' && value instanceof Blob) return value.text();
    return value;
  }).then(function (text) {
    return typeof text === 'string' ? { text: text, time: 0 } : null;
  }, function () {
    return null;
  });
}

// ---- start-up

// The draft of the other store is asked for as the page's scripts start, so
// reading a big one (and on the desktop parsing it in a worker) overlaps the
// engines' start instead of following it.
var earlyDraftRead = null;

function startEarlyDraftRead(key) {
  if (!earlyDraftRead) earlyDraftRead = { key: key, reading: isDesktop() ? readHostDraft() : readIndexedDraft(key) };
}

// The early read of `key`, once; null when there is none.
function takeEarlyDraftRead(key) {
  var early = earlyDraftRead;
  earlyDraftRead = null;
  return early && early.key === key ? early.reading : null;
}

// The promise's answer, or null when it takes longer than the limit.
function withinDraftLimit(promise, limitMs) {
  var timer = null;
  var late = new Promise(function (resolve) {
    timer = setTimeout(function () { resolve(null); }, limitMs || DRAFT_READ_LIMIT_MS);
  });
  return Promise.race([promise, late]).then(function (answer) {
    clearTimeout(timer);
    return answer;
  });
}

// The draft to restore under `key`: { project, filePath } of the newest
// readable draft among local storage and the other store, or null. A
// draft's time is the moment written into it, else (a file) when it was
// written; on a tie the other store's draft wins, as it is never cut short.
function loadStartupDraft(key) {
  var local = readDraftText(localText(key), 0);
  var other = takeEarlyDraftRead(key) || (isDesktop() ? readHostDraft() : readIndexedDraft(key));
  return withinDraftLimit(other, isDesktop() ? HOST_DRAFT_READ_LIMIT_MS : INDEXED_DRAFT_READ_LIMIT_MS).then(function (found) {
    var stored = readFoundDraft(found);
    if (!local) return stored;
    if (!stored) return local;
    return stored.time >= local.time ? stored : local;
  });
}

function localText(key) {
  try {
    return localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

// The path when the host says that project file still exists, else null.
function existingProjectFile(path) {
  if (!path || !isDesktop()) return Promise.resolve(null);
  var asked = hostInvoke('project_file_exists', { path: path }).then(function (exists) {
    return exists === true ? path : null;
  }, function () {
    return null;
  });
  return withinDraftLimit(asked);
}
