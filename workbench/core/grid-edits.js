// Edits in the grid: typing in a cell or a column name, the spreadsheet's
// keys and mouse, pasting a block and deleting a column. Every typed change
// goes into the table at once; the grid is not rebuilt while typing.

var STAT_DELAY_MS = 320;

function onCellInput(box) {
  var table = sheetTable(box);
  if (!table) return;
  var pos = cellPosition(box);
  var column = tableColumns(table)[pos.c];
  if (!isRecord(column)) return;
  if (!sheetEdit || sheetEdit.box !== box) startCellEdit(box, 'enter');
  var text = box.textContent;
  var value = num(text);
  ensureRow(column, pos.r)[pos.r] = value;
  // The unreadable text stays in the table beside the empty cell, marked.
  var unreadable = text.trim() !== '' && value === null;
  setKeptText(column, pos.r, unreadable ? text : null);
  box.classList.toggle('is-unreadable', unreadable);
  if (unreadable) box.title = UNREADABLE_TIP;
  else if (box.title === UNREADABLE_TIP) box.removeAttribute('title');
  // Only this column changed: the history compares it alone, not every cell.
  scheduleSave(columnPath(table, column));
  restartStatTimer(table.id);
}

// The keys from the project to a table's column, or null.
function columnPath(table, column) {
  var tables = state.project && Array.isArray(state.project.tables) ? state.project.tables : [];
  var t = tables.indexOf(table);
  var c = tableColumns(table).indexOf(column);
  return t >= 0 && c >= 0 && table.columns === tableColumns(table) ? ['tables', t, 'columns', c] : null;
}

// The keys from the project to a table, or null.
function tablePath(table) {
  var tables = state.project && Array.isArray(state.project.tables) ? state.project.tables : [];
  var t = tables.indexOf(table);
  return t >= 0 ? ['tables', t] : null;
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

// A group name or a row title of a grouped table: results name the levels
// by them, so they follow like typed values.
function onGroupedHeadInput(box, kind) {
  var table = sheetTable(box);
  if (!isGroupedTable(table)) return;
  if (kind === 'group') {
    var g = Number(box.getAttribute('data-group'));
    renameGroupedGroup(table, g, box.value);
    var group = groupedLayout(table).groups[g];
    for (var k = 0; group && k < group.count; k++) relabelColumn(box.closest('.sheet'), group.start + k, columnName(tableColumns(table)[group.start + k]));
  } else {
    setGroupedRowTitle(table, Number(box.getAttribute('data-row')), box.value);
  }
  scheduleSave();
  restartStatTimer(table.id);
}

// Keeps the drawn boxes' accessible labels in step with the column's new
// name; rows drawn later take it from the table.
function relabelColumn(sheet, c, name) {
  var rows = sheet.querySelectorAll('.sheet-rows > .sheet-row');
  var cols = sheetColumns(sheet);
  if (c < cols.first || c > cols.last) return;
  for (var i = 0; i < rows.length; i++) {
    var box = rows[i].children[c - cols.first + cols.lead];
    if (box) box.setAttribute('aria-label', '第 ' + (Number(rows[i].getAttribute('data-r')) + 1) + ' 行 ' + name);
  }
}

// ---- the keys of a cell: a spreadsheet's two modes
//
// A selected cell ('select') takes typing as a new content (the first key
// replaces the text), the arrows move or, with Shift, widen the selection,
// and Delete clears. F2, Enter or a double click edit the text in place
// ('edit', caret at the end): Left and Right move the caret there. Typing
// into a selected cell edits too ('enter'), but the arrows leave the cell.
// Enter, Tab and the arrows that leave a cell keep what was typed; Esc
// gives back what the cell held before.

// What a key does in the cell at pos (with the selection's far corner
// pos.corner) in mode 'select', 'enter' or 'edit'; size: the grid's
// { rows, cols }. Null leaves the key to the browser (typing, the caret).
function sheetKeyAction(key, mods, pos, mode, size) {
  if (mods.alt || mods.meta) return null;
  var editing = mode !== 'select';
  var lastRow = size.rows - 1;
  var lastCol = size.cols - 1;
  var r = pos.r;
  var c = pos.c;
  if (mods.ctrl) {
    if (editing) return null;
    var lower = key.length === 1 ? key.toLowerCase() : key;
    if (lower === 'a') return { type: 'selectAll' };
    if (key === '-') return { type: 'deleteRows' };
    if (key === '+' || (key === '=' && mods.shift)) return { type: 'insertRows' };
    if (key === 'Home' || key === 'End') return { type: 'move', r: key === 'Home' ? 0 : lastRow, c: key === 'Home' ? 0 : lastCol };
    var edge = { ArrowUp: [0, null], ArrowDown: [lastRow, null], ArrowLeft: [null, 0], ArrowRight: [null, lastCol] }[key];
    if (!edge) return null;
    var far = mods.shift ? pos.corner || pos : pos;
    var to = { r: edge[0] === null ? far.r : edge[0], c: edge[1] === null ? far.c : edge[1] };
    return { type: mods.shift ? 'extend' : 'move', r: to.r, c: to.c };
  }
  if (key === 'Tab') {
    if (!mods.shift) {
      if (c < lastCol) return { type: 'move', r: r, c: c + 1 };
      return r < lastRow ? { type: 'move', r: r + 1, c: 0 } : null;
    }
    if (c > 0) return { type: 'move', r: r, c: c - 1 };
    return r > 0 ? { type: 'move', r: r - 1, c: lastCol } : null;
  }
  if (key === 'Enter') {
    if (!editing && !mods.shift) return { type: 'edit' };
    if (mods.shift) return { type: 'move', r: Math.max(0, r - 1), c: c };
    return r < lastRow ? { type: 'move', r: r + 1, c: c } : { type: 'addRow', r: r + 1, c: c };
  }
  if (key === 'F2') return editing ? null : { type: 'edit' };
  if (key === 'Escape') return editing ? { type: 'cancel' } : null;
  if (key === 'Delete' || key === 'Backspace') return editing ? null : { type: 'clear' };
  var step = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] }[key];
  if (step) {
    if (mode === 'edit' && step[0] === 0) return null;
    if (mods.shift) {
      if (editing) return null;
      var corner = pos.corner || pos;
      return { type: 'extend', r: clampIndex(corner.r + step[0], lastRow), c: clampIndex(corner.c + step[1], lastCol) };
    }
    var next = { r: clampIndex(r + step[0], lastRow), c: clampIndex(c + step[1], lastCol) };
    return next.r === r && next.c === c && !editing ? null : { type: 'move', r: next.r, c: next.c };
  }
  if (key === 'Home' || key === 'End') {
    if (editing || mods.shift) return null;
    return { type: 'move', r: r, c: key === 'Home' ? 0 : lastCol };
  }
  if (!editing && (key.length === 1 || key === 'Process')) return { type: 'type' };
  return null;
}

function clampIndex(i, last) {
  return Math.max(0, Math.min(last, i));
}

// The cell being edited: its box, place, mode and what it held before.
var sheetEdit = null;

function sheetMode(box) {
  return sheetEdit && sheetEdit.box === box ? sheetEdit.mode : 'select';
}

function startCellEdit(box, mode) {
  var table = sheetTable(box);
  if (!table) return;
  var pos = cellPosition(box);
  var column = tableColumns(table)[pos.c];
  sheetEdit = {
    box: box,
    tableId: table.id,
    r: pos.r,
    c: pos.c,
    mode: mode,
    text: box.textContent,
    value: column ? columnValues(column)[pos.r] : undefined,
    kept: keptCellText(table, pos.c, pos.r)
  };
  box.classList.add('is-editing');
}

function endCellEdit() {
  if (sheetEdit) sheetEdit.box.classList.remove('is-editing');
  sheetEdit = null;
}

// Esc: the cell holds again what it held when the edit began.
function cancelCellEdit() {
  var edit = sheetEdit;
  if (!edit) return;
  var table = tableById(edit.tableId);
  var column = table ? tableColumns(table)[edit.c] : null;
  if (isRecord(column)) {
    var values = ensureRow(column, edit.r);
    values[edit.r] = edit.value === undefined ? null : edit.value;
    setKeptText(column, edit.r, edit.kept);
  }
  edit.box.textContent = edit.text;
  edit.box.classList.toggle('is-unreadable', !!edit.kept);
  edit.box.title = edit.kept ? UNREADABLE_TIP : '';
  endCellEdit();
  placeCaret(edit.box, 'end');
  scheduleSave();
  if (table) restartStatTimer(table.id);
}

// Makes cell (r, c) the active cell: the edit ends, the box takes the focus
// and the selection is that one cell.
function moveToCell(r, c) {
  endCellEdit();
  focusCell(r, c);
  selectCells({ r: r, c: c });
  var box = cellBox(r, c);
  if (box && document.activeElement === box) placeCaret(box, 'end');
}

function onCellKey(box, event) {
  var table = sheetTable(box);
  if (!table) return;
  var mods = { shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey, meta: event.metaKey };
  var pos = cellPosition(box);
  pos.corner = sheetSelection.to && sheetSelection.tableId === table.id ? sheetSelection.to : null;
  var size = { rows: tableRowCount(table), cols: tableColumns(table).length };
  var action = sheetKeyAction(event.key, mods, pos, sheetMode(box), size);
  if (!action) return;
  if (action.type === 'type') {
    // The first key replaces the cell's text: it types over all of it.
    startCellEdit(box, 'enter');
    placeCaret(box, 'all');
    return;
  }
  event.preventDefault();
  if (action.type === 'move') moveToCell(action.r, action.c);
  else if (action.type === 'extend') {
    extendSelection({ r: action.r, c: action.c });
    revealColumn(action.c);
    revealRow(action.r);
  } else if (action.type === 'edit') {
    startCellEdit(box, 'edit');
    placeCaret(box, 'end');
  } else if (action.type === 'cancel') cancelCellEdit();
  else if (action.type === 'clear') clearSelection();
  else if (action.type === 'selectAll') selectWholeTable();
  else if (action.type === 'insertRows') insertRowsAtSelection();
  else if (action.type === 'deleteRows') deleteSelectedRows();
  else if (action.type === 'addRow') {
    endCellEdit();
    addRow();
    setTimeout(function () { moveToCell(action.r, action.c); }, 30);
  }
}

function placeCaret(box, place) {
  var range = document.createRange();
  range.selectNodeContents(box);
  if (place !== 'all') range.collapse(place === 'start');
  var selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
}

// ---- the mouse: a click selects, a drag or Shift+click widens, a double
// click edits

var sheetDrag = { on: false };

function onCellMouseDown(box, event) {
  if (event.button !== 0) return;
  // Inside the cell being edited the mouse places the caret.
  if (sheetEdit && sheetEdit.box === box) return;
  event.preventDefault();
  var pos = cellPosition(box);
  if (event.shiftKey && sheetSelection.active && sheetSelection.tableId === (activeTable() || {}).id) {
    extendSelection(pos);
    return;
  }
  endCellEdit();
  box.focus({ preventScroll: true });
  placeCaret(box, 'end');
  selectCells(pos);
  sheetDrag.on = true;
}

function onCellMouseOver(box, event) {
  if (!sheetDrag.on) return;
  if (!(event.buttons & 1)) {
    sheetDrag.on = false;
    return;
  }
  extendSelection(cellPosition(box));
}

function onCellDoubleClick(box) {
  if (sheetEdit && sheetEdit.box === box) return;
  box.focus({ preventScroll: true });
  startCellEdit(box, 'edit');
  placeCaret(box, 'end');
}

// A box that takes the focus by other means (Tab from outside the grid, a
// screen reader) becomes the active cell.
function onCellFocus(box) {
  var pos = cellPosition(box);
  var s = sheetSelection;
  var table = sheetTable(box);
  if (table && s.tableId === table.id && s.active && s.active.r === pos.r && s.active.c === pos.c) return;
  selectCells(pos);
}

// The row header: a click selects the row (Shift+click widens to it), the
// context menu offers inserting and deleting rows.
function onRowHeadMouseDown(head, event) {
  if (event.button !== 0) return;
  event.preventDefault();
  var table = activeTable();
  if (!table) return;
  var r = Number(head.parentNode.getAttribute('data-r'));
  var last = Math.max(0, tableColumns(table).length - 1);
  endCellEdit();
  if (event.shiftKey && sheetSelection.from && sheetSelection.tableId === table.id) {
    sheetSelection.from = { r: sheetSelection.from.r, c: 0 };
    extendSelection({ r: r, c: last });
    return;
  }
  focusCell(r, 0);
  selectCells({ r: r, c: 0 }, { r: r, c: last });
}

// A block goes to the selection's top left corner; while a cell is being
// edited, to that cell.
function onCellPaste(box, event) {
  var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
  if (!text) return;
  event.preventDefault();
  var pos = cellPosition(box);
  var rect = sheetEdit && sheetEdit.box === box ? null : selectionRect();
  endCellEdit();
  if (rect) pos = { r: rect.top, c: rect.left };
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
    else if (event.target.classList.contains('sheet-groupname')) onGroupedHeadInput(event.target, 'group');
    else if (event.target.classList.contains('sheet-rowtitle')) onGroupedHeadInput(event.target, 'row');
  });
  wrap.addEventListener('keydown', function (event) {
    var cell = event.target.closest(SHEET_CELL);
    if (!cell || event.isComposing) return;
    onCellKey(cell, event);
  });
  // An input method starting in a selected cell types over it too.
  wrap.addEventListener('compositionstart', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell && sheetMode(cell) === 'select') {
      startCellEdit(cell, 'enter');
      placeCaret(cell, 'all');
    }
  });
  wrap.addEventListener('mousedown', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellMouseDown(cell, event);
    var head = event.target.closest && event.target.closest('.sheet-rows .sheet-rowhead');
    // A row title is typed in, not a handle for selecting the row.
    if (head && !event.target.closest('.sheet-rowtitle')) onRowHeadMouseDown(head, event);
  });
  wrap.addEventListener('dblclick', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellDoubleClick(cell);
  });
  wrap.addEventListener('contextmenu', function (event) {
    var colhead = event.target.closest && event.target.closest('.sheet-colhead');
    if (colhead) {
      var name = colhead.querySelector('[data-col]');
      event.preventDefault();
      openColumnMenu(sheetTable(colhead), Number(name.getAttribute('data-col')), event.clientX, event.clientY);
      return;
    }
    var head = event.target.closest && event.target.closest('.sheet-rows .sheet-rowhead');
    if (!head) return;
    event.preventDefault();
    openRowMenu(head, event.clientX, event.clientY);
  });
  wrap.addEventListener('focusin', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellFocus(cell);
  });
  wrap.addEventListener('focusout', function (event) {
    if (sheetEdit && event.target === sheetEdit.box) endCellEdit();
  });
  document.addEventListener('mouseup', function () { sheetDrag.on = false; });
  document.addEventListener('copy', function (event) { if (inSheet(event.target)) onSheetCopy(event, false); });
  document.addEventListener('cut', function (event) { if (inSheet(event.target)) onSheetCopy(event, true); });
  // A value too long for its box shows an ellipsis; its full text is the
  // box's tooltip (an unreadable text keeps its note).
  wrap.addEventListener('mouseover', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (!cell) return;
    onCellMouseOver(cell, event);
    if (cell.classList.contains('is-unreadable')) cell.title = UNREADABLE_TIP;
    else if (cell.scrollWidth > cell.clientWidth) cell.title = cell.textContent;
    else cell.removeAttribute('title');
  });
  wrap.addEventListener('paste', function (event) {
    var cell = event.target.closest && event.target.closest(SHEET_CELL);
    if (cell) onCellPaste(cell, event);
  });
  wrap.addEventListener('click', function (event) {
    var group = event.target.closest('[data-del-group]');
    if (group) deleteGroupedGroup(sheetTable(group), Number(group.getAttribute('data-del-group')));
    var button = event.target.closest('[data-del-col]');
    if (button) deleteColumn(sheetTable(button), Number(button.getAttribute('data-del-col')));
    var menu = event.target.closest('[data-col-menu]');
    if (menu) {
      var box = menu.getBoundingClientRect();
      openColumnMenu(sheetTable(menu), Number(menu.getAttribute('data-col-menu')), box.left, box.bottom + 2);
    }
  });
  bindSheetWindow(wrap);
}

function inSheet(target) {
  return !!target && typeof target.closest === 'function' && !!target.closest('#gridWrap .sheet-rows');
}
