'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

function table(type, columns) {
  return { id: 't1', name: 'T', type, yLabel: 'Y', xLabel: 'X', columns };
}
const col = (name, values, isX) => (isX ? { name, isX: true, values } : { name, values });
const eight = (...head) => head.concat(Array(8 - head.length).fill(null));

test('a pasted block lands cell by cell from the box that received it', () => {
  const { ctx } = loadPage();
  const cases = [
    {
      label: 'two tab-separated lines at the first cell: 2 × 2, the rest untouched',
      table: table('column', [col('a', eight(9, 9, 9)), col('b', eight(9, 9, 9)), col('c', eight(9))]),
      text: '1\t2\n3\t4', at: [0, 0], size: { rows: 2, cols: 2 },
      columns: [['a', eight(1, 3, 9)], ['b', eight(2, 4, 9)], ['c', eight(9)]],
    },
    {
      label: 'one number, no tab, no line feed',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: '7.5', at: [2, 1], size: { rows: 1, cols: 1 },
      columns: [['a', eight()], ['b', eight(null, null, 7.5)]],
    },
    {
      label: 'without tabs, lines that each read as one number keep their comma: a decimal comma, grouped thousands',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: '1,5\n1,234\n0,25', at: [0, 0], size: { rows: 3, cols: 1 },
      columns: [['a', eight(1.5, 1.234, 0.25)], ['b', eight()]],
    },
    {
      label: 'without tabs, lines of several numbers split at the comma',
      table: table('column', [col('a', eight()), col('b', eight()), col('c', eight())]),
      text: '1,2,3\n4,5', at: [0, 0], size: { rows: 2, cols: 3 },
      columns: [['a', eight(1, 4)], ['b', eight(2, 5)], ['c', eight(3)]],
    },
    {
      label: 'semicolons on every line split, with decimal commas and thousands points',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: '1;2,5\n1.000;0,75\n', at: [0, 0], size: { rows: 2, cols: 2 },
      columns: [['a', eight(1, 1000)], ['b', eight(2.5, 0.75)]],
    },
    {
      label: 'a one-column block under its name, with decimal commas and an empty line',
      table: table('column', [col('a', eight(9, 9, 9, 9))]),
      text: 'Viabilität\n12,1\n\n1.234,5\n', at: [0, 0], size: { rows: 3, cols: 1 },
      columns: [['Viabilität', eight(12.1, null, 1234.5, 9)]],
    },
    {
      label: 'a header row names the columns it lands on; an empty header field keeps the name',
      table: table('column', [col('a', eight()), col('b', eight()), col('c', eight())]),
      text: '对照\t\t处理\n1\t2\t3\n4\t5\t6', at: [2, 0], size: { rows: 2, cols: 3 },
      columns: [['对照', eight(null, null, 1, 4)], ['b', eight(null, null, 2, 5)], ['处理', eight(null, null, 3, 6)]],
    },
    {
      label: 'a header name past the limit of names is cut to it',
      table: table('column', [col('a', eight())]),
      text: 'x'.repeat(10005) + '\n1', at: [0, 0], size: { rows: 1, cols: 1 },
      columns: [['x'.repeat(10000), eight(1)]],
    },
    {
      label: 'named comma-separated columns',
      table: table('column', [col('a', eight())]),
      text: 'Zeit,Wert\n1,5\n2,7', at: [0, 0], size: { rows: 2, cols: 2 },
      columns: [['Zeit', eight(1, 2)], ['Wert', [5, 7]]],
    },
    {
      label: 'a first row of as many numbers as texts is data',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: 'n.d.\t1\n2\t3\n4\tx', at: [0, 0], size: { rows: 3, cols: 2 },
      columns: [['a', eight(null, 2, 4)], ['b', eight(1, 3)]],
    },
    {
      label: 'text above text is data',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: 'x\ty\nz\t1', at: [0, 0], size: { rows: 2, cols: 2 },
      columns: [['a', eight()], ['b', eight(null, 1)]],
    },
    {
      label: 'with a tab anywhere the comma is a decimal comma or a thousands separator, by its digits',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: '1,5\t2\n"1,234.5"\t', at: [0, 0], size: { rows: 2, cols: 2 },
      columns: [['a', eight(1.5, 1234.5)], ['b', eight(2, null)]],
    },
    {
      label: 'three columns into the last of three appends 组 4 and 组 5',
      table: table('column', [col('a', eight()), col('b', eight()), col('c', eight())]),
      text: '1\t2\t3', at: [0, 2], size: { rows: 1, cols: 3 },
      columns: [['a', eight()], ['b', eight()], ['c', eight(1)], ['组 4', [2]], ['组 5', [3]]],
    },
    {
      label: 'an XY table appends Y series counting its X column',
      table: table('xy', [col('X', eight(1, 2), true), col('Y1', eight())]),
      text: '5\t6\t7', at: [1, 0], size: { rows: 1, cols: 3 },
      columns: [['X', eight(1, 5)], ['Y1', eight(null, 6)], ['Y3', [null, 7]]],
    },
    {
      label: 'a trailing line feed is no line; an empty inner line clears only its first cell',
      table: table('column', [col('a', eight(9, 9, 9)), col('b', eight(9, 9, 9))]),
      text: '1\t2\r\n\r\n3\t4\r\n\n', at: [0, 0], size: { rows: 3, cols: 2 },
      columns: [['a', eight(1, null, 3)], ['b', eight(2, 9, 4)]],
    },
    {
      label: 'quotes are trimmed once at each end; unreadable pieces write null; short lines leave cells',
      table: table('column', [col('a', eight(9, 9)), col('b', eight(9, 9)), col('c', eight(9, 9))]),
      text: '"1" \t " 2 "\t""3""\nabc\t−4', at: [0, 0], size: { rows: 2, cols: 3 },
      columns: [['a', eight(1, null)], ['b', eight(2, -4)], ['c', eight(null, 9)]],
    },
    {
      label: 'quotes do not protect a delimiter',
      table: table('column', [col('a', eight()), col('b', eight())]),
      text: '"1,2"', at: [0, 0], size: { rows: 1, cols: 2 },
      columns: [['a', eight(1)], ['b', eight(2)]],
    },
    {
      label: 'below the last row the columns grow',
      table: table('column', [col('a', eight()), col('b', [1])]),
      text: '1\t2', at: [9, 0], size: { rows: 1, cols: 2 },
      columns: [['a', eight().concat([null, 1])], ['b', [1, null, null, null, null, null, null, null, null, 2]]],
    },
  ];
  for (const c of cases) {
    const block = ctx.pasteBlock(c.text);
    assert.deepStrictEqual(plain(ctx.writeBlock(c.table, block, c.at[0], c.at[1])), c.size, c.label);
    assert.deepStrictEqual(plain(c.table.columns.map((k) => [k.name, k.values])), c.columns, c.label);
  }
});

test('a paste without any line does nothing', () => {
  const { ctx } = loadPage();
  for (const text of ['', '\n', '\r\n\n']) assert.strictEqual(ctx.pasteBlock(text), null, JSON.stringify(text));
});

test('pasteIntoTable writes into the active table, re-renders, saves and reports the size, but rebuilds no result', () => {
  const { ctx, named, toasts } = loadPage();
  let rebuilds = 0;
  ctx.refreshResults = () => { rebuilds += 1; };
  let saves = 0;
  ctx.scheduleSave = () => { saves += 1; };
  const t = table('column', [col('a', eight()), col('b', eight())]);
  ctx.state.project = { name: 'P', tables: [table('column', [col('z', [])]), t] };
  ctx.state.activeTableId = 't1';
  ctx.state.project.tables[0].id = 't0';
  assert.deepStrictEqual(plain(ctx.pasteIntoTable('1\t2\t3\n4', 0, 1)), { rows: 2, cols: 3 });
  assert.deepStrictEqual(plain(t.columns.map((k) => k.name)), ['a', 'b', '组 3', '组 4']);
  assert.deepStrictEqual(toasts(), ['已粘贴 2 行 × 3 列']);
  assert.deepStrictEqual(named('renderGrid'), [[t]]);
  assert.strictEqual(named('renderInspector').length, 1);
  assert.strictEqual(saves, 1);
  assert.strictEqual(rebuilds, 0);
  assert.strictEqual(ctx.pasteIntoTable('', 0, 0), null);
  assert.strictEqual(toasts().length, 1, 'an empty paste is silent');
});

test('columns of a loaded file that are not records are skipped, not fatal', () => {
  const { ctx } = loadPage();
  const t = table('column', [col('a', []), null, col('c', [])]);
  assert.deepStrictEqual(plain(ctx.writeBlock(t, ctx.pasteBlock('1\t2\t3'), 0, 0)), { rows: 1, cols: 3 });
  assert.deepStrictEqual(plain(t.columns), [{ name: 'a', values: [1] }, null, { name: 'c', values: [3] }]);
  ctx.state.project = { tables: [t] };
  ctx.state.activeTableId = 't1';
  assert.doesNotThrow(() => ctx.addRow());
  assert.strictEqual(t.columns[0].values.length, 9);
});

test('a paste past 1 000 columns or 1 000 000 cells is refused with a message and changes nothing', () => {
  const row = (n) => Array(n).fill('1').join('\t');
  const cases = [
    { label: '1 000 columns fit', text: row(1000), refused: null },
    { label: '1 001 columns', text: row(1001), refused: '无法粘贴：共 1001 列，超过 1000 列的上限' },
    { label: '1 000 × 1 000 cells fit', text: Array(1000).fill(row(1000)).join('\n'), refused: null },
    { label: '1 001 lines of 1 000', text: Array(1001).fill(row(1000)).join('\n'), refused: '无法粘贴：共 1001000 个单元格，超过 1000000 个的上限' },
  ];
  for (const c of cases) {
    const { ctx, named, toasts } = loadPage();
    ctx.scheduleSave = () => {};
    const t = table('column', [col('a', eight())]);
    ctx.state.project = { name: 'P', tables: [t] };
    ctx.state.activeTableId = 't1';
    const size = ctx.pasteIntoTable(c.text, 0, 0);
    if (c.refused) {
      assert.strictEqual(size, null, c.label);
      assert.deepStrictEqual(toasts(), [c.refused], c.label);
      assert.deepStrictEqual(plain(t.columns), [{ name: 'a', values: eight() }], c.label);
      assert.strictEqual(named('renderGrid').length, 0, c.label);
    } else {
      assert.ok(size && size.cols >= 1000, c.label);
    }
  }
});

test('a pasted header row is announced, and one undo takes back names and cells together', () => {
  const { ctx, toasts } = loadPage();
  ctx.scheduleSave = () => {};
  const t = table('column', [col('A 组', eight(1)), col('B 组', eight(2))]);
  ctx.state.project = { name: 'P', tables: [t] };
  ctx.state.activeTableId = 't1';
  ctx.resetHistory();
  const before = JSON.stringify(ctx.state.project);
  assert.deepStrictEqual(plain(ctx.pasteIntoTable('Dose\tViability\n0,5\t98,2\n1\t87,1', 0, 0)), { rows: 2, cols: 2 });
  assert.deepStrictEqual(toasts(), ['已粘贴 2 行 × 2 列，首行作为列名']);
  assert.deepStrictEqual(plain(ctx.activeTable().columns.map((k) => [k.name, k.values.slice(0, 2)])), [['Dose', [0.5, 1]], ['Viability', [98.2, 87.1]]]);
  assert.strictEqual(ctx.undoStep(), true);
  assert.strictEqual(JSON.stringify(ctx.state.project), before);
});
