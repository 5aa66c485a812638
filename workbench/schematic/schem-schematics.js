// Whole schematics: a new blank canvas, the template picker and a schematic
// made from a template.

function showNewSchematic(doc) {
  schematicList().push(doc);
  state.activeSchematicId = doc.id;
  state.schemSel = null;
  state.schemConnect = null;
  state.view = 'schematic';
  renderAll();
}

function addSchematic() {
  if (!state.project) return;
  showNewSchematic(QuarnSchematic.newDoc('示意图 ' + (schematicList().length + 1), 960, 620));
  toast('已新建示意图，从左侧元件库添加元件');
}

function openSchemTemplateModal() {
  var cards = QuarnSchematic.templates().map(function (t) {
    return '<button type="button" class="schem-template" data-template="' + esc(t.key) + '">' +
      '<b class="schem-template-name">' + esc(t.name) + '</b><span class="schem-template-desc">' + esc(t.desc) + '</span></button>';
  }).join('');
  openModal('<div class="schem-template-head"><h2 class="modal-title">选择示意图模板</h2>' +
    '<button type="button" class="btn btn-icon" data-modal-cancel title="关闭" aria-label="关闭">×</button></div>' +
    '<div class="schem-template-grid">' + cards + '</div>', null, null, { bare: true, wide: true });
}

function applySchematicTemplate(key) {
  if (!state.project) return;
  var template = QuarnSchematic.templates().filter(function (t) { return t.key === key; })[0];
  if (!template) return;
  var doc = template.make();
  if (!doc) return;
  doc.name = template.name;
  showNewSchematic(doc);
  toast('已新建模板：' + template.name);
}
