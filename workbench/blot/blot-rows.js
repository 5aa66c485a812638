// Blot figures and their band rows: creating and deleting them, and the row
// height rule that the inspector and the gel cropper share.

var BAND_ROW_HEIGHT = { min: 16, max: 160, fallback: 46 };

// A typed row height as stored: no number (or 0) is 46, the rest is kept
// within 16 to 160.
function bandRowHeight(value) {
  var n = typeof value === 'number' ? value : Number(String(value == null ? '' : value).trim());
  if (!isFinite(n) || n === 0) n = BAND_ROW_HEIGHT.fallback;
  return Math.max(BAND_ROW_HEIGHT.min, Math.min(BAND_ROW_HEIGHT.max, n));
}

// A typed height of a strip row: blank means the row follows its strip's
// proportions (null); anything else is a height as above.
function stripRowHeight(value) {
  return String(value == null ? '' : value).trim() === '' ? null : bandRowHeight(value);
}

// Stores a strip row's height, or leaves it to the strip when null.
function setStripRowHeight(row, height) {
  if (height === null) delete row.height;
  else row.height = height;
}

function blotRows(blot) {
  if (!Array.isArray(blot.rows)) blot.rows = [];
  return blot.rows;
}

function findBandRow(blot, rowId) {
  var rows = blot && Array.isArray(blot.rows) ? blot.rows : [];
  for (var i = 0; i < rows.length; i++) {
    if (rows[i] && rows[i].id === rowId) return rows[i];
  }
  return null;
}

function addBlot() {
  if (!state.project) return;
  var full = recordLimitProblem(state.project, 'blots', 1, '无法新建拼图');
  if (full) {
    toast(full);
    return;
  }
  if (!Array.isArray(state.project.blots)) state.project.blots = [];
  var blots = state.project.blots;
  var blot = QuarnBlot.newBlot(interfaceText('拼图 ' + (blots.length + 1)));
  blots.push(blot);
  state.activeBlotId = blot.id;
  state.view = 'blot';
  renderAll();
  toast('已新建拼图，导入胶图后框选条带');
}

function addBlotRow() {
  var blot = currentRecord('blot');
  if (!blot) {
    toast('请先新建拼图');
    return;
  }
  blotRows(blot).push({ id: uid('row'), antibody: 'Target', height: BAND_ROW_HEIGHT.fallback, image: '' });
  renderAll();
}

// `button` carries the row's id.
function delBlotRow(button) {
  var blot = currentRecord('blot');
  var rowId = button ? button.getAttribute('data-row-id') : null;
  if (!blot || !Array.isArray(blot.rows)) return;
  blot.rows = blot.rows.filter(function (row) { return !row || row.id !== rowId; });
  renderAll();
}

// A new gel for new rows of the active blot.
function importGel() {
  state.pendingBandRow = null;
  openGelChooser();
}

// A new gel for the picture of the row the button belongs to.
function replaceBand(button) {
  state.pendingBandRow = button ? button.getAttribute('data-row-id') : null;
  openGelChooser();
}
