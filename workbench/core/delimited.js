// Fields of pasted blocks. The tab wins when the text has one anywhere
// (spreadsheet copies); a semicolon on every filled line splits (text of a
// decimal-comma locale); lines that each read as one number written with a
// comma ("1,5", "1.234,5") are one column; else the comma splits. Returns
// null for "do not split".
function fieldDelimiter(text) {
  text = String(text);
  if (text.indexOf('\t') >= 0) return '\t';
  var lines = text.replace(/\r/g, '').split('\n');
  var filled = lines.filter(function (line) { return !isBlankText(line); });
  if (filled.length && filled.every(function (line) { return line.indexOf(';') >= 0; })) return ';';
  return isCommaNumberColumn(lines) ? null : ',';
}

// Pasted blocks: quotes are only trimmed, never understood, so a delimiter
// inside quotes still splits.
function splitFields(line, delimiter) {
  var pieces = delimiter === null ? [line] : line.split(delimiter);
  for (var k = 0; k < pieces.length; k++) {
    var piece = pieces[k];
    // Most pieces have neither white space nor a quote at their edges.
    if (piece !== '' && plainEdge(piece.charCodeAt(0)) && plainEdge(piece.charCodeAt(piece.length - 1))) continue;
    piece = piece.trim();
    if (piece.charAt(0) === '"') piece = piece.slice(1);
    if (piece.charAt(piece.length - 1) === '"') piece = piece.slice(0, -1);
    pieces[k] = piece;
  }
  return pieces;
}

// A character that is neither white space nor a quote (trim takes none
// from 33 to 159).
function plainEdge(code) {
  return code > 32 && code < 160 && code !== QUOTE_CODE;
}

function readsAsNumber(text) {
  return num(text) !== null || decimalCommaNum(text) !== null;
}

// Whether lines of one field each are a column of numbers some of which are
// written with a comma, as a one-column sheet of a decimal-comma locale saves
// them ("12,1", "0,5"), perhaps under a name. Every line holding a comma must
// read as a number; a first line naming the column must hold no comma, since
// "Zeit,Wert" over "1,5" is two named columns.
function isCommaNumberColumn(lines) {
  var k = 0;
  return commaNumberLines(function () { return k < lines.length ? lines[k++] : null; });
}

// The same question over lines handed out one at a time by next() (null
// after the last), so a file is read only as far as the answer needs.
function commaNumberLines(next) {
  var line = next();
  while (line !== null && isBlankText(line)) line = next();
  if (line !== null && line.indexOf(',') < 0 && !readsAsNumber(line)) line = next();
  var commas = false;
  for (; line !== null; line = next()) {
    if (line.indexOf(',') < 0) continue;
    if (!readsAsNumber(line)) return false;
    commas = true;
  }
  return commas;
}

// A first row that is mostly text (more than half of its filled fields)
// above rows that are mostly numbers names the columns.
function isHeaderRow(rows, read) {
  if (rows.length < 2) return false;
  var filled = 0;
  var texts = 0;
  rows[0].forEach(function (field) {
    if (isBlankText(field)) return;
    filled++;
    if (read(field) === null) texts++;
  });
  if (texts * 2 <= filled) return false;
  var numbers = 0;
  var others = 0;
  for (var i = 1; i < rows.length; i++) {
    for (var j = 0; j < rows[i].length; j++) {
      if (isBlankText(rows[i][j])) continue;
      if (read(rows[i][j]) === null) others++;
      else numbers++;
    }
  }
  return numbers > others;
}

var QUOTE_CODE = 34;
var LINE_FEED_CODE = 10;

function isBlankText(text) {
  return text.trim() === '';
}

// Records of a delimited file as spreadsheets write them (RFC 4180): a field
// whose first character after white space is a double quote runs to the
// closing quote, delimiters and line breaks included, and "" inside it is
// one quote; text between the closing quote and the delimiter is added,
// trimmed. Unquoted fields are trimmed. Carriage returns are dropped, so CRLF
// and LF files read alike. A blank record (one field of white space) is an
// empty row, [''], between others and is left out before the first and
// after the last. A null delimiter reads one field per record. One pass
// without backtracking: linear in the text. With `keep`, a record it refuses
// ends the reading: the answer is then null.
function delimitedRecords(text, delimiter, keep) {
  text = String(text).replace(/\r/g, '');
  var delimiterCode = delimiter === null ? -1 : delimiter.charCodeAt(0);
  var records = [];
  // Blank records waiting for a filled one after them.
  var blanks = 0;
  var n = text.length;
  for (var i = 0; i < n;) {
    var record = readRecord(text, i, delimiterCode);
    i = record.end;
    var fields = record.fields;
    if (keep && !keep(fields)) return null;
    if (!isBlankRecord(fields)) {
      for (; blanks > 0; blanks--) records.push(['']);
      records.push(fields);
    } else if (records.length) {
      blanks++;
    }
  }
  return records;
}

function isBlankRecord(fields) {
  return fields.length === 1 && isBlankText(fields[0]);
}

// The record of a text without carriage returns that starts at index i:
// its fields, and the index after the line break that ends it (the text's
// length when the text ends first).
function readRecord(text, i, delimiterCode) {
  var n = text.length;
  var fields = [];
  var field = '';
  // Set once a field's quotes have closed; then holds the text after them.
  var rest = null;
  for (;;) {
    var start = i;
    while (i < n) {
      var code = text.charCodeAt(i);
      if (code === delimiterCode || code === LINE_FEED_CODE || code === QUOTE_CODE) break;
      i++;
    }
    if (rest === null) field += text.slice(start, i);
    else rest += text.slice(start, i);
    var stop = i < n ? text.charCodeAt(i++) : LINE_FEED_CODE;
    if (stop === QUOTE_CODE && rest === null && isBlankText(field)) {
      var quoted = readQuoted(text, i);
      field = quoted.field;
      i = quoted.end;
      rest = '';
    } else if (stop === QUOTE_CODE) {
      if (rest === null) field += '"';
      else rest += '"';
    } else {
      fields.push(rest === null ? field.trim() : field + rest.trim());
      field = '';
      rest = null;
      if (stop !== delimiterCode) return { fields: fields, end: i };
    }
  }
}

// The quoted field whose opening quote stands just before `i`: its content
// and the index after its closing quote (the end of the text when it never
// closes).
function readQuoted(text, i) {
  var parts = [];
  for (;;) {
    var close = text.indexOf('"', i);
    if (close < 0) {
      parts.push(text.slice(i));
      i = text.length;
      break;
    }
    parts.push(text.slice(i, close));
    i = close + 1;
    if (text.charCodeAt(i) !== QUOTE_CODE) break;
    parts.push('"');
    i++;
  }
  return { field: parts.join(''), end: i };
}
