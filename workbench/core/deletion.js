// Deleting the shown graph, result, blot figure or schematic. The active id
// of the kind moves to the first remaining record; when none remains the
// workbench returns to the data view. (Tables are deleted by deleteTable,
// which also removes what refers to them.)

var DELETIONS = {
  graph: { heading: '删除图表', question: '」？数据表不会受影响。', toast: '已删除图表' },
  result: { toast: '已删除结果' },
  blot: { toast: '已删除拼图' },
  schematic: { toast: '已删除示意图', clearsSelection: true }
};

// Takes the record out of its list and settles the active id and the view.
function removeRecord(kind, id) {
  var list = kindList(kind);
  for (var i = list.length - 1; i >= 0; i--) {
    if (list[i] && list[i].id === id) list.splice(i, 1);
  }
  state[RECORD_KINDS[kind].active] = firstRecordId(list);
  if (!list.length && viewKind(state.view) === kind) state.view = 'data';
}

function deleteCurrentRecord(kind) {
  var record = currentRecord(kind);
  if (!record) return;
  var rule = DELETIONS[kind];
  function remove() {
    removeRecord(kind, record.id);
    if (rule.clearsSelection) state.schemSel = null;
    recordStep(rule.toast.replace(/^已/, ''));
    renderAll();
    toast(rule.toast, kind === 'schematic' ? undefined : UNDO_ACTION);
  }
  if (rule.heading) {
    openModal(dialogText(rule.heading, '确定删除「' + (record.name == null ? '' : record.name) + rule.question), '删除', remove);
  } else {
    remove();
  }
}
