// Fields of pasted blocks and imported files. The tab wins when the text has
// one anywhere (spreadsheet copies), else the comma. Quotes are only trimmed,
// never understood: a delimiter inside quotes still splits.

function fieldDelimiter(text) {
  return String(text).indexOf('\t') >= 0 ? '\t' : ',';
}

function splitFields(line, delimiter) {
  return line.split(delimiter).map(function (piece) {
    piece = piece.trim();
    if (piece.charAt(0) === '"') piece = piece.slice(1);
    if (piece.charAt(piece.length - 1) === '"') piece = piece.slice(0, -1);
    return piece;
  });
}
