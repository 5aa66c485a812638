// The result view: the result page (one piece of markup for the screen and
// the exported images) and the result inspector.

var RESULT_FOOTER = '结果由本地计算生成，请结合实验设计复核';

// A note or a text section holds markup from a project file, which may come
// from anyone: only the bold and line-break tags the builders write survive;
// every other tag shows as text. Character references (the builders escape
// names that way) are read and written again escaped, so the result is also
// well-formed XHTML for the exported image: bold tags are balanced and the
// line break is closed.
var NOTE_TOKEN = /<b>|<\/b>|<br>|&(?:amp|lt|gt|quot|apos|#[0-9]{1,7}|#x[0-9a-fA-F]{1,6});/g;
var NOTE_ENTITIES = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&apos;': "'" };

// The character a reference stands for; nothing for one XML cannot carry.
function referencedText(token) {
  if (token.charAt(1) !== '#') return NOTE_ENTITIES[token];
  var code = token.charAt(2) === 'x' ? parseInt(token.slice(3), 16) : parseInt(token.slice(2), 10);
  var allowed = code === 0x9 || code === 0xa || code === 0xd || (code >= 0x20 && code <= 0xd7ff) ||
    (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
  return allowed ? String.fromCodePoint(code) : '';
}

// Walks the note: text, kept tags and references in order.
function eachNotePiece(html, onText, onTag) {
  var text = html == null ? '' : String(html);
  var last = 0;
  text.replace(NOTE_TOKEN, function (token, at) {
    onText(text.slice(last, at));
    if (token.charAt(0) === '<') onTag(token);
    else onText(referencedText(token));
    last = at + token.length;
    return token;
  });
  onText(text.slice(last));
}

function noteMarkup(html) {
  var out = '';
  var open = 0;
  eachNotePiece(html, function (text) {
    out += esc(text);
  }, function (tag) {
    if (tag === '<br>') {
      out += '<br/>';
    } else if (tag === '<b>') {
      open += 1;
      out += tag;
    } else if (open > 0) {
      open -= 1;
      out += tag;
    }
  });
  while (open-- > 0) out += '</b>';
  return out;
}

// The text a note shows, without its markup (for the plain-text copy).
function noteText(html) {
  var out = '';
  eachNotePiece(html, function (text) { out += text; }, function () {});
  return out;
}

function resultCellMarkup(cell, tag) {
  if (isRecord(cell)) {
    return '<' + tag + (cell.sig ? ' class="sig"' : '') + '>' + esc(cell.t) + '</' + tag + '>';
  }
  return '<' + tag + '>' + esc(cell) + '</' + tag + '>';
}

function resultSectionMarkup(section) {
  var body;
  if (section.type === 'text') {
    body = '<div class="rp-note">' + noteMarkup(section.html) + '</div>';
  } else {
    var head = Array.isArray(section.head) ? section.head : [];
    var rows = Array.isArray(section.rows) ? section.rows : [];
    body = '<table class="rp-table"><thead><tr>' +
      head.map(function (label) { return '<th>' + esc(label) + '</th>'; }).join('') +
      '</tr></thead><tbody>' + rows.map(function (row) {
        return '<tr>' + (Array.isArray(row) ? row : []).map(function (cell) { return resultCellMarkup(cell, 'td'); }).join('') + '</tr>';
      }).join('') + '</tbody></table>';
  }
  return '<div class="rp-section"><h3>' + esc(section.title) + '</h3>' + body + '</div>';
}

function resultPaperInner(r) {
  var projectName = state.project ? state.project.name : '';
  var sections = Array.isArray(r.sections) ? r.sections.filter(isRecord) : [];
  return '<div class="rp-head"><div>' +
    '<div class="rp-kicker">' + esc(r.kindLabel || resultFrameText(r, '统计分析')) + '</div>' +
    '<h2>' + esc(r.name) + '</h2>' +
    '<div class="rp-sub">' + esc(r.subtitle || '') + '</div></div>' +
    '<div class="rp-sub">' + esc(r.date || '') + '</div></div>' +
    sections.map(resultSectionMarkup).join('') +
    (r.note ? '<div class="rp-note">' + noteMarkup(r.note) + '</div>' : '') +
    '<div class="rp-meta"><span>' + esc(projectName) + '</span><span>' + esc(resultFrameText(r, RESULT_FOOTER)) + '</span></div>';
}

function renderResultView() {
  var r = currentRecord('result');
  if (!r) {
    showEmptyView('result');
    return;
  }
  byId('resultTitle').textContent = recordName(r);
  byId('resultChip').textContent = r.kindLabel || '统计';
  byId('resultStage').innerHTML = resultPaperInner(r);
}

function inspectorLine(label, value) {
  return '<div class="ov-row"><span class="ov-name">' + esc(label) + '</span><span class="ov-value">' + esc(value) + '</span></div>';
}

function inspectorResult() {
  var r = currentRecord('result');
  if (!r) return inspectorMessage('运行分析后，这里会显示结果说明。');
  var table = tableById(r.tableId);
  var lines = inspectorLine('方法', r.kindLabel || '—') +
    inspectorLine('数据表', table ? recordName(table) : '已删除') +
    inspectorLine('生成时间', r.date || '—');
  var buttons = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-cmd="copyResult">复制结果文本</button>' +
    (table ? '<button type="button" class="btn btn-small" data-cmd="graphFromResult">用源数据生成图表</button>' : '') +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="deleteResult">删除结果</button></div>';
  return '<div class="insp-body">' + inspectorHead('结果信息') +
    inspectorGroup('', lines) + inspectorGroup('', buttons) + '</div>' +
    '<p class="insp-note">P 值保留四位小数；小于 0.0001 显示为 &lt; 0.0001。显著性标记：* P&lt;0.05，** P&lt;0.01，*** P&lt;0.001。</p>';
}
