// Edits in the grid: typing in a cell or a column name, Enter and the
// spreadsheet's moving keys, pasting a block and deleting a column. Every typed change goes into the table at
// once; the grid is not rebuilt while typing.

var STAT_DELAY_MS = 320;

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
  var unreadable = text !== '' && value === null;
  box.classList.toggle('is-unreadable', unreadable);
  rememberUnreadable(box.closest('.sheet'), pos, unreadable ? text : null);
  scheduleSave();
  restartStatTimer(table.id);
}

function rememberUnreadable(sheet, pos, text) {
  var texts = sheetUnreadable.get(sheet);
  if (text === null) {
    if (texts) texts.delete(pos.r + ':' + pos.c);
    return;
  }
  if (!texts) sheetUnreadable.set(sheet, texts = new Map());
  texts.set(pos.r + ':' + pos.c, text);
}

// One delay shared by every change of values: results, the group overview
// and the autosave follow once editing pauses. Every table changed during the
// delay is rebuilt when it ends.
function restartStatTimer(tableId) {
  if (!state._statTables) state._statTables = new Set();
  state._statTables.add(tableId);
  clearTimeout(state._statTimer);
  state._statTimer = setTimeout(function () {
    var tables = state._statTables;
    state._statTimer = null;
    state._statTables = null;
    if (typeof refreshResults === 'function') tables.forEach(function (id) { refreshResults(id); });
    // The rebuilt results belong to the data they were built from.
    amendStep();
    renderInspector();
    scheduleSave();
  }, STAT_DELAY_MS);
}

function onColumnNameInput(box) {
  var table = sheetTable(box);
  var column = tableColumns(table)[Number(box.getAttribute('data-col'))];
  if (!column) return;
  column.name = box.value;
  relabelColumn(box.closest('.sheet'), Number(box.getAttribute('data-col')), box.value);
  renderInspector();
  scheduleSave();
}

// Keeps the drawn boxes' accessible labels in step with the column's new
// name; rows drawn later take it from the table.
function relabelColumn(sheet, c, name) {
  var rows = sheet.querySelectorAll('.sheet-rows > .sheet-row');
  for (var i = 0; i < rows.length; i++) {
    var box = rows[i].children[c + 1];
    if (box) box.setAttribute('aria-label', '第 ' + (Number(rows[i].getAttribute('data-r')) + 1) + ' 行 ' + name);
  }
}

// The next row may lie outside the window (focusCell draws it); past the
// last row a row is added first.
function onCellEnter(box, event) {
  event.preventDefault();
  var table = sheetTable(box);
  var pos = cellPosition(box);
  if (table && pos.r + 1 < tableRowCount(table)) {
    focusCell(pos.r + 1, pos.c);
    return;
  }
  addRow();
  setTimeout(function () { focusCell(pos.r + 1, pos.c); }, 30);
}

// Where a key moves the focus from the cell at pos, as in a spreadsheet, or
// null when the key is the box's own (Left and Right inside the text, keys
// with other modifiers). caret: { atStart, atEnd } of the text; size: the
// grid's { rows, cols }. `place` says where the caret goes in the new box.
function cellMoveTarget(key, mods, pos, caret, size) {
  if (mods.alt || mods.meta) return null;
  var lastRow = size.rows - 1;
  var lastCol = size.cols - 1;
  var r = pos.r;
  var c = pos.c;
  if (key === 'Tab') {
    if (mods.ctrl) return null;
    if (!mods.shift) {
      if (c < lastCol) return { r: r, c: c + 1, place: 'all' };
      return r < lastRow ? { r: r + 1, c: 0, place: 'all' } : null;
    }
    if (c > 0) return { r: r, c: c - 1, place: 'all' };
    return r > 0 ? { r: r - 1, c: lastCol, place: 'all' } : null;
  }
  if (key === 'Home' || key === 'End') {
    if (mods.shift) return null;
    var home = key === 'Home';
    return { r: mods.ctrl ? (home ? 0 : lastRow) : r, c: home ? 0 : lastCol, place: 'all' };
  }
  if (mods.shift || mods.ctrl) return null;
  if (key === 'ArrowUp') return r > 0 ? { r: r - 1, c: c, place: 'all' } : null;
  if (key === 'ArrowDown') return r < lastRow ? { r: r + 1, c: c, place: 'all' } : null;
  if (key === 'ArrowLeft') return caret.atStart && c > 0 ? { r: r, c: c - 1, place: 'end' } : null;
  if (key === 'ArrowRight') return caret.atEnd && c < lastCol ? { r: r, c: c + 1, place: 'start' } : null;
  return null;
}

// Whether the caret stands at the start or the end of the box's text. A
// box whose whole text is selected (as moving into it leaves it) stands at
// both; any other selection at neither.
function caretEdges(box) {
  var selection = window.getSelection();
  if (!selection || !selection.rangeCount || !box.contains(selection.anchorNode)) return { atStart: false, atEnd: false };
  var length = box.textContent.length;
  if (!selection.isCollapsed) {
    var whole = selection.toString().length === length;
    return { atStart: whole, atEnd: whole };
  }
  var before = document.createRange();
  before.selectNodeContents(box);
  before.setEnd(selection.anchorNode, selection.anchorOffset);
  var offset = before.toString().length;
  return { atStart: offset === 0, atEnd: offset === length };
}

function onCellMoveKey(box, event) {
  var table = sheetTable(box);
  if (!table) return;
  var mods = { shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey, meta: event.metaKey };
  var size = { rows: tableRowCount(table), cols: tableColumns(table).length };
  var target = cellMoveTarget(event.key, mods, cellPosition(box), caretEdges(box), size);
  if (!target) return;
  event.preventDefault();
  focusCell(target.r, target.c);
  var next = cellBox(target.r, target.c);
  if (next && document.activeElement === next) placeCaret(next, target.place);
}

function placeCaret(box, place) {
  var range = document.createRange();
  range.selectNodeContents(box);
  if (place !== 'all') range.collapse(place === 'start');
  var selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
}

function onCellPaste(box, event) {
  var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  if (!text) return;
  event.preventDefault();
  var pos = cellPosition(box);
  pasteIntoTable(text, pos.r, pos.c);
}

// Handlers sit on the grid's container and find the edited box by its
// marks, so they survive every rebuild of the grid and every redraw of its
// window.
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
    if (!cell || event.isComposing) return;
    if (event.key === 'Enter') onCellEnter(cell, event);
    else onCellMoveKey(cell, event);
  });
  // A value too long for its box shows an ellipsis; its full text is the
  // box's tooltip.
  wrap.addEventListener('mouseover', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (!cell) return;
    if (cell.scrollWidth > cell.clientWidth) cell.title = cell.textContent;
    else cell.removeAttribute('title');
  });
  wrap.addEventListener('paste', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellPaste(cell, event);
  });
  wrap.addEventListener('click', function (event) {
    var button = event.target.closest('[data-del-col]');
    if (button) deleteColumn(sheetTable(button), Number(button.getAttribute('data-del-col')));
  });
  bindSheetWindow(wrap);
}
