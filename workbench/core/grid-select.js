// The grid's selection: the active cell (the box with the focus) and a
// corner that Shift, a drag or Ctrl+A moves, spanning a rectangle of cells.
// It is drawn on the boxes that exist (is-selected, aria-selected) and kept
// as row and column numbers, so rows drawn later show it too. Copy, cut,
// clearing and pasting act on the rectangle.

var sheetSelection = { tableId: null, active: null, from: null, to: null };

// { top, left, bottom, right } of the selection, or null.
function selectionRect() {
  var s = sheetSelection;
  var table = activeTable();
  if (!s.from || !s.to || !table || s.tableId !== table.id) return null;
  return {
    top: Math.min(s.from.r, s.to.r),
    bottom: Math.max(s.from.r, s.to.r),
    left: Math.min(s.from.c, s.to.c),
    right: Math.max(s.from.c, s.to.c)
  };
}

// The active cell and the rectangle from it to `corner` (itself when none).
function selectCells(active, corner) {
  var table = activeTable();
  sheetSelection.tableId = table ? table.id : null;
  sheetSelection.active = active;
  sheetSelection.from = active;
  sheetSelection.to = corner || active;
  paintSheetSelection();
}

// Moves the rectangle's far corner; the active cell stays.
function extendSelection(corner) {
  var table = activeTable();
  if (!sheetSelection.from || !table || sheetSelection.tableId !== table.id) return;
  sheetSelection.to = corner;
  paintSheetSelection();
}


// Marks the drawn boxes inside the rectangle.
function paintSheetSelection(sheet) {
  sheet = sheet || currentSheet();
  if (!sheet) return;
  var rect = selectionRect();
  var rows = sheetParts(sheet).rows.children;
  var cols = sheetColumns(sheet);
  var table = sheetTable(sheet);
  var lastColumn = table ? tableColumns(table).length - 1 : -1;
  for (var i = 0; i < rows.length; i++) {
    var r = Number(rows[i].getAttribute('data-r'));
    var cells = rows[i].children;
    var rowIn = !!rect && r >= rect.top && r <= rect.bottom;
    for (var k = cols.lead; k < cells.length; k++) {
      if (!cells[k].classList.contains('sheet-cell')) continue;
      var c = k - cols.lead + cols.first;
      var inside = rowIn && c >= rect.left && c <= rect.right;
      if (cells[k].classList.contains('is-selected') !== inside) cells[k].classList.toggle('is-selected', inside);
      var aria = inside ? 'true' : 'false';
      if (cells[k].getAttribute('aria-selected') !== aria) cells[k].setAttribute('aria-selected', aria);
    }
    rows[i].firstElementChild.classList.toggle('is-selected', rowIn && rect.left === 0 && rect.right === lastColumn);
  }
}

// Ctrl+A and 编辑 › 全选 in the grid: the whole table, the active cell
// staying where it is. False when the data view shows no grid or a text
// field other than a cell has the focus.
function selectWholeTable() {
  var table = activeTable();
  var sheet = currentSheet();
  if (!table || !sheet || shownView() !== 'data') return false;
  var el = document.activeElement;
  if (el && el !== document.body && inFormField(el) && !el.closest('#gridWrap .sheet-rows')) return false;
  if (sheetEdit && el === sheetEdit.box) return false;
  var active = sheetSelection.active && sheetSelection.tableId === table.id ? sheetSelection.active : { r: 0, c: 0 };
  sheetSelection.tableId = table.id;
  sheetSelection.active = active;
  sheetSelection.from = { r: 0, c: 0 };
  sheetSelection.to = { r: tableRowCount(table) - 1, c: Math.max(0, tableColumns(table).length - 1) };
  paintSheetSelection();
  var box = cellBox(active.r, active.c);
  if (box && document.activeElement !== box) box.focus({ preventScroll: true });
  return true;
}

// The rectangle as tab-separated lines, as spreadsheets copy: a number in
// its shortest exact form, an unreadable text as it was typed, else empty.
// Each column's cells and kept texts are looked up once, not per cell: a
// whole table of 100 000 cells is copied at a key press.
function selectionText(table, rect) {
  var columns = tableColumns(table);
  var lists = [];
  var texts = [];
  for (var c = rect.left; c <= rect.right; c++) {
    lists.push(columnValues(columns[c]));
    texts.push(columns[c] && isRecord(columns[c].texts) ? columns[c].texts : null);
  }
  var lines = new Array(rect.bottom - rect.top + 1);
  for (var r = rect.top; r <= rect.bottom; r++) {
    var line = '';
    for (var j = 0; j < lists.length; j++) {
      if (j) line += '\t';
      var value = lists[j][r];
      if (typeof value === 'number' && isFinite(value)) line += String(value);
      else if (texts[j] && Object.prototype.hasOwnProperty.call(texts[j], r) && typeof texts[j][r] === 'string') line += texts[j][r];
    }
    lines[r - rect.top] = line;
  }
  return lines.join('\n');
}

// Empties every cell of the rectangle; one step of the history.
function clearSelection(label) {
  var table = activeTable();
  var rect = selectionRect();
  if (!table || !rect) return false;
  var columns = tableColumns(table);
  for (var c = rect.left; c <= rect.right; c++) {
    var column = columns[c];
    if (!isRecord(column)) continue;
    var values = columnValues(column);
    for (var r = rect.top; r <= rect.bottom && r < values.length; r++) values[r] = null;
    forgetKeptTexts(table, c, rect.top, rect.bottom);
  }
  recordStep(label || '清除');
  renderGrid(table);
  renderInspector();
  scheduleSave();
  restartStatTimer(table.id);
  return true;
}

function onSheetCopy(event, cut) {
  var table = activeTable();
  var rect = selectionRect();
  if (!table || !rect || !event.clipboardData) return;
  // Inside a cell being edited, the browser copies the selected text.
  if (sheetEdit && rect.top === rect.bottom && rect.left === rect.right) return;
  event.preventDefault();
  event.clipboardData.setData('text/plain', selectionText(table, rect));
  if (cut) clearSelection('剪切');
}
