// The autosave: the compact project document in local storage, written
// 500 ms after the last change and once more when the page goes away, and the
// save-state label beside the project name that tells how it went.

var AUTOSAVE_MS = 500;

function autosaveKey() {
  return typeof storeKey === 'function' ? storeKey() : 'quarn.project.v1';
}

// The label's dot is grey while a write is pending (the `saving` mark).
function showSaveState(text, saving) {
  var label = typeof document !== 'undefined' ? document.getElementById('saveState') : null;
  if (!label) return;
  label.textContent = text;
  label.classList.toggle('saving', !!saving);
}

function clockText(date) {
  function two(n) { return (n < 10 ? '0' : '') + n; }
  return two(date.getHours()) + ':' + two(date.getMinutes());
}

// False when the store refuses the text (unavailable, or full: gel pictures
// make projects large); the previous autosave then stays.
function writeProjectTo(key) {
  try {
    localStorage.setItem(key, documentText(projectPayload(), true));
    return true;
  } catch (e) {
    return false;
  }
}

function scheduleSave() {
  if (!state.project) return;
  showSaveState('保存中…', true);
  clearTimeout(state.saveTimer);
  state.saveTimer = setTimeout(writeAutosave, AUTOSAVE_MS);
}

function writeAutosave() {
  state.saveTimer = null;
  if (!state.project) return;
  if (writeProjectTo(autosaveKey())) showSaveState('已保存 ' + clockText(new Date()), false);
  else showSaveState('本地存储不可用', false);
}

// A change made just before the window closes or reloads would otherwise
// miss the delayed write.
function writeOnUnload() {
  if (!state.project) return;
  clearTimeout(state.saveTimer);
  state.saveTimer = null;
  writeProjectTo(autosaveKey());
}

function bindUnloadSave() {
  window.addEventListener('beforeunload', writeOnUnload);
  window.addEventListener('pagehide', writeOnUnload);
}
