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
  return pieces.map(function (piece) {
    piece = piece.trim();
    if (piece.charAt(0) === '"') piece = piece.slice(1);
    if (piece.charAt(piece.length - 1) === '"') piece = piece.slice(0, -1);
    return piece;
  });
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
  var i = 0;
  while (i < lines.length && isBlankText(lines[i])) i++;
  if (i < lines.length && lines[i].indexOf(',') < 0 && !readsAsNumber(lines[i])) i++;
  var commas = false;
  for (; i < lines.length; i++) {
    if (lines[i].indexOf(',') < 0) continue;
    if (!readsAsNumber(lines[i])) return false;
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
// without backtracking: linear in the text.
function delimitedRecords(text, delimiter) {
  text = String(text).replace(/\r/g, '');
  var delimiterCode = delimiter === null ? -1 : delimiter.charCodeAt(0);
  var records = [];
  // Blank records waiting for a filled one after them.
  var blanks = 0;
  var fields = [];
  var field = '';
  // Set once a field's quotes have closed; then holds the text after them.
  var rest = null;
  var i = 0;
  var n = text.length;
  function endField() {
    fields.push(rest === null ? field.trim() : field + rest.trim());
    field = '';
    rest = null;
  }
  function endRecord() {
    endField();
    if (fields.length > 1 || !isBlankText(fields[0])) {
      for (; blanks > 0; blanks--) records.push(['']);
      records.push(fields);
    } else if (records.length) {
      blanks++;
    }
    fields = [];
  }
  while (i < n) {
    var start = i;
    while (i < n) {
      var code = text.charCodeAt(i);
      if (code === delimiterCode || code === LINE_FEED_CODE || code === QUOTE_CODE) break;
      i++;
    }
    if (rest === null) field += text.slice(start, i);
    else rest += text.slice(start, i);
    if (i >= n) break;
    var stop = text.charCodeAt(i++);
    if (stop === QUOTE_CODE && rest === null && isBlankText(field)) {
      var quoted = readQuoted(text, i);
      field = quoted.field;
      i = quoted.end;
      rest = '';
    } else if (stop === QUOTE_CODE) {
      if (rest === null) field += '"';
      else rest += '"';
    } else if (stop === delimiterCode) {
      endField();
    } else {
      endRecord();
    }
  }
  if (fields.length || field !== '' || rest !== null) endRecord();
  return records;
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
