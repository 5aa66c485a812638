// CSV and TSV import: a delimited text file becomes a new column table,
// with the first line as column names unless it is numeric.

// The header is a first line with at least one field that is text rather
// than a number; numbers and empty fields only make it data.
function isHeaderLine(fields) {
  return fields.some(function (field) { return field !== '' && num(field) === null; });
}

// The table a file's text makes, with the number of data lines; null when
// the text holds no line at all.
function tableFromDelimited(text, fileName) {
  text = String(text).replace(/^\ufeff/, '');
  var lines = text.replace(/\r/g, '').split('\n').filter(function (line) { return line.trim() !== ''; });
  if (!lines.length) return null;
  // Judged on the kept lines: a stray tab on a dropped blank line says
  // nothing about the data.
  var delimiter = fieldDelimiter(lines.join('\n'));
  var rows = lines.map(function (line) { return splitFields(line, delimiter); });
  var width = 0;
  rows.forEach(function (fields) { width = Math.max(width, fields.length); });
  var header = isHeaderLine(rows[0]) ? rows.shift() : null;
  var columns = [];
  for (var c = 0; c < width; c++) {
    columns.push({
      name: header ? (header[c] ? header[c] : '列 ' + (c + 1)) : '组 ' + (c + 1),
      values: rows.map(function (fields) { return c < fields.length ? num(fields[c]) : null; })
    });
  }
  var table = createTable('column', String(fileName || '').replace(/\.(csv|tsv|txt)$/i, ''));
  table.columns = columns;
  return { table: table, dataLines: rows.length };
}

function importCsvFile(file) {
  if (!file) return Promise.resolve();
  return file.text().then(function (text) {
    var made = tableFromDelimited(text, file.name);
    if (!made) {
      toast('文件为空');
      return;
    }
    if (!Array.isArray(state.project.tables)) state.project.tables = [];
    state.project.tables.push(made.table);
    state.activeTableId = made.table.id;
    state.view = 'data';
    renderAll();
    toast('已导入 ' + made.dataLines + ' 行数据');
  }, function () {
    // A file the web view cannot read: nothing to import.
  });
}

function onTableFileChosen(event) {
  var chooser = event.target;
  var file = chooser.files && chooser.files[0];
  // Reset at once, so choosing the same file again imports it again.
  chooser.value = '';
  return importCsvFile(file);
}
