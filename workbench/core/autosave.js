// The autosave: the compact project document written 500 ms after the last
// change and once more when the page goes away, and the save-state label
// beside the project name that tells how it went. Local storage holds it
// while it fits; projects with gel pictures soon outgrow it, so the draft
// also goes through the desktop host to a file, or in a browser to IndexedDB
// when local storage refuses (drafts.js).

var AUTOSAVE_MS = 500;

// Whether the last autosave was stored anywhere, the write still under way
// (a promise of that answer) while one is, and the reason the last failure
// was announced with.
var autosaveState = { ok: true, writing: null, announced: null, textProblem: null };

function autosaveKey() {
  return typeof storeKey === 'function' ? storeKey() : 'quarn.project.v1';
}

// The label's dot is grey while a write is pending (the `saving` mark); its
// tooltip says where the project is kept.
function showSaveState(text, saving, title) {
  var label = typeof document !== 'undefined' ? document.getElementById('saveState') : null;
  if (!label) return;
  label.textContent = text;
  label.classList.toggle('saving', !!saving);
  if (typeof label.setAttribute === 'function') label.setAttribute('title', title || '');
}

function clockText(date) {
  function two(n) { return (n < 10 ? '0' : '') + n; }
  return two(date.getHours()) + ':' + two(date.getMinutes());
}

// The draft's document: the compact project document, and on the desktop the
// file the project belongs to, so a restored draft saves back there, and
// whether that file lacks changes the draft holds.
function autosavePayload() {
  var payload = projectPayload();
  if (state.filePath) {
    payload.filePath = state.filePath;
    payload.fileStatus = fileStatus();
  }
  return payload;
}

var DRAFT_TOO_LARGE = '项目过大，无法生成草稿';

// The draft's text, or null when the project cannot be written as one text.
function autosaveText() {
  autosaveState.textProblem = null;
  try {
    return documentText(autosavePayload(), true);
  } catch (e) {
    // Beyond the longest text the page can make.
    autosaveState.textProblem = DRAFT_TOO_LARGE;
    return null;
  }
}

// A draft too large for local storage is written by a worker into a Blob
// (document-writer.js), so the page keeps drawing; the store takes the Blob
// or the text. Resolves to the content, or to the reason it could not be made.
function largeDraftContent() {
  return documentContent(autosavePayload(), true).then(function (content) {
    return content.blob || content.text;
  }, function () {
    return { problem: DRAFT_TOO_LARGE };
  });
}

function isLargeDraft() {
  return documentSizeEstimate(state.project, LOCAL_DRAFT_MAX_CHARS) > LOCAL_DRAFT_MAX_CHARS;
}

// Local storage holds about 10 MB per page (5 M characters); offering it
// more only costs a copy of the whole text before it refuses.
var LOCAL_DRAFT_MAX_CHARS = 5 * 1024 * 1024;

// False when the store refuses the text (unavailable, or full); the
// previous autosave then stays.
function storeLocally(key, text) {
  if (text.length > LOCAL_DRAFT_MAX_CHARS) return false;
  try {
    localStorage.setItem(key, text);
    return true;
  } catch (e) {
    return false;
  }
}

// `along`: the path of keys under which alone the project changed, when known.
function scheduleSave(along) {
  if (!state.project) return;
  if (typeof noteProjectChange === 'function') noteProjectChange(along);
  showSaveState('保存中…', true);
  clearTimeout(state.saveTimer);
  state.saveTimer = setTimeout(writeAutosave, AUTOSAVE_MS);
}

// Writes the draft everywhere it goes; resolves to whether any store took
// it. The label shows the outcome as soon as it is known: at once when local
// storage took the draft, otherwise when the other store answers (true, or
// why it refused).
function writeAutosave() {
  state.saveTimer = null;
  if (!state.project) return Promise.resolve(autosaveState.ok);
  var key = autosaveKey();
  var text = null;
  var local = false;
  // On the desktop the host's file is the draft that survives a crash: the
  // label shows local storage's success at once, and the host's answer
  // settles the outcome (its refusal is said even though local storage took
  // the text).
  var desktop = isDesktop();
  var elsewhere;
  if (isLargeDraft()) {
    elsewhere = desktop ? writeHostDraft(largeDraftContent) : largeDraftContent().then(function (content) {
      return content && content.problem ? content.problem : writeIndexedDraft(key, content);
    });
  } else {
    text = autosaveText();
    local = text !== null && storeLocally(key, text);
    if (local && desktop) showSavedLabel();
    else if (local) finishAutosave(true);
    if (text === null) elsewhere = Promise.resolve(autosaveState.textProblem);
    else if (desktop) elsewhere = writeHostDraft(text);
    else elsewhere = local ? Promise.resolve(false) : writeIndexedDraft(key, text);
  }
  var writing = elsewhere.then(function (stored) {
    var refused = typeof stored === 'string' ? stored : null;
    if (desktop) finishAutosave(stored === true || (local && !refused), refused);
    else if (!local) finishAutosave(stored === true, refused);
    if (autosaveState.writing === writing) autosaveState.writing = null;
    return local || stored === true;
  });
  autosaveState.writing = writing;
  return writing;
}

// A draft that no store took is said once in a toast, with the reason; the
// open project stays as it is. The next failure for the same reason after a
// success is said again.
function finishAutosave(ok, reason) {
  autosaveState.ok = ok;
  if (ok) {
    autosaveState.announced = null;
  } else {
    var text = '自动保存失败：' + (reason || '本地存储不可用');
    if (autosaveState.announced !== text && typeof toast === 'function') toast(text);
    autosaveState.announced = text;
  }
  // A change made meanwhile keeps the label at "保存中…".
  if (state.saveTimer) return;
  if (ok) {
    showSavedLabel();
  } else {
    // The host's refusal has a reason of its own; local storage is not to blame.
    showSaveState(reason && isDesktop() ? '自动保存失败' : '本地存储不可用', false, autosaveState.announced || '');
  }
}

function showSavedLabel() {
  if (state.saveTimer) return;
  var label = savedLabel(clockText(new Date()));
  showSaveState(label.text, false, label.title);
}

// The autosave brought up to date now: a pending one is written at once,
// one under way is waited for. Resolves to whether the draft is stored.
function flushAutosave() {
  if (state.saveTimer) {
    clearTimeout(state.saveTimer);
    return writeAutosave();
  }
  return autosaveState.writing || Promise.resolve(autosaveState.ok);
}

// A draft just restored is stored already: the render that shows it asks
// for an autosave, and writing a big project again right after the start
// would hold the page for seconds. The label tells when the draft was saved.
function keepRestoredDraft(time) {
  if (!state.saveTimer) return;
  clearTimeout(state.saveTimer);
  state.saveTimer = null;
  autosaveState.ok = true;
  var label = savedLabel(clockText(new Date(time > 0 ? time : Date.now())));
  showSaveState(label.text, false, label.title);
}

// A change made just before the window closes or reloads would otherwise
// miss the delayed write. Only local storage can be written before the page
// goes; the other store is asked too, on the chance it finishes. Without a
// change waiting the draft is already written (or being written), and
// writing a big project again would only hold up the reload for seconds.
function writeOnUnload() {
  if (!state.project || !state.saveTimer) return;
  clearTimeout(state.saveTimer);
  state.saveTimer = null;
  var text = autosaveText();
  if (text === null) return;
  var local = storeLocally(autosaveKey(), text);
  if (isDesktop()) writeHostDraft(text);
  else if (!local) writeIndexedDraft(autosaveKey(), text);
}

function bindUnloadSave() {
  window.addEventListener('beforeunload', writeOnUnload);
  window.addEventListener('pagehide', writeOnUnload);
}
