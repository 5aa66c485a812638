// The one workbench state of the page: the current project, the view shown,
// the active record of each kind and the pending work of the editors.
var state = {
  project: null,
  view: 'data',
  activeTableId: null,
  activeGraphId: null,
  activeResultId: null,
  activeBlotId: null,
  activeSchematicId: null,
  schemSel: null,
  schemZoom: 1,
  schemConnect: null,
  chart: null,
  saveTimer: null,
  filePath: null,
  cloudId: null,
  authKey: null,
  projCount: 0
};
