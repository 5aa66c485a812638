'use strict';
// The result page's pieces that need no browser: the note whitelist, the
// plain-text copy, the CSV of the first table and the creation time.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadStatsPage } = require('./load-stats');

const NOTES = [
  ['<b>结论：</b>A &amp; B 高于 C。', '<b>结论：</b>A &amp; B 高于 C。', '结论：A & B 高于 C。'],
  ['Y = 1<br><b>EC50 =</b> 2', 'Y = 1<br/><b>EC50 =</b> 2', 'Y = 1EC50 = 2'],
  ['<img src=x onerror="alert(1)">', '&lt;img src=x onerror=&quot;alert(1)&quot;&gt;', '<img src=x onerror="alert(1)">'],
  ['<B>x</B><br/><script>', '&lt;B&gt;x&lt;/B&gt;&lt;br/&gt;&lt;script&gt;', '<B>x</B><br/><script>'],
  ['</b>a<b>b', 'a<b>b</b>', 'ab'],
  ['&lt;i&gt; &#60; &#x3C; &bogus; &', '&lt;i&gt; &lt; &lt; &amp;bogus; &amp;', '<i> < < &bogus; &'],
  ['&#0;&#xD800;&#x1F600;&apos;', '😀\'', '😀\''],
  [null, '', ''],
];

test('a note keeps bold and line-break tags only; references are read and written again', () => {
  const { ctx } = loadStatsPage();
  for (const [note, markup, text] of NOTES) {
    assert.equal(ctx.noteMarkup(note), markup, String(note));
    assert.equal(ctx.noteText(note), text, String(note));
  }
});

const RESULT = {
  id: 'r1', name: 'R', kindLabel: 'k', subtitle: '', date: '2025-03-07 09:05',
  sections: [
    { title: '组统计', type: 'table', head: ['组别', 'n'], rows: [['a "1"', '5'], ['b,c', { t: '< 0.0001', sig: true }]] },
    { title: '说明', type: 'text', html: '<b>x</b>' },
    { title: '检验结果', type: 'table', head: ['指标', '值'], rows: [['P 值', { t: '0.0500', sig: false }]] },
  ],
  note: '<b>结论：</b>a &lt; b',
};

test('the text copy: name, method, date, sections between 【】, the note without markup', () => {
  const { ctx } = loadStatsPage();
  assert.equal(ctx.resultToText(RESULT), [
    'R', '', '2025-03-07 09:05', '',
    '【组统计】', '组别\tn', 'a "1"\t5', 'b,c\t< 0.0001', '',
    '【说明】', '',
    '【检验结果】', '指标\t值', 'P 值\t0.0500', '',
    '结论：a < b'].join('\n'));
  assert.equal(ctx.resultToText({ name: 'N', sections: [] }), 'N\n\n\n');
});

test('the CSV holds the first table: its head as it is, every cell quoted, after a byte order mark', () => {
  const { ctx } = loadStatsPage();
  assert.equal(ctx.resultCsvText(RESULT.sections[0]), '\ufeff组别,n\n"a ""1""","5"\n"b,c","< 0.0001"');
});

test('the creation time is local, with two-digit month, day, hour and minute', () => {
  const { ctx } = loadStatsPage();
  assert.equal(ctx.resultDate(new Date(2025, 2, 7, 9, 5)), '2025-03-07 09:05');
  assert.equal(ctx.resultDate(new Date(2026, 11, 31, 23, 59)), '2026-12-31 23:59');
});
