// The data grid: the active table as rows of editable boxes. It is rebuilt
// from the table whenever the table's shape changes and never while the user
// types, so focus and caret stay put. Only the rows near the visible part of
// the stage are drawn (grid-window.js); every edit writes straight into the
// Table record, which is what a row drawn again shows.

var SHEET_MIN_ROWS = 8;
var SHEET_CELL = '.sheet-rows .sheet-cell';

// Unreadable typed texts of the current grid, by "row:column": a row that
// leaves the window and comes back shows them again (red) until the next
// rebuild, while the cells hold null.
var sheetUnreadable = new WeakMap();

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

function columnName(column) {
  return column && column.name != null ? column.name : '';
}

// The frame of the grid: the header row, and the row area between its two
// spacers, filled by drawSheetWindow.
function sheetHtml(table) {
  var columns = tableColumns(table);
  var deletable = columns.length > 1;
  // Spell checking is switched off once for the whole grid (the setting is
  // inherited by every box).
  var html = '<div class="sheet" spellcheck="false" data-table="' + esc(table.id) + '"><div class="sheet-row sheet-head"><span class="sheet-corner"></span>';
  columns.forEach(function (column, c) {
    html += '<span class="sheet-colhead">' +
      (column && column.isX ? '<span class="sheet-xtag">X</span>' : '') +
      '<input class="sheet-colname" data-col="' + c + '" value="' + esc(columnName(column)) + '" aria-label="列名" spellcheck="false" autocomplete="off">' +
      (deletable ? '<button type="button" class="sheet-coldel" data-del-col="' + c + '" title="删除该列">×</button>' : '') +
      '</span>';
  });
  return html + '</div><div class="sheet-space"></div><div class="sheet-rows"></div><div class="sheet-space"></div></div>' +
    '<p class="sheet-hint">提示：可从 Excel 直接复制整块数据，选中单元格后按 <kbd>Ctrl</kbd> + <kbd>V</kbd> 粘贴；留空表示缺失值。</p>';
}

// Rows first to last (both included) as one block of HTML text. `unreadable`
// (a Map, optional) holds typed texts to show red over empty cells.
function sheetRowsHtml(table, first, last, unreadable) {
  var labels = [];
  var lists = [];
  tableColumns(table).forEach(function (column) {
    labels.push(' 行 ' + esc(columnName(column)) + '">');
    lists.push(columnValues(column));
  });
  var html = '';
  for (var r = first; r <= last; r++) {
    var line = '<div class="sheet-row" data-r="' + r + '"><span class="sheet-rowhead">' + (r + 1) + '</span>';
    for (var c = 0; c < lists.length; c++) {
      var text = cellText(lists[c][r]);
      var kept = text === '' && unreadable ? unreadable.get(r + ':' + c) : undefined;
      line += '<span class="sheet-cell' + (kept ? ' is-unreadable' : '') +
        '" contenteditable="plaintext-only" role="textbox" inputmode="decimal" aria-label="第 ' +
        (r + 1) + labels[c] + (kept ? esc(kept) : text) + '</span>';
    }
    html += line + '</div>';
  }
  return html;
}

// A box of this table that has the focus keeps it across the rebuild when
// its row is drawn again.
function renderGrid(table) {
  var wrap = document.getElementById('gridWrap');
  table = table || activeTable();
  if (!wrap || !table) return;
  var active = document.activeElement;
  var focused = active && wrap.contains(active) && active.matches(SHEET_CELL) && sheetTable(active) === table
    ? cellPosition(active) : null;
  wrap.innerHTML = sheetHtml(table);
  drawSheetWindow(wrap.firstElementChild);
  var box = focused ? cellBox(focused.r, focused.c) : null;
  if (box) box.focus({ preventScroll: true });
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
