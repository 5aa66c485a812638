// The command table: every button with a command name (data-cmd) runs the
// operation listed here. Commands of features not yet on the page are
// collected in laterCommands and do nothing.

var COMMANDS = {
  addTable: function () { addTable(); },
  addGraph: function () {
    if (!kindList('table').length) { toast('请先新建数据表'); return; }
    runCommand('graphFromTable');
  },
  analysisMenu: function () { setAnalysisMenu(byId('analysisMenu').hidden); },
  analysis: function (target, kind) { openAnalysis(kind); },
  copyResult: function () { copyResult(); },
  csvResult: function () { exportResultCsv(); },
  pngResult: function () { exportResultPng(); },
  pdfResult: function () { exportResultPdf(); },
  addRow: function () { addRow(); },
  addCol: function () { addCol(); },
  clearTable: function () { clearTable(); },
  deleteTable: function () { deleteTable(); },
  deleteGraph: function () { deleteCurrentRecord('graph'); },
  deleteResult: function () { deleteCurrentRecord('result'); },
  deleteBlot: function () { deleteCurrentRecord('blot'); },
  deleteSchematic: function () { deleteCurrentRecord('schematic'); },
  save: function () { saveProjectFile(false); },
  saveAs: function () { saveProjectFile(true); },
  open: function () {
    if (isDesktop()) openProjectNative();
    else openProjectBrowser();
  },
  importCsv: function () { byId('fileTable').click(); },
  toggleInspector: function () { toggleInspector(); },
  manual: function () { openManual(); },
  loadDemo: function () { loadDemo(); },
  new: function () { newProject(); },
  myProjects: function () { showMyProjects(); },
  deleteProject: function () { deleteCurrentProject(); },
  projectPick: function (target) { pickProject(target); },
  projectsAll: function (target) { pickAllProjects(target); },
  projectsExpand: function () { toggleProjectsExpanded(); },
  projectOpen: function (target) { openProjectByPath(target.getAttribute('data-path')); },
  projectDelete: function (target) {
    var path = target.getAttribute('data-path');
    deleteRecentProject(path, recentEntryName(path));
  },
  projectsDeleteSelected: function () { deleteSelectedProjects(); },
  updOpen: function () { openAnnouncedUpdate(); },
  update: function (target, payload) { showUpdateState(payload); },
  exportCsvTable: function () { exportCsvTable(); },
  exportSvg: function () { exportSvg(); },
  exportPng: function () { exportPng(); },
  exportPdf: function () { exportPdf(); },
  exportTiff: function () { exportTiff(); },
  exportPdfRaster: function () { exportPdfRaster(); },
  copyChart: function () { copyChart(); },
  graphFromTable: function () { graphFromTable(); },
  graphFromResult: function () { graphFromResult(); },
  addSignif: function () { addSignif(); },
  delSignif: function (target) { delSignif(target); },
  graphTheme: function (target, key) { graphTheme(key); },
  graphSize: function (target, key) { graphSize(key); },
  prefs: function () { togglePrefs(); },
  applyPref: function (target, value) { applyPrefValue(target, value); },
  support: function () { openSupport(); },
  addBlot: function () { addBlot(); },
  addBlotRow: function () { addBlotRow(); },
  delBlotRow: function (target) { delBlotRow(target); },
  importGel: function () { importGel(); },
  replaceBand: function (target) { replaceBand(target); },
  bandDensitometry: function () { bandDensitometry(); },
  addSchematic: function () { addSchematic(); },
  schemTemplates: function () { openSchemTemplateModal(); },
  schemTemplate: function (target, key) { applySchematicTemplate(key); },
  schemZoomIn: function () { setSchemZoom(schemZoomStep(state.schemZoom, 1)); },
  schemZoomOut: function () { setSchemZoom(schemZoomStep(state.schemZoom, -1)); },
  schemZoomFit: function () { setSchemZoom(1); },
  schemUndo: function () { undoSchem(); },
  // The schematic view undoes in the shown schematic's own history.
  undo: function () {
    if (state.view === 'schematic') undoSchem();
    else undoStep();
  },
  // The grid selects its whole table; elsewhere the page's own selection.
  selectAll: function () {
    if (typeof selectWholeTable === 'function' && selectWholeTable()) return;
    document.execCommand('selectAll');
  },
  redo: function () {
    if (state.view === 'schematic') toast('没有可重做的操作');
    else redoStep();
  },
  schemClear: function () { clearSchematic(); },
  schemDup: function () { duplicateSchemItem(); },
  schemLink: function (target) { startSchemLink(target ? target.getAttribute('data-kind') : null); },
  schemUnlink: function () { unlinkSchemItem(); },
  schemAutoLayout: function () { autoLayoutSchem(); },
  schemDel: function () { deleteSchemItem(); },
  schemFront: function () { layerSchemItem(true); },
  schemBack: function () { layerSchemItem(false); },
  schemKey: function (target, event) { onSchemKey(event); }
};

// Cloud storage.
var laterCommands = new Set([
  'cloudSave'
]);

// Runs a command by name; `target` is the element that carried it, `arg`
// what the caller read from it. Unknown names do nothing.
function runCommand(name, target, arg) {
  if (Object.prototype.hasOwnProperty.call(COMMANDS, name)) {
    COMMANDS[name](target, arg);
    return true;
  }
  return laterCommands.has(name);
}

function setAnalysisMenu(open) {
  var menu = byId('analysisMenu');
  if (!menu) return;
  menu.hidden = !open;
  var button = byId('analysisBtn');
  if (button) button.setAttribute('aria-expanded', open ? 'true' : 'false');
}

