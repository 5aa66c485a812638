// The grid's window: only the rows near the visible part of the stage exist
// as boxes, between two spacers that keep the scroll height of all rows, so
// a 10 000-row table costs no more to show than a short one. Rows are all
// one height (--sheet-row-h in the style sheet), which makes the window plain
// arithmetic.

// Rows drawn beyond each edge of the visible part, so a short scroll or a
// move to a neighbouring box finds its row already there.
var SHEET_WINDOW_MARGIN = 40;
// A new grid, or a scroll that leaves the drawn rows behind (the scroll bar
// dragged, a fast fling), draws the rows in view with only a few beyond
// them, so the frame that shows it stays short; the full margin follows
// once the page rests.
var SHEET_JUMP_MARGIN = 4;
var SHEET_REST_MS = 150;
var sheetRowHeight = 0;
var sheetRestTimer = null;

// The rows to draw for a view `height` px tall whose top edge lies `offset`
// px below the top of the first row (negative while the rows start lower
// down), widened by `margin` rows each side: { first, last }, both drawn.
function sheetWindow(offset, height, rowPx, rows, margin) {
  var top = Math.floor(offset / rowPx);
  var bottom = Math.ceil((offset + height) / rowPx) - 1;
  var first = Math.min(Math.max(top - margin, 0), rows - 1);
  var last = Math.min(Math.max(bottom + margin, first), rows - 1);
  return { first: first, last: last };
}

// Read once from the style sheet; the drawn header row stands in when the
// property is missing.
function sheetRowPx(sheet) {
  if (sheetRowHeight) return sheetRowHeight;
  var px = parseFloat(getComputedStyle(sheet).getPropertyValue('--sheet-row-h'));
  if (px > 0) sheetRowHeight = px;
  return px > 0 ? px : sheet.firstElementChild.offsetHeight || 1;
}

function sheetParts(sheet) {
  var rows = sheet.querySelector('.sheet-rows');
  return { above: rows.previousElementSibling, rows: rows, below: rows.nextElementSibling };
}

// Where the stage's visible part lies against the first row.
function sheetView(sheet, above) {
  var stage = sheet.closest('.stage');
  var top = above.getBoundingClientRect().top;
  if (!stage) return { offset: -top, height: window.innerHeight };
  return { offset: stage.getBoundingClientRect().top + stage.clientTop - top, height: stage.clientHeight };
}

function drawnRows(rows) {
  if (!rows.firstElementChild) return null;
  return {
    first: Number(rows.firstElementChild.getAttribute('data-r')),
    last: Number(rows.lastElementChild.getAttribute('data-r'))
  };
}

// A table of more columns than this draws only the columns near the visible
// part too, each row holding a spacer before and after them. Columns are
// all one width (the style sheet's 118 px).
var SHEET_COLUMNS_WINDOWED = 40;
var SHEET_COLUMN_MARGIN = 4;
var SHEET_COLUMN_PX = 118;

// The columns drawn in `sheet`: { first, last, windowed, lead }, lead being
// the boxes before the first drawn cell of a row (its head, and the spacer
// of a windowed sheet).
function sheetColumns(sheet) {
  var first = sheet ? sheet.getAttribute('data-cf') : null;
  if (first === null) return { first: 0, last: Infinity, windowed: false, lead: 1 };
  return { first: Number(first), last: Number(sheet.getAttribute('data-cl')), windowed: true, lead: 2 };
}

// The columns to draw for a view `width` px wide whose left edge lies
// `offset` px right of the first column's left edge, widened by `margin`
// columns each side: { first, last }, both drawn.
function sheetColumnWindow(offset, width, colPx, count, margin) {
  var first = Math.min(Math.max(Math.floor(offset / colPx) - margin, 0), count - 1);
  var last = Math.min(Math.max(Math.ceil((offset + width) / colPx) - 1 + margin, first), count - 1);
  return { first: first, last: last };
}

// The columns of a windowed sheet for the stage's scroll position, or null
// when the sheet draws all its columns.
function wantedSheetColumns(sheet, table) {
  if (!sheetColumns(sheet).windowed) return null;
  var count = tableColumns(table).length;
  var stage = sheet.closest('.stage');
  var corner = sheet.firstElementChild.firstElementChild.getBoundingClientRect();
  var left = stage ? stage.getBoundingClientRect().left + stage.clientLeft : 0;
  var width = stage ? stage.clientWidth : window.innerWidth;
  var want = sheetColumnWindow(left - corner.right, width, SHEET_COLUMN_PX, count, SHEET_COLUMN_MARGIN);
  want.windowed = true;
  return want;
}

// Draws the columns `cols` of a windowed sheet: its header, and the rows
// `rowsWanted` anew. (Every edit is already in the table, so a box that
// scrolled out of the window loses nothing but its focus; one drawn again
// keeps it.)
function drawSheetColumns(sheet, table, cols, rowsWanted) {
  var active = document.activeElement;
  var focused = active && sheet.contains(active) && active.matches(SHEET_CELL) ? cellPosition(active) : null;
  sheet.setAttribute('data-cf', String(cols.first));
  sheet.setAttribute('data-cl', String(cols.last));
  sheet.firstElementChild.innerHTML = sheetHeadHtml(table, cols);
  sheetParts(sheet).rows.innerHTML = sheetRowsHtml(table, rowsWanted.first, rowsWanted.last, cols);
  if (focused) {
    var box = cellBox(focused.r, focused.c);
    if (box) box.focus({ preventScroll: true });
  }
}

// Redraws the window for the stage's scroll position. Rows drawn before and
// still wanted stay as they are, with their focus, caret and text; rows that
// left are removed and rows that came in are added from the table.
// `quick`: a window drawn anew takes the short margin (see above).
function drawSheetWindow(sheet, quick) {
  var table = sheet && sheetTable(sheet);
  if (!table) return;
  var count = tableRowCount(table);
  var px = sheetRowPx(sheet);
  var parts = sheetParts(sheet);
  var have = drawnRows(parts.rows);
  // A new grid takes the full height before it is measured, so the stage
  // keeps its scroll position.
  if (!have) parts.below.style.height = count * px + 'px';
  var view = sheetView(sheet, parts.above);
  var want = sheetWindow(view.offset, view.height, px, count, SHEET_WINDOW_MARGIN);
  var cols = wantedSheetColumns(sheet, table);
  var drawnCols = sheetColumns(sheet);
  var colsMoved = !!cols && (cols.first !== drawnCols.first || cols.last !== drawnCols.last);
  if (!colsMoved && have && have.first === want.first && have.last === want.last) return;
  var jump = !have || want.first > have.last || want.last < have.first;
  if (jump && quick) {
    want = sheetWindow(view.offset, view.height, px, count, SHEET_JUMP_MARGIN);
    clearTimeout(sheetRestTimer);
    sheetRestTimer = setTimeout(function () {
      sheetRestTimer = null;
      drawSheetWindow(currentSheet());
    }, SHEET_REST_MS);
  }
  var rows = parts.rows;
  if (colsMoved) {
    drawSheetColumns(sheet, table, cols, want);
  } else if (jump) {
    rows.innerHTML = sheetRowsHtml(table, want.first, want.last, cols);
  } else {
    for (; have.first < want.first; have.first++) rows.removeChild(rows.firstElementChild);
    for (; have.last > want.last; have.last--) rows.removeChild(rows.lastElementChild);
    if (want.first < have.first) rows.insertAdjacentHTML('afterbegin', sheetRowsHtml(table, want.first, have.first - 1, cols));
    if (want.last > have.last) rows.insertAdjacentHTML('beforeend', sheetRowsHtml(table, have.last + 1, want.last, cols));
  }
  parts.above.style.height = want.first * px + 'px';
  parts.below.style.height = (count - 1 - want.last) * px + 'px';
  paintSheetSelection(sheet);
}

function currentSheet() {
  var wrap = document.getElementById('gridWrap');
  var sheet = wrap ? wrap.firstElementChild : null;
  return sheet && sheet.classList.contains('sheet') ? sheet : null;
}

// The box of row r, column c, when its row is drawn.
function cellBox(r, c) {
  var sheet = currentSheet();
  var rows = sheet ? sheetParts(sheet).rows : null;
  var drawn = rows ? drawnRows(rows) : null;
  if (!drawn || r < drawn.first || r > drawn.last) return null;
  var cols = sheetColumns(sheet);
  if (c < cols.first || c > cols.last) return null;
  return rows.children[r - drawn.first].children[c - cols.first + cols.lead] || null;
}

// Scrolls the stage just enough to show row r below the sticky header,
// and draws the window there.
function revealRow(r) {
  var sheet = currentSheet();
  var stage = sheet ? sheet.closest('.stage') : null;
  if (!stage) return;
  var px = sheetRowPx(sheet);
  var parts = sheetParts(sheet);
  var rowTop = parts.above.getBoundingClientRect().top + r * px;
  var box = stage.getBoundingClientRect();
  var shownTop = sheet.firstElementChild.getBoundingClientRect().bottom;
  var shownBottom = box.top + stage.clientTop + stage.clientHeight;
  if (rowTop < shownTop) stage.scrollTop -= shownTop - rowTop;
  else if (rowTop + px > shownBottom) stage.scrollTop += rowTop + px - shownBottom;
  drawSheetWindow(sheet);
}

// Focuses the box of row r, column c, bringing its row into the window first
// when it is not drawn.
function focusCell(r, c) {
  var box = cellBox(r, c);
  if (!box) {
    revealColumn(c);
    revealRow(r);
    box = cellBox(r, c);
  }
  if (box) box.focus();
}

// Scrolls the stage just enough to show column c of a windowed sheet (the
// window is drawn by the caller).
function revealColumn(c) {
  var sheet = currentSheet();
  var stage = sheet ? sheet.closest('.stage') : null;
  if (!stage || !sheetColumns(sheet).windowed) return;
  var left = sheet.firstElementChild.firstElementChild.getBoundingClientRect().right + c * SHEET_COLUMN_PX;
  var box = stage.getBoundingClientRect();
  var shownLeft = box.left + stage.clientLeft;
  var shownRight = shownLeft + stage.clientWidth;
  if (left < shownLeft) stage.scrollLeft -= shownLeft - left;
  else if (left + SHEET_COLUMN_PX > shownRight) stage.scrollLeft += left + SHEET_COLUMN_PX - shownRight;
}

// The window follows the stage's scrolling and its size (a resized window,
// the data view shown again).
function bindSheetWindow(wrap) {
  var stage = wrap.closest('.stage');
  var redraw = function () { drawSheetWindow(currentSheet()); };
  (stage || window).addEventListener('scroll', function () { drawSheetWindow(currentSheet(), true); }, { passive: true });
  if (stage && typeof ResizeObserver === 'function') new ResizeObserver(redraw).observe(stage);
  else window.addEventListener('resize', redraw);
}
