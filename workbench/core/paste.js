// Pasting a block of cells (from a spreadsheet, usually) into the active
// table at the box that received the paste.

// Lines and pieces of a pasted text; a trailing line break is not a line,
// an empty line inside the block is one empty piece. A first line that is
// mostly text above lines of numbers is the header: it names the columns
// rather than filling cells.
function pasteBlock(text) {
  var lines = String(text).replace(/\r/g, '').split('\n');
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  if (!lines.length) return null;
  var delimiter = fieldDelimiter(text);
  var rows = lines.map(function (line) { return splitFields(line, delimiter); });
  var width = 0;
  rows.forEach(function (pieces) { width = Math.max(width, pieces.length); });
  // Semicolons separate fields where commas are decimal points.
  var decimalComma = delimiter === ';' || usesDecimalComma(rows);
  var header = isHeaderRow(rows, decimalComma ? decimalCommaNum : num) ? rows.shift() : null;
  return { rows: rows, width: width, decimalComma: decimalComma, header: header };
}

// Columns appended for a block reaching past the table count the X column,
// unlike "+ 列".
function appendedColumnName(table) {
  var n = tableColumns(table).length + 1;
  return table.type === 'xy' ? 'Y' + n : '组 ' + n;
}

// Writes the block into the table from (row, col), its header (a filled
// header field) into the names of the columns below it; returns the size of
// its data.
function writeBlock(table, block, row, col) {
  if (!Array.isArray(table.columns)) table.columns = [];
  while (table.columns.length < col + block.width) {
    table.columns.push({ name: appendedColumnName(table), values: [] });
  }
  (block.header || []).forEach(function (name, j) {
    var column = table.columns[col + j];
    if (isRecord(column) && !isBlankText(name)) column.name = textWithinLimit(name, 'name');
  });
  var read = block.decimalComma ? decimalCommaNum : num;
  // Column by column: a column is looked at once, and a list that grows at
  // its end takes each number as it comes.
  for (var j = 0; j < block.width; j++) {
    var column = table.columns[col + j];
    // A loaded file may hold a column that is not a record; it is left alone.
    if (!isRecord(column)) continue;
    for (var i = 0; i < block.rows.length; i++) {
      var pieces = block.rows[i];
      if (j >= pieces.length) continue;
      var piece = pieces[j];
      var value = read(piece);
      var r = row + i;
      var values = Array.isArray(column.values) ? column.values : ensureRow(column, r);
      if (r === values.length) values.push(value);
      else ensureRow(column, r)[r] = value;
      if (value === null && piece.trim() !== '') setKeptText(column, r, piece);
      else if (column.texts) setKeptText(column, r, null);
    }
  }
  // Columns appended to a grouped table join it as groups of their own.
  if (isGroupedTable(table)) storeGroupedLayout(table, groupedLayout(table));
  return { rows: block.rows.length, cols: block.width };
}

function pasteIntoTable(text, row, col) {
  var table = activeTable();
  var block = table ? pasteBlock(text) : null;
  if (!block) return null;
  var problem = blockLimitProblem('无法粘贴', block.rows.length, block.width);
  if (problem) {
    toast(problem);
    return null;
  }
  var size = writeBlock(table, block, row, col);
  // Only this table changed: the history compares it alone.
  var along = tablePath(table);
  recordStep('粘贴', { along: along });
  renderGrid(table);
  renderInspector();
  scheduleSave(along);
  restartStatTimer(table.id);
  toast('已粘贴 ' + size.rows + ' 行 × ' + size.cols + ' 列' + (block.header ? '，首行作为列名' : ''));
  return size;
}
