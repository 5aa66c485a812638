// Editing the items of the active schematic: adding from the palette,
// deleting, nudging, linking and unlinking, automatic layout, clearing,
// duplicating and layering. Each change that can be undone takes its
// snapshot first.

var SCHEM_LINK_ARROWS = ['arrow', 'arrowdash', 'arrowact', 'inhib'];
var SCHEM_TEXT_HINT = '双击编辑文字';

// The schematics list of the project, made a list when it is not one.
function schematicList() {
  if (!Array.isArray(state.project.schematics)) state.project.schematics = [];
  return state.project.schematics;
}

// The item added last, so that the next one added without a place lands
// beside it: {schematicId, itemId}.
var schemLastAdded = null;

function schemLastAddedIn(doc) {
  return schemLastAdded && schemLastAdded.schematicId === doc.id ? schemLastAdded.itemId : '';
}

function addCompToSchematic(key, x, y) {
  if (!state.project || !QuarnSchematic.has(key)) return;
  var doc = currentRecord('schematic');
  var fresh = !doc;
  if (!doc) {
    var list = schematicList();
    doc = QuarnSchematic.newDoc(interfaceText('示意图 ' + (list.length + 1)));
    list.push(doc);
    state.activeSchematicId = doc.id;
    state.view = 'schematic';
  }
  QuarnSchematic.normalize(doc);
  snapSchem();
  var given = typeof x === 'number' && typeof y === 'number' && isFinite(x) && isFinite(y);
  var item = QuarnSchematic.addItem(doc, key, given ? Math.round(x) : Math.round(doc.width / 2),
    given ? Math.round(y) : Math.round(doc.height / 2));
  if (!item) return;
  // A new text item shows a hint until it is edited; in English it starts
  // with the hint written in, as the engine's own hint is Chinese.
  if (key === 'text' && item.text === undefined && interfaceText(SCHEM_TEXT_HINT) !== SCHEM_TEXT_HINT) {
    item.text = interfaceText(SCHEM_TEXT_HINT);
  }
  // Without a place: beside the one added before, inside what the stage
  // shows, clear of the others where there is room.
  if (!given) {
    var at = QuarnSchematic.placeBeside(doc, item.id, schemLastAddedIn(doc), fresh ? null : schemVisibleArea());
    if (at) {
      item.x = at.x;
      item.y = at.y;
    }
  }
  schemLastAdded = { schematicId: doc.id, itemId: item.id };
  state.schemSel = item.id;
  if (fresh) renderAll();
  else renderSchematicEdit();
  toast('已添加「' + QuarnSchematic.compName(key) + '」，可拖动调整位置');
}

// The item and every arrow linked to it go together (and come back
// together on undo).
function deleteSchemItem() {
  var doc = currentRecord('schematic');
  var item = selectedSchemItem();
  if (!item) {
    toast('请先选中要删除的元件');
    return;
  }
  snapSchem();
  doc.items = doc.items.filter(function (it) {
    if (it === item) return false;
    var link = it && it.link;
    return !(link && (link.a === item.id || link.b === item.id));
  });
  state.schemSel = null;
  renderSchematicEdit();
  toast('已删除元件');
}

// Delete, Backspace and the arrow keys on the selected item.
function onSchemKey(event) {
  var key = event && event.key;
  if (key === 'Delete' || key === 'Backspace') {
    deleteSchemItem();
    return;
  }
  var step = schemNudge(key, !!(event && event.shiftKey));
  var item = selectedSchemItem();
  // A linked arrow's place follows its ends.
  if (!step || !item || item.link) return;
  snapSchem();
  item.x = (Number(item.x) || 0) + step.dx;
  item.y = (Number(item.y) || 0) + step.dy;
  repaintSchemItems([item.id]);
  // The position fields show the new place.
  renderInspector();
  scheduleSave();
}

function startSchemLink(kind) {
  var item = selectedSchemItem();
  if (!item) {
    toast('请先选中起点元件');
    return;
  }
  state.schemConnect = { a: item.id, kind: kind || 'arrow' };
  showSchemLinkCursor();
  toast('再点击另一个元件完成连线，Esc 取消');
  renderInspector();
}

function createSchemLink(targetId) {
  var doc = currentRecord('schematic');
  var link = state.schemConnect;
  if (!doc || !link) return;
  var start = schemItemById(doc, link.a);
  var target = schemItemById(doc, targetId);
  if (!start || !target || start === target) {
    toast('请选择另一个元件作为终点');
    return;
  }
  var before = schemSnapshotText(doc);
  var arrow = QuarnSchematic.addLink(doc, link.kind, start.id, target.id);
  state.schemConnect = null;
  showSchemLinkCursor();
  if (!arrow) {
    toast('连线失败');
    renderInspector();
    return;
  }
  // The undo step is kept only when there is something to undo.
  pushSchemSnapshot(schemHistory, doc.id, before);
  state.schemSel = arrow.id;
  renderSchematicEdit();
  toast('已创建连线，移动两端元件会自动跟随');
}

function cancelSchemLink(silent) {
  state.schemConnect = null;
  showSchemLinkCursor();
  if (!silent) toast('已取消连线');
  renderInspector();
}

function showSchemLinkCursor() {
  var stage = byId('schemScroll');
  if (stage) stage.classList.toggle('is-linking', !!state.schemConnect);
}

// The arrow keeps its place and angle and returns to its own length.
function unlinkSchemItem() {
  var item = selectedSchemItem();
  if (!item || !item.link) {
    toast('该元件不是连线');
    return;
  }
  snapSchem();
  delete item.link;
  delete item.len;
  renderSchematicEdit();
  toast('已解除连接，可自由拖动箭头');
}

function autoLayoutSchem() {
  var doc = currentRecord('schematic');
  if (!doc || !Array.isArray(doc.items) || !doc.items.length) {
    toast('画布还没有元件');
    return;
  }
  var before = schemSnapshotText(doc);
  if (!QuarnSchematic.autoLayout(doc)) {
    toast('先用「连线」把元件连起来，再自动布局');
    return;
  }
  pushSchemSnapshot(schemHistory, doc.id, before);
  state.schemSel = null;
  renderSchematicEdit();
  toast('已按连线层级整理布局');
}

function clearSchematic() {
  var doc = currentRecord('schematic');
  if (!doc) {
    toast('请先新建或选中一张画布');
    return;
  }
  var count = Array.isArray(doc.items) ? doc.items.length : 0;
  if (!count) {
    toast('画布已经是空的');
    return;
  }
  var name = doc.name == null ? '' : String(doc.name);
  openModal('<h2 class="modal-title">清空画布</h2><p class="modal-text">将移除「' + esc(name) + '」上的 <b>' + count +
    '</b> 个元件，画布尺寸保持不变。清空后可撤回。</p>', '清空', function () {
    if (currentRecord('schematic') !== doc) return;
    snapSchem();
    doc.items = [];
    state.schemSel = null;
    renderSchematicEdit();
    toast('已清空画布');
  });
}

function duplicateSchemItem() {
  var doc = currentRecord('schematic');
  var item = selectedSchemItem();
  if (!item) {
    toast('请先选中要复制的元件');
    return;
  }
  snapSchem();
  var copy = JSON.parse(JSON.stringify(item));
  // Links find their ends by id: draw again in the rare case the id is taken.
  do {
    copy.id = 'si' + Date.now().toString(36) + Math.floor(Math.random() * 1000);
  } while (schemItemById(doc, copy.id));
  copy.x = (Number(item.x) || 0) + 18;
  copy.y = (Number(item.y) || 0) + 18;
  doc.items.push(copy);
  state.schemSel = copy.id;
  renderSchematicEdit();
}

// To the front: drawn last; to the back: drawn first.
function layerSchemItem(front) {
  var doc = currentRecord('schematic');
  var item = selectedSchemItem();
  if (!item) {
    toast('请先选中元件');
    return;
  }
  doc.items = doc.items.filter(function (it) { return it !== item; });
  if (front) doc.items.push(item);
  else doc.items.unshift(item);
  renderSchematicEdit();
}
