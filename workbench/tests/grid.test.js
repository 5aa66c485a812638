'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');

const count = (text, pattern) => (text.match(pattern) || []).length;

test('the grid shows max(8, longest column) rows and one box per column per row', () => {
  const { ctx } = loadPage();
  const cases = [[[5, 5], 8], [[3, 12, 0], 12], [[], 8], [[250], 250]];
  for (const [lengths, rows] of cases) {
    const table = { id: 't', columns: lengths.map((n, i) => ({ name: 'c' + i, values: Array(n).fill(1) })) };
    const html = ctx.sheetHtml(table);
    assert.strictEqual(ctx.tableRowCount(table), rows, String(lengths));
    assert.strictEqual(count(html, /class="sheet-row" data-r="/g), rows, String(lengths));
    assert.strictEqual(count(html, /contenteditable=/g), rows * lengths.length, String(lengths));
    assert.strictEqual(count(html, /class="sheet-block"/g), Math.ceil(rows / 100), String(lengths));
  }
});

test('cell boxes show the shortest number form and are empty otherwise', () => {
  const { ctx } = loadPage();
  const cases = [[12.10, '12.1'], [100.0, '100'], [1e-7, '1e-7'], [1e21, '1e+21'], [0, '0'], [-0.5, '-0.5'],
    [null, ''], [undefined, ''], ['12', ''], [NaN, ''], [Infinity, '']];
  for (const [value, text] of cases) assert.strictEqual(ctx.cellText(value), text, String(value));
  const html = ctx.sheetHtml({ id: 't', columns: [{ name: 'a', values: [12.10, null, 1e21] }] });
  const shown = [...html.matchAll(/aria-label="第 \d+ 行 a">([^<]*)<\/span>/g)].map((m) => m[1]);
  assert.deepStrictEqual(shown, ['12.1', '', '1e+21', '', '', '', '', '']);
});

test('boxes carry their accessible labels, a decimal keypad and no spell checking; names are escaped', () => {
  const { ctx } = loadPage();
  const table = { id: 't"1', type: 'xy', columns: [{ name: 'X', isX: true, values: [] }, { name: '对照 <"a">', values: [] }] };
  const html = ctx.sheetHtml(table);
  assert.ok(html.includes('data-table="t&quot;1"'));
  assert.ok(html.includes('aria-label="第 3 行 对照 &lt;&quot;a&quot;&gt;"'));
  assert.ok(html.includes('aria-label="第 8 行 X"'));
  assert.ok(html.includes('value="对照 &lt;&quot;a&quot;&gt;" aria-label="列名" spellcheck="false"'));
  const boxes = html.match(/<span contenteditable[^>]*>/g);
  assert.strictEqual(boxes.length, 16);
  for (const box of boxes) {
    assert.match(box, /contenteditable="plaintext-only"/);
    assert.match(box, /inputmode="decimal"/);
    assert.match(box, /role="textbox"/);
  }
  // spell checking is off for the whole grid, boxes included
  assert.match(html, /^<div class="sheet" spellcheck="false"/);
  assert.doesNotMatch(html, /spellcheck="true"/);
  assert.strictEqual(count(html, /class="sheet-xtag">X</g), 1, 'the X tag on the X column only');
  assert.strictEqual(count(html, /data-del-col="\d+" title="删除该列">×</g), 2);
  assert.ok(html.includes('提示：可从 Excel 直接复制整块数据，选中单元格后按'));
  assert.ok(html.includes('粘贴；留空表示缺失值。'));
});

test('a single column offers no delete button', () => {
  const { ctx } = loadPage();
  assert.strictEqual(count(ctx.sheetHtml({ id: 't', columns: [{ name: 'a', values: [] }] }), /data-del-col/g), 0);
});

test('loaded tables without column or value lists still draw', () => {
  const { ctx } = loadPage();
  for (const table of [{ id: 't' }, { id: 't', columns: [null, { name: 'b', values: 'x' }] }]) {
    assert.doesNotThrow(() => ctx.sheetHtml(table));
  }
});
