// The data grid: the active table as rows of editable boxes. It is rebuilt
// from the table whenever the table's shape changes and never while the user
// types, so focus and caret stay put. Only the rows near the visible part of
// the stage are drawn (grid-window.js); every edit writes straight into the
// Table record, which is what a row drawn again shows.

var SHEET_MIN_ROWS = 8;
var SHEET_CELL = '.sheet-rows .sheet-cell';

// A typed, pasted or imported text that does not read as a number stays in
// the table beside its empty cell: the column's optional `texts` maps the
// row number to the text. Readers that do not know the member see the empty
// cell, which every analysis counts as missing.
var UNREADABLE_TIP = '不是数字，按缺失值处理';

function keptCellText(table, c, r) {
  var column = tableColumns(table)[c];
  var texts = column && isRecord(column.texts) ? column.texts : null;
  var text = texts && Object.prototype.hasOwnProperty.call(texts, r) ? texts[r] : '';
  return typeof text === 'string' ? text : '';
}

// Keeps `text` for row r of the column, or forgets it (null or '').
function setKeptText(column, r, text) {
  if (!isRecord(column)) return;
  if (text) {
    if (!isRecord(column.texts)) column.texts = {};
    column.texts[r] = String(text);
  } else if (isRecord(column.texts) && Object.prototype.hasOwnProperty.call(column.texts, r)) {
    delete column.texts[r];
    if (!Object.keys(column.texts).length) delete column.texts;
  }
}

function forgetKeptTexts(table, c, top, bottom) {
  var column = tableColumns(table)[c];
  if (!column || !isRecord(column.texts)) return;
  Object.keys(column.texts).forEach(function (key) {
    if (Number(key) >= top && Number(key) <= bottom) setKeptText(column, key, null);
  });
}

// Rows were inserted at `at` (by > 0) or rows at..at - by - 1 removed
// (by < 0): the kept texts below move with their cells.
function shiftKeptTexts(column, at, by) {
  if (!isRecord(column) || !isRecord(column.texts)) return;
  var moved = {};
  Object.keys(column.texts).forEach(function (key) {
    var r = Number(key);
    if (r < at) moved[r] = column.texts[key];
    else if (by > 0) moved[r + by] = column.texts[key];
    else if (r >= at - by) moved[r + by] = column.texts[key];
  });
  if (Object.keys(moved).length) column.texts = moved;
  else delete column.texts;
}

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
// spacers, filled by drawSheetWindow. A wide table's columns are windowed
// as its rows are: the header starts with none, drawSheetWindow draws those
// near the visible part.
function sheetHtml(table) {
  if (isGroupedTable(table)) return groupedSheetHtml(table);
  var count = tableColumns(table).length;
  var windowed = count > SHEET_COLUMNS_WINDOWED;
  // Spell checking is switched off once for the whole grid (the setting is
  // inherited by every box).
  return '<div class="sheet" role="grid" aria-multiselectable="true" spellcheck="false" data-table="' + esc(table.id) + '"' +
    (windowed ? ' data-cf="0" data-cl="-1"' : '') + '><div class="sheet-row sheet-head">' +
    sheetHeadHtml(table, windowed ? { first: 0, last: -1, windowed: true } : null) + SHEET_TAIL;
}

// The header row's boxes: the corner and the heads of the columns `cols`
// ({ first, last, windowed }; all columns when null), between the spacers
// of a windowed sheet.
function sheetHeadHtml(table, cols) {
  var columns = tableColumns(table);
  var deletable = columns.length > 1;
  var xColumn = xColumnIndex(table);
  var first = cols ? cols.first : 0;
  var last = cols ? cols.last : columns.length - 1;
  var html = '<span class="sheet-corner"></span>' + (cols && cols.windowed ? sheetColumnSpace(first) : '');
  for (var c = first; c <= last; c++) {
    html += '<span class="sheet-colhead">' +
      (c === xColumn ? '<span class="sheet-xtag">X</span>' : '') +
      '<input class="sheet-colname" data-col="' + c + '" value="' + esc(columnName(columns[c])) + '" aria-label="列名" spellcheck="false" autocomplete="off">' +
      (table.type === 'xy' ? '<button type="button" class="sheet-colmenu" data-col-menu="' + c + '" title="列操作" aria-haspopup="menu">▾</button>' : '') +
      (deletable ? '<button type="button" class="sheet-coldel" data-del-col="' + c + '" title="删除该列">×</button>' : '') +
      '</span>';
  }
  return html + (cols && cols.windowed ? sheetColumnSpace(columns.length - 1 - last) : '');
}

// The room of `count` columns that are not drawn.
function sheetColumnSpace(count) {
  return '<span class="sheet-colspace" style="width:' + Math.max(0, count) * SHEET_COLUMN_PX + 'px"></span>';
}

var SHEET_TAIL = '</div><div class="sheet-space"></div><div class="sheet-rows"></div><div class="sheet-space"></div></div>' +
  '<p class="sheet-hint">提示：可从 Excel 直接复制整块数据，选中单元格后按 <kbd>Ctrl</kbd> + <kbd>V</kbd> 粘贴；留空表示缺失值。</p>';

// A grouped table's header: over each run of replicate columns, its group's
// editable name, a delete button, and the replicate numbers; the corner
// names the two factors.
function groupedSheetHtml(table) {
  var layout = groupedLayout(table);
  var deletable = layout.groups.length > 1;
  var html = '<div class="sheet is-grouped" role="grid" aria-multiselectable="true" spellcheck="false" data-table="' + esc(table.id) +
    '"><div class="sheet-row sheet-head"><span class="sheet-corner" title="行：因素 A；列组：因素 B">A ＼ B</span>';
  layout.groups.forEach(function (group, g) {
    html += '<span class="sheet-group" style="width:' + (group.count * 118) + 'px"><span class="sheet-grouphead">' +
      '<input class="sheet-groupname" data-group="' + g + '" value="' + esc(group.name) + '" aria-label="组名" spellcheck="false" autocomplete="off">' +
      (deletable ? '<button type="button" class="sheet-coldel" data-del-group="' + g + '" title="删除该组">×</button>' : '') +
      '</span><span class="sheet-subheads">';
    for (var k = 0; k < group.count; k++) html += '<span class="sheet-subhead" data-col="' + (group.start + k) + '">' + (k + 1) + '</span>';
    html += '</span></span>';
  });
  return html + SHEET_TAIL;
}

// The row head of a grouped table holds the row's title, a level of A.
function groupedRowHead(titles, r) {
  return '<span class="sheet-rowhead"><input class="sheet-rowtitle" data-row="' + r + '" value="' + esc(titles[r] || '') +
    '" placeholder="行 ' + (r + 1) + '" aria-label="行标题" spellcheck="false" autocomplete="off"></span>';
}

// Rows first to last (both included) as one block of HTML text, with the
// columns `cols` ({ first, last, windowed }; all columns when left out). An
// empty cell with a kept text shows the text, marked.
function sheetRowsHtml(table, first, last, cols) {
  var labels = [];
  var lists = [];
  var kept = [];
  var columns = tableColumns(table);
  var from = cols ? cols.first : 0;
  var to = cols ? cols.last : columns.length - 1;
  for (var k = from; k <= to; k++) {
    var column = columns[k];
    labels.push(' 行 ' + esc(columnName(column)) + '">');
    lists.push(columnValues(column));
    kept.push(column && isRecord(column.texts) ? column.texts : null);
  }
  var before = cols && cols.windowed ? sheetColumnSpace(from) : '';
  var after = cols && cols.windowed ? sheetColumnSpace(columns.length - 1 - to) : '';
  var titles = isGroupedTable(table) ? groupedLayout(table).rowTitles : null;
  var html = '';
  for (var r = first; r <= last; r++) {
    var line = '<div class="sheet-row" data-r="' + r + '" role="row">' +
      (titles ? groupedRowHead(titles, r) : '<span class="sheet-rowhead">' + (r + 1) + '</span>') + before;
    for (var c = 0; c < lists.length; c++) {
      var text = cellText(lists[c][r]);
      var typed = text === '' && kept[c] && typeof kept[c][r] === 'string' ? kept[c][r] : '';
      line += '<span class="sheet-cell' + (typed ? ' is-unreadable" title="' + UNREADABLE_TIP : '') +
        '" contenteditable="plaintext-only" role="gridcell" aria-selected="false" inputmode="decimal" aria-label="第 ' +
        (r + 1) + labels[c] + (typed ? esc(typed) : text) + '</span>';
    }
    html += line + after + '</div>';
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
  drawSheetWindow(wrap.firstElementChild, true);
  var box = focused ? cellBox(focused.r, focused.c) : null;
  // A focused box outside the rows in view comes back with the full margin.
  if (focused && !box) {
    drawSheetWindow(wrap.firstElementChild);
    box = cellBox(focused.r, focused.c);
  }
  if (box) box.focus({ preventScroll: true });
}

// ---- finding things in the grid

function sheetTable(element) {
  var sheet = element.closest('.sheet');
  return sheet ? tableById(sheet.getAttribute('data-table')) : null;
}

function cellPosition(box) {
  var row = box.parentNode;
  var cols = sheetColumns(box.closest('.sheet'));
  var c = -1;
  for (var node = box; node; node = node.previousElementSibling) c++;
  return { r: Number(row.getAttribute('data-r')), c: c - cols.lead + cols.first };
}
