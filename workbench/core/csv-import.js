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
    return { text: decodeInPieces(new TextDecoder('utf-8'), bytes.subarray(3)), encoding: 'utf-8' };
  }
  if (bytes[0] === 0xff && bytes[1] === 0xfe) {
    return { text: new TextDecoder('utf-16le').decode(bytes.subarray(2)), encoding: 'utf-16' };
  }
  if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    return { text: new TextDecoder('utf-16be').decode(bytes.subarray(2)), encoding: 'utf-16' };
  }
  // Most files are ASCII, which every one of these encodings reads alike;
  // the single-byte decoder turns every other byte into a character past
  // U+007F, so a text without one was ASCII.
  var single = decodeInPieces(new TextDecoder('windows-1252'), bytes);
  if (!NON_ASCII.test(single)) return { text: single, encoding: 'utf-8' };
  try {
    return { text: decodeInPieces(new TextDecoder('utf-8', { fatal: true }), bytes), encoding: 'utf-8' };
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

var NON_ASCII = /[^\u0000-\u007f]/;

// Chromium decodes a view of megabytes many times slower than the same bytes
// in pieces of a few hundred kilobytes; the decoder's stream mode carries a
// character split between two pieces over, and a fatal decoder still throws
// on the first byte that does not belong.
var DECODE_PIECE = 1 << 18;

function decodeInPieces(decoder, bytes) {
  if (bytes.length <= DECODE_PIECE) return decoder.decode(bytes);
  var text = '';
  for (var at = 0; at < bytes.length; at += DECODE_PIECE) {
    text += decoder.decode(bytes.subarray(at, Math.min(at + DECODE_PIECE, bytes.length)), { stream: true });
  }
  return text + decoder.decode();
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
// them (usesDecimalComma). A tab- or comma-separated file with decimal
// points comes back as its columns (readNumberColumns), any other as its
// records. The text has no carriage returns.
function tableFileLayout(text) {
  if (hasTabOnFilledLine(text)) return delimitedLayout(text, '\t');
  if (text.indexOf(';') >= 0) {
    var records = delimitedRecords(text, ';', function (fields) { return fields.length > 1 || isBlankText(fields[0]); });
    if (records) return { records: records, decimalComma: true, semicolon: true };
  }
  var at = 0;
  var firstFields = function () {
    if (at >= text.length) return null;
    var record = readRecord(text, at, -1);
    at = record.end;
    return record.fields[0];
  };
  if (commaNumberLines(firstFields)) {
    var lines = delimitedRecords(text, null);
    return { records: lines, decimalComma: usesDecimalComma(lines) };
  }
  return delimitedLayout(text, ',');
}

function delimitedLayout(text, delimiter) {
  var columns = readNumberColumns(text, delimiter);
  if (columns) return { columns: columns, decimalComma: false };
  var records = delimitedRecords(text, delimiter);
  return { records: records, decimalComma: usesDecimalComma(records) };
}

var POINT_CODE = 46;

// A file's columns read in one pass over its text, as delimitedRecords and
// num would read them, without making a text of every field: an unquoted
// field that is a plain decimal is read where it stands (plainDecimalAt);
// lines with quotes, and other fields, take the general readers. The first
// record is the header when it holds text. Null where this reading would
// differ from the general one or cannot finish: the fields show decimal
// commas, or the file is past the limits of a block (the general reading
// then says by how much). Otherwise { values, texts, header, rows, width }:
// a list of cells per column, kept texts per column (or null), the header's
// fields (or null).
function readNumberColumns(text, delimiter) {
  var d = delimiter.charCodeAt(0);
  var n = text.length;
  var i = 0;
  var first = null;
  while (i < n && !first) {
    var record = readRecord(text, i, d);
    i = record.end;
    if (!isBlankRecord(record.fields)) first = record.fields;
  }
  if (!first) return null;
  var header = isHeaderLine(first, num) ? first : null;
  var values = [];
  var texts = [];
  var rows = 0;
  var width = 0;
  var blanks = 0;
  var pointSeen = false;
  var commaSeen = false;
  // Where the next quote and delimiter stand, looked up again once passed.
  var nextQuote = text.indexOf('"', i);
  var nextDelimiter = text.indexOf(delimiter, i);

  function widen(count) {
    for (; width < count; width++) {
      var cells = [];
      for (var r = 0; r < rows; r++) cells.push(null);
      values.push(cells);
      texts.push(null);
    }
  }
  function mark(piece) {
    if (pointSeen) return;
    var found = decimalMarkOf(piece);
    if (found === DECIMAL_POINT) pointSeen = true;
    else if (found === DECIMAL_COMMA) commaSeen = true;
  }
  // A field given as text (a line with quotes, the first line, a field
  // that is no plain decimal).
  function putText(c, field) {
    var value = num(field);
    values[c].push(value);
    if (value === null && !isBlankText(field)) {
      if (!texts[c]) texts[c] = {};
      texts[c][rows] = field;
    }
  }
  function endRow(count) {
    for (var c = count; c < width; c++) values[c].push(null);
    rows++;
  }
  function startRow(count) {
    widen(count);
    for (; blanks > 0; blanks--) endRow(0);
  }
  function withinLimits() {
    return width <= MAX_BLOCK_COLUMNS && rows * width <= MAX_BLOCK_CELLS;
  }

  widen(first.length);
  first.forEach(mark);
  if (!header) {
    first.forEach(function (field, c) { putText(c, field); });
    endRow(first.length);
  }
  while (i < n) {
    var end = text.indexOf('\n', i);
    if (end < 0) end = n;
    if (nextQuote >= 0 && nextQuote < end) {
      // Quotes may hold delimiters and line breaks: the general reader.
      var quoted = readRecord(text, i, d);
      i = quoted.end;
      nextQuote = text.indexOf('"', i);
      if (isBlankRecord(quoted.fields)) {
        blanks++;
        continue;
      }
      startRow(quoted.fields.length);
      for (var q = 0; q < quoted.fields.length; q++) {
        mark(quoted.fields[q]);
        putText(q, quoted.fields[q]);
      }
      endRow(quoted.fields.length);
      if (!withinLimits()) return null;
      continue;
    }
    var lineStart = i;
    var lineEnd = end;
    i = end + 1;
    if (nextDelimiter >= 0 && nextDelimiter < lineStart) nextDelimiter = text.indexOf(delimiter, lineStart);
    if (nextDelimiter < 0 || nextDelimiter >= lineEnd) {
      // One field: a blank line is an empty row only between filled ones.
      var only = text.slice(lineStart, lineEnd).trim();
      if (only === '') {
        blanks++;
        continue;
      }
      startRow(1);
      mark(only);
      putText(0, only);
      endRow(1);
      if (!withinLimits()) return null;
      continue;
    }
    var c = 0;
    var s = lineStart;
    for (;;) {
      var k = s;
      var dot = false;
      while (k < lineEnd) {
        var code = text.charCodeAt(k);
        if (code === d) break;
        if (code === POINT_CODE) dot = true;
        k++;
      }
      if (c >= width) startRow(c + 1);
      else if (c === 0) startRow(1);
      var a = s;
      var b = k;
      // Edges that may be white space are trimmed as the general reader trims.
      var head = a < b ? text.charCodeAt(a) : 0;
      var tail = a < b ? text.charCodeAt(b - 1) : 0;
      var value = a < b && head > 32 && head < 160 && tail > 32 && tail < 160 ? plainDecimalAt(text, a, b) : undefined;
      // A plain decimal past the range of doubles stays as kept text.
      if (value !== undefined && value !== null) {
        values[c].push(value);
        if (dot && !pointSeen && decimalMarkOf(text.slice(a, b)) === DECIMAL_POINT) pointSeen = true;
      } else {
        var field = text.slice(a, b).trim();
        mark(field);
        putText(c, field);
      }
      c++;
      if (k >= lineEnd) break;
      s = k + 1;
    }
    endRow(c);
    if (!withinLimits()) return null;
  }
  if (commaSeen && !pointSeen) return null;
  return { values: values, texts: texts, header: header, rows: rows, width: width };
}

// The header is a first line with at least one field that is text rather
// than a number; numbers and empty fields only make it data.
function isHeaderLine(fields, read) {
  return fields.some(function (field) { return field !== '' && read(field) === null; });
}

// A column of an imported table: named by the header's field, else by its place.
function importedColumn(header, c) {
  return {
    name: header ? (header[c] ? textWithinLimit(header[c], 'name') : interfaceText('列 ' + (c + 1))) : interfaceText('组 ' + (c + 1)),
    values: []
  };
}

// The table a file's text makes, with the number of data lines and whether
// it was read with decimal commas; null when the text holds no line at all.
function tableFromDelimited(text, fileName) {
  text = String(text).replace(/^\ufeff/, '');
  if (text.indexOf('\r') >= 0) text = text.replace(/\r/g, '');
  var layout = tableFileLayout(text);
  var columns = layout.columns ? columnsOfRead(layout.columns) : columnsOfRecords(layout.records, layout.decimalComma);
  if (!columns) return null;
  if (columns.problem) return columns;
  var table = createTable('column', String(fileName || '').replace(/\.(csv|tsv|txt)$/i, ''));
  table.columns = columns.list;
  return {
    table: table, dataLines: columns.dataLines, header: columns.header,
    decimalComma: layout.decimalComma, semicolon: !!layout.semicolon
  };
}

// The columns readNumberColumns read, as table columns.
function columnsOfRead(read) {
  var problem = blockLimitProblem('无法导入', read.rows, read.width);
  if (problem) return { problem: problem };
  var list = [];
  for (var c = 0; c < read.width; c++) {
    var column = importedColumn(read.header, c);
    column.values = read.values[c];
    if (read.texts[c]) column.texts = read.texts[c];
    list.push(column);
  }
  return { list: list, dataLines: read.rows, header: !!read.header };
}

// Table columns of a file's records.
function columnsOfRecords(rows, decimalComma) {
  if (!rows.length) return null;
  var read = decimalComma ? decimalCommaNum : num;
  var width = 0;
  rows.forEach(function (fields) { width = Math.max(width, fields.length); });
  var header = isHeaderLine(rows[0], read) ? rows.shift() : null;
  // The header names columns: only the lines below it fill cells.
  var problem = blockLimitProblem('无法导入', rows.length, width);
  if (problem) return { problem: problem };
  var list = [];
  for (var c = 0; c < width; c++) {
    var column = importedColumn(header, c);
    for (var r = 0; r < rows.length; r++) {
      var field = c < rows[r].length ? rows[r][c] : '';
      var value = read(field);
      column.values.push(value);
      // Text that is no number stays visible in its cell, marked as missing.
      if (value === null && !isBlankText(field)) setKeptText(column, r, field);
    }
    list.push(column);
  }
  return { list: list, dataLines: rows.length, header: !!header };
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
    // Only the new table changed: the history takes it alone.
    var along = ['tables', state.project.tables.length - 1];
    recordStep('导入', { along: along });
    renderAll(along);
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
