'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

const count = (text, pattern) => (text.match(pattern) || []).length;
const allRows = (ctx, table) => ctx.sheetRowsHtml(table, 0, ctx.tableRowCount(table) - 1);
const shown = (html, name) => [...html.matchAll(new RegExp('aria-label="第 \\d+ 行 ' + name + '">([^<]*)</span>', 'g'))].map((m) => m[1]);

test('the grid has max(8, longest column) rows and one box per column per row', () => {
  const { ctx } = loadPage();
  const cases = [[[5, 5], 8], [[3, 12, 0], 12], [[], 8], [[250], 250]];
  for (const [lengths, rows] of cases) {
    const table = { id: 't', columns: lengths.map((n, i) => ({ name: 'c' + i, values: Array(n).fill(1) })) };
    const html = allRows(ctx, table);
    assert.strictEqual(ctx.tableRowCount(table), rows, String(lengths));
    assert.strictEqual(count(html, /class="sheet-row" data-r="/g), rows, String(lengths));
    assert.strictEqual(count(html, /contenteditable=/g), rows * lengths.length, String(lengths));
  }
});

test('a stretch of rows carries its own row numbers and marks', () => {
  const { ctx } = loadPage();
  const table = { id: 't', columns: [{ name: 'a', values: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9] }] };
  const html = ctx.sheetRowsHtml(table, 4, 6);
  assert.deepStrictEqual([...html.matchAll(/data-r="(\d+)" role="row"><span class="sheet-rowhead">(\d+)</g)].map((m) => [m[1], m[2]]),
    [['4', '5'], ['5', '6'], ['6', '7']]);
  assert.deepStrictEqual(shown(html, 'a'), ['4', '5', '6']);
  assert.ok(html.includes('aria-label="第 6 行 a">5<'));
});

test('cell boxes show the shortest number form and are empty otherwise', () => {
  const { ctx } = loadPage();
  const cases = [[12.10, '12.1'], [100.0, '100'], [1e-7, '1e-7'], [1e21, '1e+21'], [0, '0'], [-0.5, '-0.5'],
    [null, ''], [undefined, ''], ['12', ''], [NaN, ''], [Infinity, '']];
  for (const [value, text] of cases) assert.strictEqual(ctx.cellText(value), text, String(value));
  const html = allRows(ctx, { id: 't', columns: [{ name: 'a', values: [12.10, null, 1e21] }] });
  assert.deepStrictEqual(shown(html, 'a'), ['12.1', '', '1e+21', '', '', '', '', '']);
});

test('kept unreadable texts show marked, with their note, over empty cells only, escaped', () => {
  const { ctx } = loadPage();
  const table = { id: 't', columns: [{ name: 'a', values: [null, 7], texts: { 0: '<x>', 1: 'abc' } }, { name: 'b', values: [], texts: { 2: 'q' } }] };
  const html = allRows(ctx, table);
  assert.deepStrictEqual(shown(html, 'a').slice(0, 3), ['&lt;x&gt;', '7', '']);
  assert.deepStrictEqual(shown(html, 'b').slice(0, 3), ['', '', 'q']);
  assert.strictEqual(count(html, /class="sheet-cell is-unreadable" title="不是数字，按缺失值处理"/g), 2);
  delete table.columns[0].texts;
  delete table.columns[1].texts;
  assert.strictEqual(count(allRows(ctx, table), /is-unreadable/g), 0);
});

test('boxes carry their accessible labels, a decimal keypad and no spell checking; names are escaped', () => {
  const { ctx } = loadPage();
  const table = { id: 't"1', type: 'xy', columns: [{ name: 'X', isX: true, values: [] }, { name: '对照 <"a">', values: [] }] };
  const frame = ctx.sheetHtml(table);
  const rows = allRows(ctx, table);
  assert.ok(frame.includes('data-table="t&quot;1"'));
  assert.ok(rows.includes('aria-label="第 3 行 对照 &lt;&quot;a&quot;&gt;"'));
  assert.ok(rows.includes('aria-label="第 8 行 X"'));
  assert.ok(frame.includes('value="对照 &lt;&quot;a&quot;&gt;" aria-label="列名" spellcheck="false"'));
  const boxes = rows.match(/<span [^>]*contenteditable[^>]*>/g);
  assert.strictEqual(boxes.length, 16);
  for (const box of boxes) {
    assert.match(box, /class="sheet-cell"/);
    assert.match(box, /contenteditable="plaintext-only"/);
    assert.match(box, /inputmode="decimal"/);
    assert.match(box, /role="gridcell" aria-selected="false"/);
  }
  // spell checking is off for the whole grid, whose row area the boxes go into
  assert.match(frame, /^<div class="sheet" role="grid" aria-multiselectable="true" spellcheck="false"/);
  assert.match(frame, /<div class="sheet-space"><\/div><div class="sheet-rows"><\/div><div class="sheet-space"><\/div><\/div>/);
  assert.doesNotMatch(frame + rows, /spellcheck="true"/);
  assert.strictEqual(count(frame, /class="sheet-xtag">X</g), 1, 'the X tag on the X column only');
  assert.strictEqual(count(frame, /data-del-col="\d+" title="删除该列">×</g), 2);
  assert.ok(frame.includes('提示：可从 Excel 直接复制整块数据，选中单元格后按'));
  assert.ok(frame.includes('粘贴；留空表示缺失值。'));
});

test('a single column offers no delete button', () => {
  const { ctx } = loadPage();
  assert.strictEqual(count(ctx.sheetHtml({ id: 't', columns: [{ name: 'a', values: [] }] }), /data-del-col/g), 0);
});

test('loaded tables without column or value lists still draw', () => {
  const { ctx } = loadPage();
  for (const table of [{ id: 't' }, { id: 't', columns: [null, { name: 'b', values: 'x' }] }]) {
    assert.doesNotThrow(() => ctx.sheetHtml(table));
    assert.doesNotThrow(() => allRows(ctx, table));
  }
});

test('the window: the rows in view, widened by the margin, within the table', () => {
  const { ctx } = loadPage();
  // offset: how far the view's top lies below the first row's top
  const cases = [
    { label: 'rows start below the view top', offset: -54, height: 800, rows: 10000, margin: 40, window: [0, 62] },
    { label: 'at the top, no margin', offset: 0, height: 330, rows: 10000, margin: 0, window: [0, 9] },
    { label: 'a row partly in view counts', offset: 10, height: 330, rows: 10000, margin: 0, window: [0, 10] },
    { label: 'in the middle', offset: 33 * 5000, height: 800, rows: 10000, margin: 40, window: [4960, 5064] },
    { label: 'at the end', offset: 33 * 9990, height: 800, rows: 10000, margin: 40, window: [9950, 9999] },
    { label: 'a short table is drawn whole', offset: -54, height: 800, rows: 8, margin: 40, window: [0, 7] },
    { label: 'a view of no height (hidden)', offset: 0, height: 0, rows: 10000, margin: 40, window: [0, 39] },
    { label: 'a view past the rows keeps the last row', offset: 33 * 500, height: 800, rows: 100, margin: 40, window: [99, 99] },
  ];
  for (const c of cases) {
    assert.deepStrictEqual(plain(ctx.sheetWindow(c.offset, c.height, 33, c.rows, c.margin)),
      { first: c.window[0], last: c.window[1] }, c.label);
  }
});

test('the column window of a wide table: the columns in view, widened by the margin, within the table', () => {
  const { ctx } = loadPage();
  // offset: how far the view's left edge lies right of the first column's left edge
  const cases = [
    { label: 'columns start right of the view edge', offset: -64, width: 900, columns: 1000, margin: 4, window: [0, 11] },
    { label: 'a column partly in view counts', offset: 10, width: 236, columns: 1000, margin: 0, window: [0, 2] },
    { label: 'in the middle', offset: 118 * 500, width: 900, columns: 1000, margin: 4, window: [496, 511] },
    { label: 'at the end', offset: 118 * 995, width: 900, columns: 1000, margin: 4, window: [991, 999] },
    { label: 'a view past the columns keeps the last one', offset: 118 * 2000, width: 900, columns: 1000, margin: 4, window: [999, 999] },
  ];
  for (const c of cases) {
    assert.deepStrictEqual(plain(ctx.sheetColumnWindow(c.offset, c.width, 118, c.columns, c.margin)),
      { first: c.window[0], last: c.window[1] }, c.label);
  }
  // Rows drawn with a window of columns carry the room of the others.
  const table = { id: 'w', type: 'column', columns: Array.from({ length: 60 }, (_, c) => ({ name: 'C' + c, values: [c, c + 0.5] })) };
  const html = ctx.sheetRowsHtml(table, 0, 1, { first: 10, last: 12, windowed: true });
  assert.strictEqual((html.match(/class="sheet-cell/g) || []).length, 6);
  assert.match(html, /^<div class="sheet-row" data-r="0" role="row"><span class="sheet-rowhead">1<\/span><span class="sheet-colspace" style="width:1180px"><\/span><span class="sheet-cell[^>]*>10<\/span>/);
  assert.match(html, />12.5<\/span><span class="sheet-colspace" style="width:5546px"><\/span><\/div>$/);
});
