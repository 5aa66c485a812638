// Limits on what one paste or one imported file may bring into a table: past
// them the grid, the graphs and the autosave would hold the page for minutes,
// so such a block is refused with a message before anything changes.

var MAX_BLOCK_COLUMNS = 1000;
var MAX_BLOCK_CELLS = 1000000;

// The refusal text for a block of `rows` lines and `width` columns, after
// `lead` ("无法粘贴" or "无法导入"); null when the block is within the limits.
function blockLimitProblem(lead, rows, width) {
  if (width > MAX_BLOCK_COLUMNS) {
    return lead + '：共 ' + width + ' 列，超过 ' + MAX_BLOCK_COLUMNS + ' 列的上限';
  }
  if (rows * width > MAX_BLOCK_CELLS) {
    return lead + '：共 ' + rows * width + ' 个单元格，超过 ' + MAX_BLOCK_CELLS + ' 个的上限';
  }
  return null;
}

// Limits on the texts and records of a project. A name (of the project, a
// table, a column, a graph, a lane…) is drawn in the navigation, the
// inspector and the figures on every render, so a name of megabytes holds
// the page for minutes; a note is drawn once, in its own place, and may be
// longer. Pictures (a band row's image) are not texts in this sense.
var MAX_NAME_CHARS = 10000;
var MAX_NOTE_BYTES = 1024 * 1024;
// Per kind of record: tables, graphs, results, blots, schematics.
var MAX_PROJECT_RECORDS = 10000;

var NOTE_LIMIT_WORDS = '1 MB';

// The record lists a project may hold, with their count words.
var PROJECT_RECORD_LISTS = [
  ['tables', '张数据表'], ['graphs', '张图表'], ['results', '条分析结果'], ['blots', '张拼图'], ['schematics', '张示意图']
];

// Fields read as notes; every other text field of a known record is a name.
var NOTE_FIELDS = { note: true, text: true, sections: true, meta: true };
var UNLIMITED_FIELDS = { image: true };

// The UTF-8 size of `text`, counted only as far as `stop` bytes.
function utf8Size(text, stop) {
  var bytes = 0;
  for (var i = 0; i < text.length && bytes <= stop; i++) {
    var code = text.charCodeAt(i);
    if (code < 0x80) bytes += 1;
    else if (code < 0x800) bytes += 2;
    else if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) { bytes += 4; i++; }
    else bytes += 3;
  }
  return bytes;
}

// `text` cut to at most `count` UTF-16 units, without splitting a pair.
function cutUnits(text, count) {
  if (text.length <= count) return text;
  var code = text.charCodeAt(count - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? count - 1 : count);
}

// Whether `text` is over the limit of its kind ('name' or 'note').
function textOverLimit(text, kind) {
  if (kind === 'name') return text.length > MAX_NAME_CHARS;
  if (text.length * 3 <= MAX_NOTE_BYTES) return false;
  return text.length > MAX_NOTE_BYTES || utf8Size(text, MAX_NOTE_BYTES) > MAX_NOTE_BYTES;
}

// `text` within the limit of its kind: the longest start that fits.
function textWithinLimit(text, kind) {
  if (!textOverLimit(text, kind)) return text;
  if (kind === 'name') return cutUnits(text, MAX_NAME_CHARS);
  var bytes = 0;
  var i = 0;
  while (i < text.length) {
    var code = text.charCodeAt(i);
    var pair = code >= 0xd800 && code <= 0xdbff && i + 1 < text.length;
    var size = code < 0x80 ? 1 : code < 0x800 ? 2 : pair ? 4 : 3;
    if (bytes + size > MAX_NOTE_BYTES) break;
    bytes += size;
    i += pair ? 2 : 1;
  }
  return text.slice(0, i);
}

// The message for a typed or pasted text that was cut.
function textCutMessage(kind) {
  return kind === 'name' ? '名称最多 ' + MAX_NAME_CHARS + ' 个字符，超出部分已截去'
    : '备注最多 ' + NOTE_LIMIT_WORDS + '，超出部分已截去';
}

// The refusal when `more` records of a list would take the project past its
// limit, after `lead` ("无法新建数据表"); null when they fit.
function recordLimitProblem(project, list, more, lead) {
  var held = project && Array.isArray(project[list]) ? project[list].length : 0;
  if (held + (more || 1) <= MAX_PROJECT_RECORDS) return null;
  var words = PROJECT_RECORD_LISTS.filter(function (entry) { return entry[0] === list; })[0][1];
  return lead + '：项目最多 ' + MAX_PROJECT_RECORDS + ' ' + words;
}

// Cuts a read project to the limits before anything is drawn: record lists
// to their first MAX_PROJECT_RECORDS, names and notes to their longest
// start that fits. Ids are cut like any name, and the same way wherever
// they are cited, so links between records hold. Returns what was cut, in
// words for the user ("2 个名称超过 10000 个字符"), empty when nothing was.
function limitProject(project) {
  var cut = { names: 0, notes: 0, lists: [] };
  if (!isRecord(project)) return [];
  PROJECT_RECORD_LISTS.forEach(function (entry) {
    var list = ownField(project, entry[0]);
    if (Array.isArray(list) && list.length > MAX_PROJECT_RECORDS) {
      cut.lists.push(list.length + ' ' + entry[1] + '中只保留前 ' + MAX_PROJECT_RECORDS + ' ' + entry[1].charAt(0));
      list.length = MAX_PROJECT_RECORDS;
    }
  });
  limitRecordTexts(project, SHAPE_PROJECT, 'name', cut);
  var words = [];
  if (cut.names) words.push(cut.names + ' 个名称超过 ' + MAX_NAME_CHARS + ' 个字符');
  if (cut.notes) words.push(cut.notes + ' 段备注超过 ' + NOTE_LIMIT_WORDS);
  return words.concat(cut.lists);
}

// A name as a message shows it: a long one by its start, so the message
// stays one or two lines.
var TOAST_NAME_SHOWN = 80;

function toastName(name) {
  var text = String(name);
  return text.length > TOAST_NAME_SHOWN ? cutUnits(text, TOAST_NAME_SHOWN) + '…' : text;
}

// The words after a message whose project was cut: "（超出上限的内容已截去：…）".
function limitCutWords(cuts) {
  return cuts && cuts.length ? '（超出上限的内容已截去：' + cuts.join('；') + '）' : '';
}

// Walks `value` along `shape` (project-shape.js), cutting texts of `kind`;
// below a note field every text is a note. Unknown fields are left alone.
function limitRecordTexts(value, shape, kind, cut) {
  if (shape && shape.fields && isRecord(value)) {
    Object.keys(shape.fields).forEach(function (name) {
      var field = ownField(value, name);
      if (field === undefined || field === null || UNLIMITED_FIELDS[name]) return;
      var fieldKind = NOTE_FIELDS[name] ? 'note' : kind;
      if (typeof field === 'string') value[name] = limitedText(field, fieldKind, cut);
      else limitRecordTexts(field, shape.fields[name][0], fieldKind, cut);
    });
  } else if (Array.isArray(value)) {
    // Columns of cells hold numbers only: nothing to cut.
    if (shape && shape.item === SHAPE_NUMBER) return;
    for (var i = 0; i < value.length; i++) {
      if (typeof value[i] === 'string') value[i] = limitedText(value[i], kind, cut);
      else limitRecordTexts(value[i], shape ? shape.item : null, kind, cut);
    }
  } else if (!shape && isRecord(value)) {
    // Inside a note (a result's sections): every text of it is a note.
    Object.keys(value).forEach(function (name) {
      if (typeof value[name] === 'string') value[name] = limitedText(value[name], kind, cut);
      else limitRecordTexts(value[name], null, kind, cut);
    });
  }
}

function limitedText(text, kind, cut) {
  if (!textOverLimit(text, kind)) return text;
  cut[kind === 'name' ? 'names' : 'notes']++;
  return textWithinLimit(text, kind);
}

// ---- texts typed or pasted into the page's own fields

// The limit a text field of the page holds its text to: notes for the
// blot's panel notes, a schematic's text boxes and the multi-line fields,
// names for every other one-line text field; null for other controls.
function fieldTextKind(el) {
  if (!el || !el.tagName) return null;
  if (el.tagName === 'TEXTAREA') return 'note';
  if (el.tagName !== 'INPUT') return null;
  var type = (el.getAttribute('type') || 'text').toLowerCase();
  if (type !== 'text' && type !== 'search') return null;
  if (el.hasAttribute('data-blot-label') || el.getAttribute('data-schem-item') === 'text') return 'note';
  return 'name';
}

// A paste that would take a field past its limit puts in only what fits,
// before the browser lays out a text of megabytes; any other way a field
// grew past its limit (a drop, a tool) is cut as it arrives. Both run before
// the field's own handlers, which then see the cut text.
function onLimitedPaste(event) {
  var el = event.target;
  var kind = fieldTextKind(el);
  if (!kind || !event.clipboardData) return;
  var pasted = event.clipboardData.getData('text/plain');
  if (kind === 'name') pasted = pasted.replace(/[\r\n]/g, '');
  var start = typeof el.selectionStart === 'number' ? el.selectionStart : el.value.length;
  var end = typeof el.selectionEnd === 'number' ? el.selectionEnd : start;
  var before = el.value.slice(0, start);
  var after = el.value.slice(end);
  if (!textOverLimit(before + pasted + after, kind)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  var room = textWithinLimit(before + pasted, kind);
  var whole = textWithinLimit(room + after, kind);
  el.value = whole;
  var caret = Math.min(room.length, whole.length);
  if (typeof el.setSelectionRange === 'function') el.setSelectionRange(caret, caret);
  el.dispatchEvent(new Event('input', { bubbles: true }));
  toast(textCutMessage(kind));
}

function onLimitedInput(event) {
  var el = event.target;
  var kind = fieldTextKind(el);
  if (!kind || !textOverLimit(el.value, kind)) return;
  el.value = textWithinLimit(el.value, kind);
  toast(textCutMessage(kind));
}

function bindInputLimits() {
  window.addEventListener('paste', onLimitedPaste, true);
  window.addEventListener('input', onLimitedInput, true);
}
