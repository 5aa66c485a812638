// Start-up binding of the data services, run once by the page's init: the
// grid, the project and table file choosers, and the write on page unload.

function bindFileChoosers() {
  var project = document.getElementById('fileProject');
  var table = document.getElementById('fileTable');
  if (project) project.addEventListener('change', onProjectFileChosen);
  if (table) table.addEventListener('change', onTableFileChosen);
}

function bindGrid() {
  bindSheet();
  bindFileChoosers();
  bindUnloadSave();
}
