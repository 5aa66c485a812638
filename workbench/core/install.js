// Makes a project the current one: the first record of each kind becomes
// active and the data view is shown. The name box and the full render belong
// to the page; renderAll is called once the page defines it.

function firstRecordId(list) {
  return Array.isArray(list) && list.length && list[0] && list[0].id != null ? list[0].id : null;
}

function installProject(project) {
  state.project = project;
  state.activeTableId = firstRecordId(project.tables);
  state.activeGraphId = firstRecordId(project.graphs);
  state.activeResultId = firstRecordId(project.results);
  state.activeBlotId = firstRecordId(project.blots);
  state.activeSchematicId = firstRecordId(project.schematics);
  state.schemSel = null;
  state.schemConnect = null;
  // Undo steps belong to the schematics of the project they were made in.
  if (typeof clearSchemHistory === 'function') clearSchemHistory();
  if (typeof resetHistory === 'function') resetHistory();
  state.view = 'data';
  if (typeof renderAll === 'function') renderAll();
}
