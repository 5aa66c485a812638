// CSV and TSV import: a delimited text file becomes a new column table,
// with the first line as column names unless it is numeric. Files come as
// spreadsheets write them: quoted fields, semicolons with decimal commas in
// some locales, empty rows, UTF-8, UTF-16, GB18030 or Windows-1252.

// The text of a table file's bytes and the encoding it was read in: UTF-8
// with or without its byte-order mark, UTF-16 by its byte-order mark; bytes
// that are not UTF-8 come from a spreadsheet of a Chinese system (GB18030)
// or of a Western one (Windows-1252), told apart by gbCharacterRuns.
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
    // Not UTF-8: tried below.
  }
  if (looksLikeGb18030(bytes)) {
    try {
      return { text: new TextDecoder('gb18030', { fatal: true }).decode(bytes), encoding: 'gb18030' };
    } catch (notGb) {
      // Not GB18030 either: a Western file.
    }
  }
  return { text: new TextDecoder('windows-1252').decode(bytes), encoding: 'windows-1252' };
}

function isAsciiLetter(code) {
  return (code >= 0x41 && code <= 0x5a) || (code >= 0x61 && code <= 0x7a);
}

// Whether non-UTF-8 bytes read best as Chinese. Chinese text is made of
// pairs of bytes both from 0xA1 to 0xFE (the common characters and their
// punctuation), standing in runs or beside digits and delimiters. In a
// Western file an accented letter is one such byte inside a word: it pairs
// with the ASCII letter after it ("Viabilität"), or two of them sit between
// letters ("Größe"). GB18030 wins when its character pairs outnumber every
// other use of the bytes above 0x7F.
function looksLikeGb18030(bytes) {
  var chinese = 0;
  var other = 0;
  var n = bytes.length;
  for (var i = 0; i < n;) {
    var b = bytes[i];
    if (b < 0x80) {
      i++;
      continue;
    }
    var t = i + 1 < n ? bytes[i + 1] : -1;
    if (b >= 0xa1 && b <= 0xf7 && t >= 0xa1 && t <= 0xfe) {
      var before = i > 0 ? bytes[i - 1] : -1;
      var after = i + 2 < n ? bytes[i + 2] : -1;
      if (isAsciiLetter(before) && isAsciiLetter(after)) other++;
      else chinese++;
      i += 2;
    } else {
      other++;
      // A four-byte sequence has a digit second; every other sequence is two
      // bytes (an unpaired byte is caught by the strict decoding).
      i += t >= 0x30 && t <= 0x39 ? 4 : 2;
    }
  }
  return chinese > 0 && chinese >= other;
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
// anywhere; a file whose every filled line is split by semicolons comes from
// a spreadsheet of a locale that writes decimal commas; lines that each read
// as one number written with a comma are a one-column sheet of such a
// locale; else the comma. Decimal commas are read wherever the fields show
// them (usesDecimalComma).
function tableFileLayout(text) {
  if (hasTabOnFilledLine(text)) {
    var tabbed = delimitedRecords(text, '\t');
    return { records: tabbed, decimalComma: usesDecimalComma(tabbed) };
  }
  if (text.indexOf(';') >= 0) {
    var records = delimitedRecords(text, ';');
    var split = records.every(function (fields) { return fields.length > 1 || isBlankText(fields[0]); });
    if (split) return { records: records, decimalComma: true, semicolon: true };
  }
  var lines = delimitedRecords(text, null);
  if (isCommaNumberColumn(lines.map(function (fields) { return fields[0]; }))) {
    return { records: lines, decimalComma: usesDecimalComma(lines) };
  }
  var commas = delimitedRecords(text, ',');
  return { records: commas, decimalComma: usesDecimalComma(commas) };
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
    var column = {
      name: header ? (header[c] ? textWithinLimit(header[c], 'name') : interfaceText('列 ' + (c + 1))) : interfaceText('组 ' + (c + 1)),
      values: []
    };
    for (var r = 0; r < rows.length; r++) {
      var field = c < rows[r].length ? rows[r][c] : '';
      var value = read(field);
      column.values.push(value);
      // Text that is no number stays visible in its cell, marked as missing.
      if (value === null && !isBlankText(field)) setKeptText(column, r, field);
    }
    columns.push(column);
  }
  var table = createTable('column', String(fileName || '').replace(/\.(csv|tsv|txt)$/i, ''));
  table.columns = columns;
  return {
    table: table, dataLines: rows.length, header: !!header,
    decimalComma: layout.decimalComma, semicolon: !!layout.semicolon
  };
}

var ENCODING_WORDS = { 'gb18030': 'GB18030 编码', 'windows-1252': 'Windows-1252 编码', 'utf-16': 'UTF-16 编码' };

// The import's message: whether the first line named the columns, and what
// was detected when the file is not plain comma- or tab-separated UTF-8.
function importedMessage(made, encoding) {
  var detected = [];
  if (made.semicolon) detected.push('分号分隔、小数逗号');
  else if (made.decimalComma) detected.push('小数逗号');
  if (Object.prototype.hasOwnProperty.call(ENCODING_WORDS, encoding)) detected.push(ENCODING_WORDS[encoding]);
  var message = '已导入 ' + made.dataLines + ' 行数据' + (made.header ? '，首行作为列名' : '');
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
    var full = recordLimitProblem(state.project, 'tables', 1, '无法导入');
    if (full) {
      toast(full);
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
