// The project's undo history: every change to tables, graphs, results, blots
// and the project name can be undone and redone (schematics keep their own
// history, schem-history.js). How to take part, after changing state.project:
//
//   recordStep('粘贴')                       one undoable step
//   recordStep('输入', { merge: key })       folds into the newest step when
//                                            that has the same key (typing in
//                                            one cell is one step)
//   amendStep()                              folds data derived from the
//                                            newest state (rebuilt results)
//                                            into it, without a step
//
// undoStep() / redoStep() go back and forth; resetHistory() starts over when
// another project becomes the current one. A change nobody recorded becomes
// a step of its own at the next undo, so it is never lost.
//
// Each state is a snapshot of the project that shares every unchanged part
// (a whole table, one column's values) with the state before it, so a
// hundred steps on a large table hold only what each step changed.

var HISTORY_LIMIT = 100;
// Schematics have their own history; the project's leaves them as they are.
var HISTORY_OWN_FIELDS = { schematics: true };
var HISTORY_KEPT = { kept: true };

var projectHistory = {
  states: [],     // snapshots; states[at] is the project as it is now
  steps: [],      // steps[i] leads from states[i] to states[i + 1]
  at: 0,
  project: null   // the project the snapshots belong to
};

function historyIsRecordOf(value) {
  return value !== null && typeof value === 'object';
}

// An element of the older list that stands for `item` at index k: the record
// with the same id, else the element at the same index.
function historyPartner(older, item, k) {
  if (!Array.isArray(older)) return undefined;
  if (historyIsRecordOf(item) && !Array.isArray(item) && typeof item.id === 'string') {
    if (older[k] && older[k].id === item.id) return older[k];
    for (var i = 0; i < older.length; i++) {
      if (older[i] && older[i].id === item.id) return older[i];
    }
    return undefined;
  }
  return older[k];
}

function historySetField(record, key, value) {
  if (key === '__proto__') Object.defineProperty(record, key, { value: value, enumerable: true, writable: true, configurable: true });
  else record[key] = value;
}

// The snapshot of `live`, reusing `older` (or its parts) wherever the content
// is the same. Values follow JSON: members without a value are left out,
// an undefined list entry is null.
function historySnapshot(live, older) {
  if (live === undefined || typeof live === 'function') return null;
  if (!historyIsRecordOf(live) || live === HISTORY_KEPT) return live;
  if (Array.isArray(live)) return historySnapshotList(live, older);
  var keys = Object.keys(live).filter(function (key) {
    return live[key] !== undefined && typeof live[key] !== 'function';
  });
  var oldKeys = historyIsRecordOf(older) && !Array.isArray(older) ? Object.keys(older) : null;
  var same = !!oldKeys && oldKeys.length === keys.length;
  var copy = {};
  keys.forEach(function (key, i) {
    var part = historySnapshot(live[key], oldKeys ? older[key] : undefined);
    if (!same || oldKeys[i] !== key || part !== older[key]) same = false;
    historySetField(copy, key, part);
  });
  return same ? older : copy;
}

// Long lists of plain values (a column's cells) are kept in chunks, so a
// step that changes one cell of a long column holds one new chunk.
var HISTORY_CHUNK = 512;

function HistoryCells(length, chunks) {
  this.length = length;
  this.chunks = chunks;
}

// The cells live[start..end) as stored (an undefined entry is null), or
// `older` itself when it already holds exactly them. The loops touch only
// local names: they run over every cell of the project at each step.
function historyCellRun(live, start, end, older) {
  var same = !!older && older.length === end - start;
  var k, v, w;
  for (k = start; same && k < end; k++) {
    v = live[k];
    if (v === undefined) v = null;
    w = older[k - start];
    if (v !== w && (v === v || w === w)) same = false;
  }
  if (same) return older;
  // A slice keeps the column's compact storage (a list of numbers only
  // stays a list of unboxed doubles); holes and undefined become null.
  var cells = live.slice(start, end);
  for (k = 0; k < cells.length; k++) {
    if (cells[k] === undefined) cells[k] = null;
  }
  return cells;
}

function historySnapshotList(live, older) {
  var n = live.length;
  var chunk = HISTORY_CHUNK;
  var plain = true;
  for (var k = 0; k < n; k++) {
    var v = live[k];
    if ((typeof v === 'object' && v !== null) || typeof v === 'function') { plain = false; break; }
  }
  if (plain && n <= chunk) return historyCellRun(live, 0, n, Array.isArray(older) ? older : null);
  if (plain) {
    var isCells = older instanceof HistoryCells;
    var oldChunks = isCells ? older.chunks : [];
    var chunks = [];
    var shared = isCells && older.length === n;
    for (var start = 0, c = 0; start < n; start += chunk, c++) {
      chunks.push(historyCellRun(live, start, Math.min(n, start + chunk), oldChunks[c]));
      if (chunks[c] !== oldChunks[c]) shared = false;
    }
    return shared ? older : new HistoryCells(n, chunks);
  }
  var oldList = Array.isArray(older) ? older : null;
  var copy = new Array(n);
  var same = !!oldList && oldList.length === n;
  for (var i = 0; i < n; i++) {
    copy[i] = historySnapshot(live[i], historyPartner(oldList, live[i], i));
    if (same && copy[i] !== oldList[i]) same = false;
  }
  return same ? oldList : copy;
}

function historyPlainList(list) {
  for (var k = 0; k < list.length; k++) {
    var v = list[k];
    if (typeof v === 'object' && v !== null) return false;
  }
  return true;
}

// The live form of snapshot `to`, made from `live`, whose content is
// snapshot `from`: parts the two snapshots share keep their live objects,
// everything else is copied out of `to`.
function historyRestore(live, from, to) {
  if (to === from && live !== undefined) return live;
  if (!historyIsRecordOf(to)) return to;
  if (to instanceof HistoryCells) return [].concat.apply([], to.chunks);
  if (Array.isArray(to) && historyPlainList(to)) return to.slice();
  if (Array.isArray(to)) {
    var list = new Array(to.length);
    var fromList = Array.isArray(from) && Array.isArray(live) && live.length === from.length ? from : null;
    for (var k = 0; k < to.length; k++) {
      var partner = historyPartner(fromList, to[k], k);
      var m = partner === undefined ? -1 : (fromList[k] === partner ? k : fromList.indexOf(partner));
      list[k] = historyRestore(m >= 0 ? live[m] : undefined, m >= 0 ? partner : undefined, to[k]);
    }
    return list;
  }
  var record = {};
  var fromRecord = historyIsRecordOf(from) && historyIsRecordOf(live) ? from : null;
  Object.keys(to).forEach(function (key) {
    historySetField(record, key, historyRestore(fromRecord ? live[key] : undefined, fromRecord ? from[key] : undefined, to[key]));
  });
  return record;
}

// The project as a snapshot, its own-history fields left as markers.
function projectSnapshot(project, older) {
  return historySnapshot(projectView(project), older);
}

// Rewrites the live project (the same object, so every holder of it stays
// current) into snapshot `to`; fields with their own history keep their live
// value in the place the snapshot gives them.
function restoreProject(project, from, to) {
  var own = {};
  Object.keys(HISTORY_OWN_FIELDS).forEach(function (key) {
    if (Object.prototype.hasOwnProperty.call(project, key)) own[key] = project[key];
  });
  var fields = {};
  Object.keys(to).forEach(function (key) {
    if (to[key] === HISTORY_KEPT) {
      if (Object.prototype.hasOwnProperty.call(own, key)) fields[key] = own[key];
      return;
    }
    var fromPart = from && Object.prototype.hasOwnProperty.call(from, key) ? from[key] : undefined;
    var livePart = Object.prototype.hasOwnProperty.call(project, key) ? project[key] : undefined;
    fields[key] = historyRestore(fromPart === undefined ? undefined : livePart, fromPart, to[key]);
  });
  Object.keys(project).forEach(function (key) { delete project[key]; });
  Object.keys(fields).forEach(function (key) { historySetField(project, key, fields[key]); });
  Object.keys(own).forEach(function (key) {
    if (!Object.prototype.hasOwnProperty.call(project, key)) historySetField(project, key, own[key]);
  });
}

// The snapshot of `live` when nothing but what lies under the path (a list of
// keys: ['tables', 2, 'columns', 4]) changed since `older`: everything off the
// path is `older`'s own, so a key typed into one cell of a large project
// walks one column, not every cell. The last key may also name a record
// appended to its list since `older`. Undefined when `older` has another shape
// along the path (the caller then takes the whole snapshot).
function historySnapshotAlong(live, older, path, depth) {
  if (depth === path.length) return historySnapshot(live, older);
  if (!historyIsRecordOf(live) || !historyIsRecordOf(older) || older instanceof HistoryCells) return undefined;
  var key = path[depth];
  var copy;
  if (Array.isArray(live)) {
    if (!Array.isArray(older) || typeof key !== 'number') return undefined;
    // A record added at the end of the list (an imported table) is the
    // path's last step: the list is the older one with its snapshot after.
    if (key === older.length && live.length === key + 1 && depth + 1 === path.length) {
      copy = older.slice();
      copy.push(historySnapshot(live[key], undefined));
      return copy;
    }
    if (older.length !== live.length) return undefined;
    var item = live[key];
    if (historyIsRecordOf(item) && typeof item.id === 'string' && !(historyIsRecordOf(older[key]) && older[key].id === item.id)) return undefined;
    copy = older.slice();
  } else {
    if (Array.isArray(older)) return undefined;
    var keys = Object.keys(live).filter(function (k) { return live[k] !== undefined && typeof live[k] !== 'function'; });
    var oldKeys = Object.keys(older);
    if (keys.length !== oldKeys.length) return undefined;
    for (var i = 0; i < keys.length; i++) if (keys[i] !== oldKeys[i]) return undefined;
    copy = {};
    oldKeys.forEach(function (k) { historySetField(copy, k, older[k]); });
  }
  if (!Object.prototype.hasOwnProperty.call(older, key)) return undefined;
  var part = historySnapshotAlong(live[key], older[key], path, depth + 1);
  if (part === undefined) return undefined;
  if (part === older[key]) return older;
  historySetField(copy, key, part);
  return copy;
}

// Whether snapshots a and b hold the same parts everywhere off the path.
function historySameOffPath(a, b, path, depth) {
  if (a === b || depth === path.length) return true;
  if (!historyIsRecordOf(a) || !historyIsRecordOf(b) || Array.isArray(a) !== Array.isArray(b)) return false;
  var keys = Object.keys(a);
  var otherKeys = Object.keys(b);
  if (keys.length !== otherKeys.length) return false;
  for (var i = 0; i < keys.length; i++) {
    if (keys[i] !== otherKeys[i]) return false;
    if (keys[i] !== String(path[depth]) && a[keys[i]] !== b[keys[i]]) return false;
  }
  return historySameOffPath(a[path[depth]], b[path[depth]], path, depth + 1);
}

function projectView(project) {
  var view = {};
  Object.keys(project).forEach(function (key) {
    historySetField(view, key, Object.prototype.hasOwnProperty.call(HISTORY_OWN_FIELDS, key) ? HISTORY_KEPT : project[key]);
  });
  return view;
}

// The project's snapshot when only what lies under `path` changed since
// `older` (the whole snapshot when there is no path or the shapes differ).
function projectSnapshotAlong(project, older, path) {
  if (path && historyIsRecordOf(older)) {
    var snap = historySnapshotAlong(projectView(project), older, path, 0);
    if (snap !== undefined) return snap;
  }
  return projectSnapshot(project, older);
}

// Where the user was when a step was made, so undoing it shows that place.
function historyPlace() {
  return {
    view: state.view,
    activeTableId: state.activeTableId,
    activeGraphId: state.activeGraphId,
    activeResultId: state.activeResultId,
    activeBlotId: state.activeBlotId
  };
}

// Forgets every step; the current project (or none) is the starting state.
function resetHistory() {
  projectHistory.project = state.project || null;
  projectHistory.states = state.project ? [projectSnapshot(state.project, undefined)] : [];
  projectHistory.steps = [];
  projectHistory.at = 0;
}

// The history of the current project; another project installed without a
// reset starts it again.
function currentHistory() {
  if (projectHistory.project !== state.project) resetHistory();
  return projectHistory;
}

// Records the project as it is now as one step after the present state.
// Returns whether anything changed. options.merge: a key; when the newest
// step carries the same key and nothing was undone since, the change joins
// it. options.place: where to return on undo (default: where the user is).
// options.along: a path of keys under which alone the project changed since
// the last record (one cell's column), so only that part is compared.
function recordStep(label, options) {
  if (!state.project) return false;
  var history = currentHistory();
  var present = history.states[history.at];
  var along = options && Array.isArray(options.along) ? options.along : null;
  var snap = projectSnapshotAlong(state.project, present, along);
  if (snap === present) return false;
  var merge = options && options.merge != null ? String(options.merge) : null;
  var newest = history.steps[history.at - 1];
  if (merge !== null && newest && newest.merge === merge && history.at === history.states.length - 1) {
    // Typing back to where the step began leaves no step.
    var start = history.states[history.at - 1];
    var back = along && historySameOffPath(present, start, along, 0) ?
      projectSnapshotAlong(state.project, start, along) === start :
      projectSnapshot(state.project, start) === start;
    if (back) {
      history.states.pop();
      history.steps.pop();
      history.at--;
    } else {
      history.states[history.at] = snap;
    }
    return true;
  }
  history.states.length = history.at + 1;
  history.steps.length = history.at;
  history.states.push(snap);
  history.steps.push({ label: String(label || ''), merge: merge, place: (options && options.place) || historyPlace() });
  history.at++;
  if (history.steps.length > HISTORY_LIMIT) {
    var drop = history.steps.length - HISTORY_LIMIT;
    history.states.splice(0, drop);
    history.steps.splice(0, drop);
    history.at -= drop;
  }
  return true;
}

// Makes the present state what the project is now, without a step: for
// data that follows from the present state (results rebuilt from its
// tables), which undo and redo must then bring back with it.
function amendStep() {
  if (!state.project) return;
  var history = currentHistory();
  history.states[history.at] = projectSnapshot(state.project, history.states[history.at]);
}

function canUndo() {
  var history = currentHistory();
  return history.at > 0;
}

function canRedo() {
  var history = currentHistory();
  return history.at < history.states.length - 1;
}

// Pending work that belongs to the step being undone: a cell being typed
// in is recorded first (grid-edits.js sets this hook).
var historyBeforeMove = [];

// Moves the project to state `target` of the history; returns the step that
// was undone or redone.
function moveHistory(target) {
  var history = currentHistory();
  var from = history.states[history.at];
  var to = history.states[target];
  var step = history.steps[Math.min(history.at, target)];
  restoreProject(state.project, from, to);
  history.at = target;
  // Each state holds the results built from its own tables (the rebuild
  // after an edit is folded into the edit's state), so they come back as
  // they were, without building them again.
  return step;
}

// Shows where a step was made: its view and records, where they still exist.
function showHistoryPlace(place) {
  if (!place) return;
  state.view = place.view;
  ['activeTableId', 'activeGraphId', 'activeResultId', 'activeBlotId'].forEach(function (key) {
    state[key] = place[key];
  });
  ['table', 'graph', 'result', 'blot'].forEach(function (kind) {
    if (typeof RECORD_KINDS === 'undefined' || !RECORD_KINDS[kind]) return;
    var active = RECORD_KINDS[kind].active;
    if (!currentRecord(kind)) state[active] = firstRecordId(kindList(kind));
  });
}

function afterHistoryMove(step, message) {
  showHistoryPlace(step.place);
  var nameBox = typeof byId === 'function' ? byId('projectName') : null;
  if (nameBox && state.project && nameBox.value !== String(state.project.name == null ? '' : state.project.name)) {
    nameBox.value = state.project.name == null ? '' : String(state.project.name);
  }
  if (typeof renderAll === 'function') renderAll();
  if (typeof toast === 'function') toast(message);
}

function settlePendingEdits() {
  historyBeforeMove.forEach(function (settle) { settle(); });
  // Changes that nobody recorded become a step of their own.
  recordStep('');
}

function undoStep() {
  if (!state.project) return false;
  settlePendingEdits();
  var history = currentHistory();
  if (history.at === 0) {
    if (typeof toast === 'function') toast('没有可撤销的操作');
    return false;
  }
  var step = moveHistory(history.at - 1);
  afterHistoryMove(step, step.label ? '已撤销：' + step.label : '已撤销');
  return true;
}

function redoStep() {
  if (!state.project) return false;
  settlePendingEdits();
  var history = currentHistory();
  if (history.at >= history.states.length - 1) {
    if (typeof toast === 'function') toast('没有可重做的操作');
    return false;
  }
  var step = moveHistory(history.at + 1);
  afterHistoryMove(step, step.label ? '已重做：' + step.label : '已重做');
  return true;
}

// ---- changes that reach the autosave without a step of their own

// Typing in one text field is one step: every change made while the same
// field keeps the focus joins the step its first keystroke began.
var historyFocus = { session: 0 };

// Installed once by the page's global handlers.
function bindHistoryFocus() {
  document.addEventListener('focusin', function () { historyFocus.session++; }, true);
}

var HISTORY_TYPED_INPUTS = /^(|text|search|number|range|email|url|tel|color)$/;

function typingMergeKey() {
  var el = typeof document !== 'undefined' && document ? document.activeElement : null;
  if (!el) return null;
  var typed = el.isContentEditable || el.tagName === 'TEXTAREA' ||
    (el.tagName === 'INPUT' && HISTORY_TYPED_INPUTS.test(String(el.getAttribute('type') || '').toLowerCase()));
  return typed ? 'typing:' + historyFocus.session : null;
}

// Called by the autosave for every change: a change that its maker did not
// record (a field typed in, a setting switched) becomes a step here.
// `along`: where alone the project changed, when the caller knows (see
// recordStep).
function noteProjectChange(along) {
  recordStep('', { merge: typingMergeKey(), along: along });
}

// The action of a toast after a destructive change: "已清空 · 撤销".
var UNDO_ACTION = { label: '撤销', run: function () { undoStep(); } };
