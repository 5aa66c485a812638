// Undo for schematics: snapshots of {canvas width, height, items} taken
// before each change, at most 50 in all. Each snapshot remembers the
// schematic it was taken from, and undo restores only the active
// schematic's own, so that switching schematics never copies one drawing
// over another; opening another project empties the history.

var SCHEM_HISTORY_LIMIT = 50;
var schemHistory = [];

function schemSnapshotText(doc) {
  return JSON.stringify({ w: doc.width, h: doc.height, items: doc.items });
}

// Adds a snapshot unless it equals the newest one of the same schematic;
// the oldest snapshots go once there are more than the limit.
function pushSchemSnapshot(history, schematicId, text) {
  for (var i = history.length - 1; i >= 0; i--) {
    if (history[i].schematicId === schematicId) {
      if (history[i].text === text) return false;
      break;
    }
  }
  history.push({ schematicId: schematicId, text: text });
  if (history.length > SCHEM_HISTORY_LIMIT) history.splice(0, history.length - SCHEM_HISTORY_LIMIT);
  return true;
}

// Takes the newest readable snapshot of the schematic off the history (an
// unreadable one is dropped on the way); null when it has none.
function takeSchemSnapshot(history, schematicId) {
  for (var i = history.length - 1; i >= 0; i--) {
    if (history[i].schematicId !== schematicId) continue;
    var text = history.splice(i, 1)[0].text;
    var snap = null;
    try { snap = JSON.parse(text); } catch (e) { snap = null; }
    if (snap && typeof snap === 'object' && Array.isArray(snap.items)) return snap;
  }
  return null;
}

function restoreSchemSnapshot(doc, snap) {
  doc.items = snap.items;
  if (snap.w) doc.width = snap.w;
  if (snap.h) doc.height = snap.h;
}

function snapSchem() {
  var doc = currentRecord('schematic');
  if (doc) pushSchemSnapshot(schemHistory, doc.id, schemSnapshotText(doc));
}

function clearSchemHistory() {
  schemHistory.length = 0;
}

function undoSchem() {
  var doc = currentRecord('schematic');
  var snap = doc ? takeSchemSnapshot(schemHistory, doc.id) : null;
  if (!snap) {
    toast('没有可撤回的操作');
    return;
  }
  restoreSchemSnapshot(doc, snap);
  state.schemSel = null;
  renderSchematicEdit();
  toast('已撤回上一步');
}
