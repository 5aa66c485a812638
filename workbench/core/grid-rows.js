// Inserting and deleting rows of the active table: the row header's menu
// (right click), Ctrl+Shift+= and Ctrl+- on the selection. Every column
// moves alike, kept texts with their cells; each is one step.

// Inserts `count` empty rows before row `at` in every column.
function insertTableRows(table, at, count) {
  var rows = tableRowCount(table);
  tableColumns(table).forEach(function (column) {
    if (!isRecord(column)) return;
    var values = ensureRow(column, rows - 1);
    var empty = newColumnValues(count);
    values.splice.apply(values, [at, 0].concat(empty));
    shiftKeptTexts(column, at, count);
  });
  shiftGroupedRows(table, at, count);
}

// Deletes rows top..bottom from every column.
function deleteTableRows(table, top, bottom) {
  tableColumns(table).forEach(function (column) {
    if (!isRecord(column)) return;
    var values = columnValues(column);
    if (top < values.length) values.splice(top, Math.min(bottom, values.length - 1) - top + 1);
    shiftKeptTexts(column, top, top - bottom - 1);
  });
  shiftGroupedRows(table, top, top - bottom - 1);
}

function selectedRows() {
  var rect = selectionRect();
  return rect ? { top: rect.top, bottom: rect.bottom } : null;
}

function afterRowChange(table, label, message) {
  recordStep(label);
  renderGrid(table);
  renderInspector();
  scheduleSave();
  restartStatTimer(table.id);
  toast(message, UNDO_ACTION);
}

// As many empty rows as are selected, above the selection (below it with
// `below`).
function insertRowsAtSelection(below) {
  var table = activeTable();
  var rows = selectedRows();
  if (!table || !rows) return;
  var count = rows.bottom - rows.top + 1;
  insertTableRows(table, below ? rows.bottom + 1 : rows.top, count);
  afterRowChange(table, '插入行', '已插入 ' + count + ' 行');
}

function deleteSelectedRows() {
  var table = activeTable();
  var rows = selectedRows();
  if (!table || !rows) return;
  deleteTableRows(table, rows.top, rows.bottom);
  var count = rows.bottom - rows.top + 1;
  var r = Math.min(rows.top, tableRowCount(table) - 1);
  var c = sheetSelection.active ? sheetSelection.active.c : 0;
  afterRowChange(table, '删除行', '已删除 ' + count + ' 行');
  selectCells({ r: r, c: c });
  focusCell(r, c);
}

var ROW_MENU_ITEMS = [
  { text: '在上方插入行', run: function () { insertRowsAtSelection(false); } },
  { text: '在下方插入行', run: function () { insertRowsAtSelection(true); } },
  { text: '删除行', run: function () { deleteSelectedRows(); } }
];

// The row header's menu, at the pointer. The clicked row is selected first
// unless it lies inside the selection already.
function openRowMenu(head, x, y) {
  var table = activeTable();
  if (!table) return;
  var r = Number(head.parentNode.getAttribute('data-r'));
  var rows = selectedRows();
  if (!rows || r < rows.top || r > rows.bottom) {
    selectCells({ r: r, c: 0 }, { r: r, c: Math.max(0, tableColumns(table).length - 1) });
  }
  openSheetMenu(ROW_MENU_ITEMS, x, y);
}

// The grid's small menu of `items` ({ text, run }) at x, y.
function openSheetMenu(items, x, y) {
  closeRowMenu();
  var menu = document.createElement('div');
  menu.className = 'sheet-menu';
  menu.setAttribute('role', 'menu');
  items.forEach(function (item) {
    var button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'menuitem');
    button.textContent = item.text;
    button.addEventListener('click', function () {
      closeRowMenu();
      item.run();
    });
    menu.appendChild(button);
  });
  menu.style.left = x + 'px';
  menu.style.top = y + 'px';
  document.body.appendChild(menu);
  menu.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') closeRowMenu();
  });
  setTimeout(function () { document.addEventListener('mousedown', closeRowMenuOutside, true); }, 0);
  menu.firstElementChild.focus();
}

function closeRowMenuOutside(event) {
  var menu = document.querySelector('.sheet-menu');
  if (menu && menu.contains(event.target)) return;
  closeRowMenu();
}

function closeRowMenu() {
  var menu = document.querySelector('.sheet-menu');
  if (menu) menu.remove();
  document.removeEventListener('mousedown', closeRowMenuOutside, true);
}

// The column header's menu: "设为 X 列" on the other columns of an XY
// table, and deleting the column while the table has more than one.
function openColumnMenu(table, c, x, y) {
  var columns = tableColumns(table);
  var items = [];
  if (table.type === 'xy' && xColumnIndex(table) !== c) items.push({ text: '设为 X 列', run: function () { setXColumn(table, c); } });
  if (columns.length > 1) items.push({ text: '删除该列', run: function () { deleteColumn(table, c); } });
  if (items.length) openSheetMenu(items, x, y);
}
