// Fields of pasted blocks and imported files. The tab wins when the text has
// one anywhere (spreadsheet copies), else the comma.

function fieldDelimiter(text) {
  return String(text).indexOf('\t') >= 0 ? '\t' : ',';
}

// Pasted blocks: quotes are only trimmed, never understood, so a delimiter
// inside quotes still splits.
function splitFields(line, delimiter) {
  return line.split(delimiter).map(function (piece) {
    piece = piece.trim();
    if (piece.charAt(0) === '"') piece = piece.slice(1);
    if (piece.charAt(piece.length - 1) === '"') piece = piece.slice(0, -1);
    return piece;
  });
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
// and LF files read alike. A blank record (one field of white space) is left
// out wherever it stands. One pass without backtracking: linear in the text.
function delimitedRecords(text, delimiter) {
  text = String(text).replace(/\r/g, '');
  var delimiterCode = delimiter.charCodeAt(0);
  var records = [];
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
    if (fields.length > 1 || !isBlankText(fields[0])) records.push(fields);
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
