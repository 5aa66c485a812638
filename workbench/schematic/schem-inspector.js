// The schematic inspector: the canvas fields, every field of the selected
// item, the link buttons and the schematic commands. An edit stores its
// value, repaints the canvas and schedules the autosave; the inspector is
// not rebuilt, so the field being typed in keeps its focus. The first edit
// after the inspector takes the focus records one undo step.

var SCHEM_NO_CAPTION = ['text', 'badge', 'divider', 'scalebar'];
var SCHEM_TEXT_TYPES = ['text', 'badge', 'scalebar'];
var SCHEM_ARROWS = ['arrow', 'arrowdash', 'arrowact', 'inhib', 'arrowcurve', 'arrowblock'];
var SCHEM_CHART_SAMPLES = {
  minibar: '42, 66, 50, 86, 72',
  miniline: '35, 50, 42, 66, 78, 90',
  miniscatter: '20, 38, 30, 52, 44, 66, 58, 78, 70, 88, 80, 96'
};
var SCHEM_LINK_BUTTONS = [
  { kind: 'arrow', text: '→ 连线', title: '选中起点后，再点击终点元件' },
  { kind: 'arrowdash', text: '⇢ 虚线' },
  { kind: 'inhib', text: '⊣ 抑制' }
];
// Shown while an item has no colour of its own.
var SCHEM_COLOUR_SHOWN = { fill: '#efe9ff', stroke: '#5f5870', labelColor: '#5f5870' };

// Whether the next inspector edit records an undo step.
var schemInspectorSnapped = false;

function onSchemInspectorFocus(event) {
  var inspector = event.currentTarget;
  if (!event.relatedTarget || !inspector.contains(event.relatedTarget)) schemInspectorSnapped = false;
}

function inspectorSchematic() {
  schemInspectorSnapped = false;
  var doc = currentRecord('schematic');
  if (!doc) return inspectorMessage('新建示意图后，这里可以设置画布尺寸与元件属性。');
  var canvas = inspectorRow('名称', '<input class="insp-input" type="text" data-schem-field="name" value="' + esc(doc.name) +
      '" spellcheck="false">') +
    inspectorRow('宽度', schemNumberField('data-schem-field="width"', doc.width, 320, 3000, 20)) +
    inspectorRow('高度', schemNumberField('data-schem-field="height"', doc.height, 240, 3000, 20)) +
    '<p class="insp-muted">从左侧元件库点击或拖入元件；画布内拖动元件调整位置，拖动空白处平移整个画布，滚动滚轮缩放画布。</p>';
  var item = selectedSchemItem();
  var itemGroups = item ? schemItemGroup(item) + schemLinkGroup(item) :
    inspectorGroup('元件', '<p class="insp-muted">在画布中点选一个元件后，可调整缩放、旋转、颜色与标注。</p>');
  var commands = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-cmd="addSchematic">新建空白画布</button>' +
    '<button type="button" class="btn btn-small" data-cmd="schemTemplates">从模板新建</button>' +
    '<button type="button" class="btn btn-small" data-cmd="schemAutoLayout">按连线自动布局</button>' +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="deleteSchematic">删除这张示意图</button></div>';
  return '<div class="insp-body">' + inspectorHead('示意图设置') + inspectorGroup('画布', canvas) + itemGroups +
    inspectorGroup('导出尺寸', exportSizeControls(doc, 'schematic')) + inspectorGroup('', commands) + '</div>';
}

function schemNumberField(mark, value, min, max, step) {
  return '<input class="insp-input" type="number" ' + mark + ' min="' + min + '" max="' + max + '" step="' + step +
    '" value="' + esc(typeof value === 'number' && isFinite(value) ? value : '') + '">';
}

function schemColourField(name, value) {
  var shown = typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : SCHEM_COLOUR_SHOWN[name];
  return '<input class="insp-input insp-colour" type="color" data-schem-item="' + name + '" value="' + esc(shown) + '">';
}

function schemTextField(name, value, placeholder) {
  return '<input class="insp-input" type="text" data-schem-item="' + name + '" value="' + esc(value == null ? '' : value) + '"' +
    (placeholder ? ' placeholder="' + esc(placeholder) + '"' : '') + ' spellcheck="false">';
}

function schemCheckField(name, on, text) {
  return '<span class="schem-check"><input type="checkbox" data-schem-item="' + name + '"' + (on ? ' checked' : '') + '> ' +
    esc(text) + '</span>';
}

function schemSlider(name, value, min, max, step, readout) {
  return '<span class="insp-slider"><input class="insp-range" type="range" data-schem-item="' + name + '" min="' + min +
    '" max="' + max + '" step="' + step + '" value="' + value + '"><span class="insp-readout" data-schem-readout="' + name +
    '">' + esc(readout) + '</span></span>';
}

function schemItemGroup(item) {
  var type = item.type;
  var scale = typeof item.scale === 'number' && isFinite(item.scale) ? item.scale : 1;
  var rot = typeof item.rot === 'number' && isFinite(item.rot) ? item.rot : 0;
  var rows = '';
  if (!item.link) {
    rows += inspectorRow('位置', '<span class="insp-pair">' +
      schemNumberField('data-schem-item="x" aria-label="X"', item.x, -3000, 6000, 1) +
      schemNumberField('data-schem-item="y" aria-label="Y"', item.y, -3000, 6000, 1) + '</span>');
  }
  rows += inspectorRow('缩放', schemSlider('scale', scale, 0.2, 3, 0.05, Math.round(scale * 100) + '%')) +
    inspectorRow('旋转', schemSlider('rot', rot, -180, 180, 1, Math.round(rot) + '°')) +
    inspectorRow('翻转', schemCheckField('flip', !!item.flip, '水平翻转')) +
    inspectorRow('颜色', schemColourField('fill', item.fill));
  if (type !== 'text') rows += inspectorRow('线条颜色', schemColourField('stroke', item.stroke));
  if (SCHEM_LINK_ARROWS.indexOf(type) >= 0) {
    rows += inspectorRow('线宽', schemNumberField('data-schem-item="strokeWidth"', item.strokeWidth, 0.5, 12, 0.5));
  }
  if (Object.prototype.hasOwnProperty.call(SCHEM_CHART_SAMPLES, type)) {
    var values = Array.isArray(item.data) ? item.data.join(', ') : '';
    rows += inspectorRow('数据', '<textarea class="insp-input" rows="3" data-schem-item="data" placeholder="' +
      esc(SCHEM_CHART_SAMPLES[type]) + '" spellcheck="false">' + esc(values) + '</textarea>') +
      '<p class="insp-muted">填入数值，用逗号或空格分隔，图表会按最大值自动重新生成。</p>';
  }
  if (SCHEM_TEXT_TYPES.indexOf(type) >= 0) rows += inspectorRow('文字', schemTextField('text', item.text));
  if (type === 'text') {
    rows += inspectorRow('字号', schemNumberField('data-schem-item="fontSize"',
        typeof item.fontSize === 'number' && isFinite(item.fontSize) ? item.fontSize : 17, 8, 72, 1)) +
      inspectorRow('加粗', schemCheckField('bold', !!item.bold, '粗体'));
  }
  if (SCHEM_NO_CAPTION.indexOf(type) < 0) {
    rows += inspectorRow('标注', schemTextField('label', item.label, '元件下方说明文字')) +
      inspectorRow('标注字号', schemNumberField('data-schem-item="labelSize"',
        typeof item.labelSize === 'number' && isFinite(item.labelSize) ? item.labelSize : 11.5, 6, 48, 0.5)) +
      inspectorRow('标注颜色', schemColourField('labelColor', item.labelColor));
  }
  var buttons = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-cmd="schemFront">置顶</button>' +
    '<button type="button" class="btn btn-small" data-cmd="schemBack">置底</button>' +
    '<button type="button" class="btn btn-small" data-cmd="schemDup">复制</button>' +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="schemDel">删除元件</button></div>';
  return inspectorGroup(QuarnSchematic.compName(type), '<div class="schem-rows">' + rows + '</div>' + buttons);
}

function schemLinkGroup(item) {
  if (item.link) {
    return inspectorGroup('连线', '<p class="insp-muted">这是连线箭头，位置与长度随两端元件自动更新。</p>' +
      '<div class="insp-buttons"><button type="button" class="btn btn-small" data-cmd="schemUnlink">解除连接</button></div>');
  }
  if (SCHEM_ARROWS.indexOf(item.type) >= 0) return '';
  var buttons = SCHEM_LINK_BUTTONS.map(function (b) {
    return '<button type="button" class="btn btn-small" data-cmd="schemLink" data-kind="' + b.kind + '"' +
      (b.title ? ' title="' + esc(b.title) + '"' : '') + '>' + esc(b.text) + '</button>';
  }).join('');
  var note = state.schemConnect ? '连线中：点击目标元件完成，Esc 取消。' : '连线后移动任一端，箭头会自动跟随；自动布局按连线层级整理。';
  return inspectorGroup('连线', '<div class="insp-buttons">' + buttons + '</div><p class="insp-muted">' + esc(note) + '</p>');
}

// One edit in the schematic inspector; false when the field is none of its
// own.
function editSchemField(field) {
  var canvasField = field.getAttribute('data-schem-field');
  var itemField = field.getAttribute('data-schem-item');
  if (!canvasField && !itemField) return false;
  var doc = currentRecord('schematic');
  var item = itemField ? selectedSchemItem() : null;
  if (!doc || (itemField && !item)) return true;
  if (!schemInspectorSnapped) {
    snapSchem();
    schemInspectorSnapped = true;
  }
  if (canvasField) editSchemCanvas(doc, canvasField, field);
  else editSchemItem(item, itemField, field);
  scheduleSave();
  return true;
}

function editSchemCanvas(doc, name, field) {
  if (name === 'name') {
    doc.name = field.value;
    var title = byId('schemTitle');
    if (title) title.textContent = field.value;
    renderNav();
  } else if (name === 'width' || name === 'height') {
    doc[name] = schemCanvasSize(field.value, doc[name]);
  }
  paintSchematic();
  var summary = document.querySelector('#schemStage .chart-summary');
  if (summary) summary.textContent = interfaceText(doc.items.length + ' 个元件 · 画布 ' + doc.width + ' × ' + doc.height + ' px');
}

var SCHEM_NUMBER_FIELDS = ['x', 'y', 'scale', 'rot', 'fontSize', 'strokeWidth', 'labelSize'];

function editSchemItem(item, name, field) {
  if (name === 'data') {
    item.data = schemChartValues(field.value);
  } else if (field.type === 'checkbox') {
    item[name] = field.checked;
  } else if (SCHEM_NUMBER_FIELDS.indexOf(name) >= 0) {
    var value = field.value.trim() === '' ? NaN : Number(field.value);
    // An emptied or unreadable number leaves the item as it was.
    if (!isFinite(value)) return;
    item[name] = value;
    var readout = document.querySelector('[data-schem-readout="' + name + '"]');
    if (readout) readout.textContent = name === 'scale' ? Math.round(value * 100) + '%' : Math.round(value) + '°';
  } else {
    item[name] = field.value;
  }
  repaintSchemItems([item.id]);
}
