// Record lookups in the current project. Loaded projects are taken as they
// stand, so a list may be missing; that reads as "no such record".

function recordById(listName, id) {
  var project = state.project;
  var list = project ? project[listName] : null;
  if (id == null || !Array.isArray(list)) return null;
  for (var i = 0; i < list.length; i++) {
    if (list[i] && list[i].id === id) return list[i];
  }
  return null;
}

function tableById(id) { return recordById('tables', id); }
function graphById(id) { return recordById('graphs', id); }
function resultById(id) { return recordById('results', id); }
function blotById(id) { return recordById('blots', id); }
function schematicById(id) { return recordById('schematics', id); }

function activeTable() { return tableById(state.activeTableId); }
function activeGraph() { return graphById(state.activeGraphId); }
function activeResult() { return resultById(state.activeResultId); }
function activeBlot() { return blotById(state.activeBlotId); }
function activeSchematic() { return schematicById(state.activeSchematicId); }
