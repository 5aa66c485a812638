// The blot inspector: name and width, the panel notes and lanes, one line per
// band row, and the row and figure commands. Every edit stores its value,
// redraws the blot view and schedules the autosave; the inspector itself is
// not rebuilt, so the field being typed in keeps its focus.

var BLOT_WIDTHS = [720, 760, 880, 1000];

function inspectorBlot() {
  var blot = currentRecord('blot');
  if (!blot) return inspectorMessage('新建一张拼图后，这里可以编辑抗体名、泳道和面板标注。');
  if (!blot.meta || typeof blot.meta !== 'object') blot.meta = {};
  var meta = blot.meta;
  var figure = inspectorRow('名称', blotTextField('data-blot-field="name"', blot.name, '')) +
    inspectorRow('宽度', blotWidthSelect(blot.width));
  var notes = inspectorRow('时间', blotTextField('data-blot-label="time"', meta.time, '如 72h')) +
    inspectorRow('细胞系', blotTextField('data-blot-label="cellLine"', meta.cellLine, '如 Cell Line: HCT116')) +
    inspectorRow('左上标注', blotTextField('data-blot-label="leftTop"', meta.leftTop, '如 7.5pmol')) +
    inspectorRow('泳道', blotTextField('data-blot-label="lanes"',
      Array.isArray(blot.lanes) ? blot.lanes.join(', ') : '', '逗号分隔')) +
    '<p class="insp-muted">泳道名会斜排在条带上方，数量决定标注等分位置。</p>';
  var rows = Array.isArray(blot.rows) ? blot.rows.filter(Boolean) : [];
  var rowLines = rows.length ? rows.map(bandRowLine).join('') : '<p class="insp-muted">还没有条带行，先导入胶图并框选。</p>';
  var rowButtons = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-cmd="importGel">导入胶图并裁剪条带</button>' +
    '<button type="button" class="btn btn-small" data-cmd="addBlotRow">添加空条带行</button>' +
    '<button type="button" class="btn btn-small" data-cmd="bandDensitometry" title="按泳道测量每行条带的积分灰度，生成数据表">灰度定量</button></div>';
  var remove = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="deleteBlot">删除这张拼图</button></div>';
  return '<div class="insp-body">' + inspectorHead('拼图设置') +
    inspectorGroup('', figure) +
    inspectorGroup('面板标注', notes) +
    inspectorGroup('条带行', rowLines + rowButtons) +
    inspectorGroup('导出尺寸', exportSizeControls(blot, 'blot')) +
    inspectorGroup('', remove) +
    '</div><p class="insp-note">建议上传原始胶图后逐行框选，裁剪会压缩到 1200px 以内，导出 SVG / PNG 仍保持清晰。</p>';
}

function blotTextField(mark, value, placeholder) {
  return '<input class="insp-input" type="text" ' + mark + ' value="' + esc(value) + '"' +
    (placeholder ? ' placeholder="' + esc(placeholder) + '"' : '') + ' spellcheck="false">';
}

// The four widths; a stored width outside them is listed too, so the list
// shows what the figure really uses.
function blotWidthSelect(stored) {
  var width = typeof stored === 'number' && isFinite(stored) && stored > 0 ? stored : 760;
  var widths = BLOT_WIDTHS.indexOf(width) < 0 ? BLOT_WIDTHS.concat([width]) : BLOT_WIDTHS;
  return '<select class="insp-input" data-blot-field="width">' + widths.map(function (w) {
    return '<option value="' + w + '"' + (w === width ? ' selected' : '') + '>' + w + ' px</option>';
  }).join('') + '</select>';
}

function bandRowLine(row) {
  var id = esc(row.id);
  var follows = !(typeof row.height === 'number' && row.height) && !!row.image && row.aspect > 0;
  var height = typeof row.height === 'number' && row.height ? row.height : follows ? '' : BAND_ROW_HEIGHT.fallback;
  return '<div class="blot-row-line">' +
    '<input class="insp-input" type="text" data-blot-row="' + id + '" data-row-field="antibody" value="' + esc(row.antibody) +
    '" placeholder="抗体名" aria-label="抗体名" spellcheck="false">' +
    '<input class="insp-input blot-row-height" type="number" min="16" max="160" data-blot-row="' + id +
    '" data-row-field="height" value="' + esc(height) + '"' + (follows ? ' placeholder="自动"' : '') +
    ' title="行高 px" aria-label="行高 px">' +
    '<button type="button" class="btn btn-small" data-cmd="replaceBand" data-row-id="' + id + '" title="替换条带图">图</button>' +
    '<button type="button" class="btn btn-small" data-cmd="delBlotRow" data-row-id="' + id + '" title="删除该行">×</button>' +
    '</div>';
}

// One edit in the blot inspector; false when the field is none of its own.
function editBlotField(field) {
  var blot = currentRecord('blot');
  if (!blot) return false;
  if (field.hasAttribute('data-blot-field')) {
    var name = field.getAttribute('data-blot-field');
    if (name === 'name') {
      blot.name = field.value;
      renderNav();
    } else if (name === 'width') {
      blot.width = Number(field.value);
    }
  } else if (field.hasAttribute('data-blot-label')) {
    var label = field.getAttribute('data-blot-label');
    if (label === 'lanes') {
      blot.lanes = QuarnBlot.splitLanes(field.value);
    } else {
      if (!blot.meta || typeof blot.meta !== 'object') blot.meta = {};
      blot.meta[label] = field.value;
    }
  } else if (field.hasAttribute('data-blot-row')) {
    var row = findBandRow(blot, field.getAttribute('data-blot-row'));
    if (!row) return true;
    if (field.getAttribute('data-row-field') !== 'height') row.antibody = field.value;
    // A strip row left blank follows its strip again.
    else if (row.image && row.aspect > 0) setStripRowHeight(row, stripRowHeight(field.value));
    else row.height = bandRowHeight(field.value);
  } else {
    return false;
  }
  renderBlotView();
  if (typeof scheduleSave === 'function') scheduleSave();
  return true;
}
