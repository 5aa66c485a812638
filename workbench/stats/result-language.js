// The language a result is written in. The builders write Chinese; a result
// made while the interface is English is turned into English once, as it is
// made, and keeps that language through every rebuild, so that its page, the
// copied text and every export read the same. The table's own names (its
// name and its column names) are the user's and are never translated.

function interfaceLanguage() {
  return typeof QuarnI18n !== 'undefined' && QuarnI18n.lang() === 'en' ? 'en' : 'zh';
}

// A text of the result in English, through the interface's dictionary and
// patterns; the user's names stay as they are.
function resultEnglish(text, own) {
  if (typeof text !== 'string' || !text || typeof translateString !== 'function') return text;
  var trimmed = text.trim();
  if (!trimmed || own.has(trimmed)) return text;
  var english = translateString(trimmed);
  return english === trimmed ? text : text.replace(trimmed, function () { return english; });
}

// The note is markup: each run of text between its tags is translated on
// its own, as the page translates its text nodes, and written back escaped.
function resultNoteEnglish(note, own) {
  var out = '';
  var run = '';
  var flush = function () {
    out += esc(resultEnglish(run, own));
    run = '';
  };
  eachNotePiece(note, function (text) { run += text; }, function (tag) {
    flush();
    out += tag;
  });
  flush();
  return out;
}

function resultCellEnglish(cell, own) {
  if (isRecord(cell)) {
    if (typeof cell.t === 'string') cell.t = resultEnglish(cell.t, own);
    return cell;
  }
  return resultEnglish(cell, own);
}

function resultOwnNames(table) {
  var own = new Set();
  if (table && table.name != null) own.add(String(table.name).trim());
  tableColumns(table).forEach(function (column) {
    if (isRecord(column) && column.name != null) own.add(String(column.name).trim());
  });
  if (isGroupedTable(table)) {
    var layout = groupedLayout(table);
    layout.rowTitles.forEach(function (title) { if (title) own.add(title.trim()); });
    layout.groups.forEach(function (group) { own.add(group.name.trim()); });
  }
  return own;
}

// Writes the fresh result `r` in `lang` ("zh" leaves it as built) and marks
// an English one. Answers r.
function writeResultIn(r, lang, table) {
  if (!r || lang !== 'en') return r;
  var own = resultOwnNames(table);
  ['name', 'kindLabel', 'subtitle'].forEach(function (key) { r[key] = resultEnglish(r[key], own); });
  (Array.isArray(r.sections) ? r.sections : []).forEach(function (section) {
    if (!isRecord(section)) return;
    section.title = resultEnglish(section.title, own);
    if (Array.isArray(section.head)) section.head = section.head.map(function (cell) { return resultCellEnglish(cell, own); });
    if (Array.isArray(section.rows)) {
      section.rows = section.rows.map(function (row) {
        return Array.isArray(row) ? row.map(function (cell) { return resultCellEnglish(cell, own); }) : row;
      });
    }
    if (typeof section.text === 'string') section.text = resultNoteEnglish(section.text, own);
  });
  if (typeof r.note === 'string' && r.note) r.note = resultNoteEnglish(r.note, own);
  r.lang = 'en';
  return r;
}

// The language a stored result was written in.
function resultLanguage(r) {
  return r && r.lang === 'en' ? 'en' : 'zh';
}

// A text the result page adds around the stored texts (its kicker and
// footer), in the result's own language.
function resultFrameText(r, text) {
  return resultLanguage(r) === 'en' && typeof translateString === 'function' ? translateString(text) : text;
}
