// The data grid: the active table as one block of editable boxes. It is
// rebuilt from the table whenever the table's shape changes and never while
// the user types, so focus and caret stay put and a 10 000-row table stays
// quick. Every edit writes straight into the Table record.

var SHEET_MIN_ROWS = 8;
// Rows are grouped in blocks the browser may skip laying out while they are
// off screen; the estimate keeps the scroll bar right until they are drawn.
var SHEET_BLOCK_ROWS = 100;
var SHEET_ROW_PX = 33;
var STAT_DELAY_MS = 320;
var UNREADABLE_COLOR = '#c04';
var SHEET_CELL = '.sheet-row > [contenteditable]';

function tableColumns(table) {
  return table && Array.isArray(table.columns) ? table.columns : [];
}

function columnValues(column) {
  return column && Array.isArray(column.values) ? column.values : [];
}

// Entries past the end of a shorter column read as empty.
function tableRowCount(table) {
  var longest = 0;
  tableColumns(table).forEach(function (column) {
    longest = Math.max(longest, columnValues(column).length);
  });
  return Math.max(SHEET_MIN_ROWS, longest);
}

// Shortest text that reads back as the same number (12.10 → 12.1,
// 1e-7, 1e+21); anything else shows empty.
function cellText(value) {
  return typeof value === 'number' && isFinite(value) ? String(value) : '';
}

// Grows a column's list with empty cells until `row` exists.
function ensureRow(column, row) {
  if (!Array.isArray(column.values)) column.values = [];
  while (column.values.length <= row) column.values.push(null);
  return column.values;
}

function sheetHtml(table) {
  var columns = tableColumns(table);
  var rows = tableRowCount(table);
  var deletable = columns.length > 1;
  // Spell checking is switched off once for the whole grid (the setting is
  // inherited); each box carries only what must be its own, since a
  // 100 000-box grid pays for every attribute.
  var html = '<div class="sheet" spellcheck="false" data-table="' + esc(table.id) + '"><div class="sheet-row sheet-head"><span class="sheet-corner"></span>';
  var labels = [];
  var lists = [];
  columns.forEach(function (column, c) {
    var name = column && column.name != null ? column.name : '';
    html += '<span class="sheet-colhead">' +
      (column && column.isX ? '<span class="sheet-xtag">X</span>' : '') +
      '<input class="sheet-colname" data-col="' + c + '" value="' + esc(name) + '" aria-label="列名" spellcheck="false" autocomplete="off">' +
      (deletable ? '<button type="button" class="sheet-coldel" data-del-col="' + c + '" title="删除该列">×</button>' : '') +
      '</span>';
    labels.push(' 行 ' + esc(name) + '">');
    lists.push(columnValues(column));
  });
  html += '</div>';
  for (var r = 0; r < rows; r++) {
    if (r % SHEET_BLOCK_ROWS === 0) {
      if (r) html += '</div>';
      var blockRows = Math.min(SHEET_BLOCK_ROWS, rows - r);
      html += '<div class="sheet-block" style="contain-intrinsic-size:auto ' + blockRows * SHEET_ROW_PX + 'px">';
    }
    var line = '<div class="sheet-row" data-r="' + r + '"><span class="sheet-rowhead">' + (r + 1) + '</span>';
    for (var c = 0; c < lists.length; c++) {
      line += '<span contenteditable="plaintext-only" role="textbox" inputmode="decimal" aria-label="第 ' +
        (r + 1) + labels[c] + cellText(lists[c][r]) + '</span>';
    }
    html += line + '</div>';
  }
  if (rows) html += '</div>';
  return html + '</div>' +
    '<p class="sheet-hint">提示：可从 Excel 直接复制整块数据，选中单元格后按 <kbd>Ctrl</kbd> + <kbd>V</kbd> 粘贴；留空表示缺失值。</p>';
}

function renderGrid(table) {
  var wrap = document.getElementById('gridWrap');
  table = table || activeTable();
  if (!wrap || !table) return;
  ensureSheetStyle();
  wrap.innerHTML = sheetHtml(table);
}

// ---- finding things in the grid

function sheetTable(element) {
  var sheet = element.closest('.sheet');
  return sheet ? tableById(sheet.getAttribute('data-table')) : null;
}

function cellPosition(box) {
  var row = box.parentNode;
  var c = -1;
  for (var node = box; node; node = node.previousElementSibling) c++;
  return { r: Number(row.getAttribute('data-r')), c: c - 1 };
}

function cellBox(r, c) {
  var sheet = document.querySelector('#gridWrap .sheet');
  if (!sheet || r < 0) return null;
  var block = sheet.children[1 + Math.floor(r / SHEET_BLOCK_ROWS)];
  var row = block ? block.children[r % SHEET_BLOCK_ROWS] : null;
  return row ? row.children[c + 1] || null : null;
}

// ---- edits

function onCellInput(box) {
  var table = sheetTable(box);
  if (!table) return;
  var pos = cellPosition(box);
  var column = tableColumns(table)[pos.c];
  if (!isRecord(column)) return;
  var text = box.textContent;
  var value = num(text);
  ensureRow(column, pos.r)[pos.r] = value;
  // The unreadable text stays visible (red) while the cell holds null.
  box.style.color = text !== '' && value === null ? UNREADABLE_COLOR : '';
  scheduleSave();
  restartStatTimer(table.id);
}

// One delay shared by every cell: results, the group overview and the
// autosave follow once typing pauses.
function restartStatTimer(tableId) {
  clearTimeout(state._statTimer);
  state._statTimer = setTimeout(function () {
    state._statTimer = null;
    if (typeof refreshResults === 'function') refreshResults(tableId);
    renderInspector();
    scheduleSave();
  }, STAT_DELAY_MS);
}

function onColumnNameInput(box) {
  var table = sheetTable(box);
  var column = tableColumns(table)[Number(box.getAttribute('data-col'))];
  if (!column) return;
  column.name = box.value;
  relabelColumn(Number(box.getAttribute('data-col')), box.value);
  renderInspector();
  scheduleSave();
}

// Keeps the boxes' accessible labels in step with the column's new name.
function relabelColumn(c, name) {
  var sheet = document.querySelector('#gridWrap .sheet');
  if (!sheet) return;
  var rows = sheet.querySelectorAll('.sheet-row[data-r]');
  for (var i = 0; i < rows.length; i++) {
    var box = rows[i].children[c + 1];
    if (box) box.setAttribute('aria-label', '第 ' + (i + 1) + ' 行 ' + name);
  }
}

function onCellEnter(box, event) {
  event.preventDefault();
  var pos = cellPosition(box);
  var next = cellBox(pos.r + 1, pos.c);
  if (next) {
    next.focus();
    return;
  }
  addRow();
  setTimeout(function () {
    var added = cellBox(pos.r + 1, pos.c);
    if (added) added.focus();
  }, 30);
}

function onCellPaste(box, event) {
  var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  if (!text) return;
  event.preventDefault();
  var pos = cellPosition(box);
  pasteIntoTable(text, pos.r, pos.c);
}

// Handlers sit on the grid's container and find the edited box by its
// marks, so they survive every rebuild of the grid.
function bindSheet() {
  var wrap = document.getElementById('gridWrap');
  if (!wrap || wrap.getAttribute('data-bound')) return;
  wrap.setAttribute('data-bound', '1');
  wrap.addEventListener('input', function (event) {
    var cell = event.target.closest(SHEET_CELL);
    if (cell) onCellInput(cell);
    else if (event.target.classList.contains('sheet-colname')) onColumnNameInput(event.target);
  });
  wrap.addEventListener('keydown', function (event) {
    var cell = event.target.closest(SHEET_CELL);
    if (cell && event.key === 'Enter' && !event.isComposing) onCellEnter(cell, event);
  });
  wrap.addEventListener('paste', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellPaste(cell, event);
  });
  wrap.addEventListener('click', function (event) {
    var button = event.target.closest('[data-del-col]');
    if (button) deleteColumn(sheetTable(button), Number(button.getAttribute('data-del-col')));
  });
}
