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
  showNewSchematic(QuarnSchematic.newDoc(interfaceText('示意图 ' + (schematicList().length + 1)), 960, 620));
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

// A schematic the workbench made (a template, the demonstration) in the
// interface language: its name, captions and texts. Names and readings the
// dictionary does not know stay as they are.
function schematicInInterfaceLanguage(doc) {
  if (!doc) return doc;
  if (typeof doc.name === 'string') doc.name = interfaceText(doc.name);
  (Array.isArray(doc.items) ? doc.items : []).forEach(function (item) {
    if (!isRecord(item)) return;
    if (typeof item.label === 'string' && item.label) item.label = interfaceText(item.label);
    if (typeof item.text === 'string' && item.text) item.text = interfaceText(item.text);
  });
  return doc;
}

function applySchematicTemplate(key) {
  if (!state.project) return;
  var template = QuarnSchematic.templates().filter(function (t) { return t.key === key; })[0];
  if (!template) return;
  var doc = template.make();
  if (!doc) return;
  doc.name = template.name;
  showNewSchematic(schematicInInterfaceLanguage(doc));
  toast('已新建模板：' + template.name);
}
