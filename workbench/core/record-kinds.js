// The five kinds of project records the workbench shows: where each lives in
// the project, which active id of `state` points at it, which view shows it
// and where its navigation list is drawn.

var RECORD_KINDS = {
  table: { list: 'tables', active: 'activeTableId', view: 'data', navList: 'navTables', emptyNote: '还没有数据表' },
  graph: { list: 'graphs', active: 'activeGraphId', view: 'graph', navList: 'navGraphs', emptyNote: '还没有图表' },
  blot: { list: 'blots', active: 'activeBlotId', view: 'blot', navList: 'navBlots', emptyNote: '还没有拼图' },
  schematic: { list: 'schematics', active: 'activeSchematicId', view: 'schematic', navList: 'navSchematics', emptyNote: '还没有示意图' },
  result: { list: 'results', active: 'activeResultId', view: 'result', navList: 'navResults', emptyNote: '运行分析后出现在这里' }
};

// Navigation order, top to bottom.
var NAV_KINDS = ['table', 'graph', 'blot', 'schematic', 'result'];

function kindList(kind) {
  var project = state.project;
  var list = project ? project[RECORD_KINDS[kind].list] : null;
  return Array.isArray(list) ? list : [];
}

// The record the workbench shows for a kind. An active id that no longer
// resolves falls back to the first record of the list, and that id is kept.
function currentRecord(kind) {
  var kindInfo = RECORD_KINDS[kind];
  var list = kindList(kind);
  var record = recordById(kindInfo.list, state[kindInfo.active]);
  if (record) return record;
  record = null;
  for (var i = 0; i < list.length && !record; i++) if (list[i]) record = list[i];
  state[kindInfo.active] = record && record.id != null ? record.id : null;
  return record;
}

// Which kind of record a view shows; any unknown view is the result view.
function viewKind(view) {
  if (view === 'data') return 'table';
  if (view === 'graph' || view === 'blot' || view === 'schematic') return view;
  return 'result';
}
