// Page-wide handlers, installed once at start-up: clicks routed by the marks
// on the clicked element, the keyboard, the inspector's edits, the project
// name box and the modal layer. (The grid and the file choosers are bound by
// bindGrid.)

// Navigation entries, in the order the click handler tests them.
var ENTRY_CLICKS = [
  { kind: 'table', mark: 'data-table-id' },
  { kind: 'graph', mark: 'data-graph-id' },
  { kind: 'result', mark: 'data-result-id' },
  { kind: 'blot', mark: 'data-blot-id' },
  { kind: 'schematic', mark: 'data-schematic-id' }
];

function bindGlobal() {
  if (pageUi.bound) return;
  pageUi.bound = true;
  document.addEventListener('click', onPageClick);
  document.addEventListener('keydown', onPageKey);
  bindInputLimits();
  bindHistoryFocus();
  modalRootElement().addEventListener('click', onModalClick);
  var inspector = byId('inspector');
  inspector.addEventListener('input', onInspectorEdit);
  inspector.addEventListener('change', onInspectorEdit);
  byId('projectName').addEventListener('input', onProjectNameInput);
}

function showEntry(kind, id) {
  state[RECORD_KINDS[kind].active] = id;
  if (kind === 'schematic') state.schemSel = null;
  state.view = RECORD_KINDS[kind].view;
  renderAll();
}

function onPageClick(event) {
  var target = event.target;
  if (!target || typeof target.closest !== 'function') return;
  var hit;
  for (var i = 0; i < ENTRY_CLICKS.length; i++) {
    hit = target.closest('[' + ENTRY_CLICKS[i].mark + ']');
    if (hit) {
      showEntry(ENTRY_CLICKS[i].kind, hit.getAttribute(ENTRY_CLICKS[i].mark));
      return;
    }
  }
  if ((hit = target.closest('[data-template]'))) {
    closeModal();
    runCommand('schemTemplate', hit, hit.getAttribute('data-template'));
    return;
  }
  if ((hit = target.closest('[data-pref]'))) {
    runCommand('applyPref', hit, hit.getAttribute('data-value'));
    closePrefs();
    return;
  }
  if (!target.closest('#prefsArea')) closePrefs();
  if ((hit = target.closest('[data-theme-chip]'))) {
    runCommand('graphTheme', hit, hit.getAttribute('data-theme-chip'));
    return;
  }
  if ((hit = target.closest('[data-size]'))) {
    runCommand('graphSize', hit, hit.getAttribute('data-size'));
    return;
  }
  if ((hit = target.closest('[data-quick], [data-analysis]'))) {
    if (hit.hasAttribute('data-analysis')) setAnalysisMenu(false);
    runCommand('analysis', hit, hit.getAttribute('data-quick') || hit.getAttribute('data-analysis'));
    return;
  }
  if ((hit = target.closest('[data-cmd]'))) {
    if (!hit.disabled) runCommand(hit.getAttribute('data-cmd'), hit);
    return;
  }
  if (!target.closest('#analysisArea')) setAnalysisMenu(false);
}

function inFormField(el) {
  return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || el.isContentEditable);
}

function onPageKey(event) {
  var key = event.key;
  var mod = event.ctrlKey || event.metaKey;
  if (mod && !event.altKey && (key === 's' || key === 'S')) {
    event.preventDefault();
    runCommand('save');
    return;
  }
  if (key === 'Escape') {
    closeModal();
    setAnalysisMenu(false);
    if (state.schemConnect) {
      if (typeof cancelSchemLink === 'function') cancelSchemLink();
      else state.schemConnect = null;
    }
    if (state.view === 'schematic' && state.schemSel != null) {
      state.schemSel = null;
      renderView();
      renderInspector();
    }
    return;
  }
  var history = historyKey(event);
  if (history && ownsHistoryKeys(document.activeElement)) {
    event.preventDefault();
    runCommand(history);
    return;
  }
  if (history) return;
  if (state.view !== 'schematic' || inFormField(document.activeElement)) return;
  if (state.schemSel != null && /^(Delete|Backspace|ArrowUp|ArrowDown|ArrowLeft|ArrowRight)$/.test(key)) {
    event.preventDefault();
    runCommand('schemKey', null, event);
  }
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo (Cmd on a Mac): the command
// name, or null for any other key.
function historyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  var key = String(event.key).toLowerCase();
  if (key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (key === 'y' && !event.shiftKey) return 'redo';
  return null;
}

// Text fields keep their own undo while they have the focus (their typing
// is one step of the project's history once it is done), and so do the
// dialogs and the chat panel; the grid's cells and everything else undo in
// the project.
function ownsHistoryKeys(el) {
  if (!el || typeof el.closest !== 'function') return true;
  if (el.closest('.modal-root, .chat-overlay')) return false;
  return !inFormField(el) || !!el.closest('#gridWrap .sheet-rows');
}

function onProjectNameInput(event) {
  if (!state.project) return;
  state.project.name = event.target.value;
  if (typeof scheduleSave === 'function') scheduleSave();
}
