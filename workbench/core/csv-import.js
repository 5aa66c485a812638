// CSV and TSV import: a delimited text file becomes a new column table,
// with the first line as column names unless it is numeric. Files come as
// spreadsheets write them: quoted fields, semicolons with decimal commas in
// some locales, UTF-8, UTF-16 or GB18030.

// The text of a table file's bytes and the encoding it was read in: UTF-8
// with or without its byte-order mark, UTF-16 by its byte-order mark, and
// anything that is not valid UTF-8 as GB18030, the encoding spreadsheets
// on Chinese systems save in.
function decodeTableBytes(bytes) {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) {
    return { text: new TextDecoder('utf-8').decode(bytes.subarray(3)), encoding: 'utf-8' };
  }
  if (bytes[0] === 0xff && bytes[1] === 0xfe) {
    return { text: new TextDecoder('utf-16le').decode(bytes.subarray(2)), encoding: 'utf-16' };
  }
  if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    return { text: new TextDecoder('utf-16be').decode(bytes.subarray(2)), encoding: 'utf-16' };
  }
  try {
    return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes), encoding: 'utf-8' };
  } catch (notUtf8) {
    return { text: new TextDecoder('gb18030').decode(bytes), encoding: 'gb18030' };
  }
}

// A tab on a line that holds only white space says nothing about the data.
function hasTabOnFilledLine(text) {
  for (var tab = text.indexOf('\t'); tab >= 0; tab = text.indexOf('\t', tab + 1)) {
    var end = text.indexOf('\n', tab);
    if (end < 0) end = text.length;
    if (!isBlankText(text.slice(text.lastIndexOf('\n', tab) + 1, end))) return true;
    tab = end;
  }
  return false;
}

// How a file separates its fields. The tab wins when the text has one
// anywhere; a file whose every line is split by semicolons comes from a
// spreadsheet of a locale that writes decimal commas; else the comma.
function tableFileLayout(text) {
  if (hasTabOnFilledLine(text)) {
    var tabbed = delimitedRecords(text, '\t');
    return { records: tabbed, decimalComma: usesDecimalComma(tabbed) };
  }
  if (text.indexOf(';') >= 0) {
    var records = delimitedRecords(text, ';');
    if (records.every(function (fields) { return fields.length > 1; })) return { records: records, decimalComma: true, semicolon: true };
  }
  return { records: delimitedRecords(text, ','), decimalComma: false };
}

// The header is a first line with at least one field that is text rather
// than a number; numbers and empty fields only make it data.
function isHeaderLine(fields, read) {
  return fields.some(function (field) { return field !== '' && read(field) === null; });
}

// The table a file's text makes, with the number of data lines and whether
// it was read with decimal commas; null when the text holds no line at all.
function tableFromDelimited(text, fileName) {
  text = String(text).replace(/^\ufeff/, '');
  var layout = tableFileLayout(text);
  var rows = layout.records;
  if (!rows.length) return null;
  var read = layout.decimalComma ? decimalCommaNum : num;
  var width = 0;
  rows.forEach(function (fields) { width = Math.max(width, fields.length); });
  var problem = blockLimitProblem('无法导入', rows.length, width);
  if (problem) return { problem: problem };
  var header = isHeaderLine(rows[0], read) ? rows.shift() : null;
  var columns = [];
  for (var c = 0; c < width; c++) {
    columns.push({
      name: header ? (header[c] ? header[c] : interfaceText('列 ' + (c + 1))) : interfaceText('组 ' + (c + 1)),
      values: rows.map(function (fields) { return c < fields.length ? read(fields[c]) : null; })
    });
  }
  var table = createTable('column', String(fileName || '').replace(/\.(csv|tsv|txt)$/i, ''));
  table.columns = columns;
  return { table: table, dataLines: rows.length, decimalComma: layout.decimalComma, semicolon: !!layout.semicolon };
}

var ENCODING_WORDS = { 'gb18030': 'GB18030 编码', 'utf-16': 'UTF-16 编码' };

// The import's message, with what was detected when the file is not plain
// comma- or tab-separated UTF-8.
function importedMessage(made, encoding) {
  var detected = [];
  if (made.semicolon) detected.push('分号分隔、小数逗号');
  else if (made.decimalComma) detected.push('小数逗号');
  if (Object.prototype.hasOwnProperty.call(ENCODING_WORDS, encoding)) detected.push(ENCODING_WORDS[encoding]);
  var message = '已导入 ' + made.dataLines + ' 行数据';
  return detected.length ? message + '（已按' + detected.join('、') + '导入）' : message;
}

function importCsvFile(file) {
  if (!file) return Promise.resolve();
  return file.arrayBuffer().then(function (buffer) {
    var decoded = decodeTableBytes(new Uint8Array(buffer));
    var made = tableFromDelimited(decoded.text, file.name);
    if (!made) {
      toast('文件为空');
      return;
    }
    if (made.problem) {
      toast(made.problem);
      return;
    }
    if (!Array.isArray(state.project.tables)) state.project.tables = [];
    state.project.tables.push(made.table);
    state.activeTableId = made.table.id;
    state.view = 'data';
    recordStep('导入');
    renderAll();
    toast(importedMessage(made, decoded.encoding));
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
