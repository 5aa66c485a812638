'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

test('a delimited text becomes a column table', () => {
  const { ctx } = loadPage();
  const cases = [
    {
      label: 'header line, a short last line',
      text: '时间,对照,处理\n0,1.2,1.3\n6,2.5,', file: 'growth.csv', name: 'growth', lines: 2,
      columns: [['时间', [0, 6]], ['对照', [1.2, 2.5]], ['处理', [1.3, null]]],
    },
    {
      label: 'a numeric first line is data',
      text: '1,2,3\n4,5,6\n', file: 'n.txt', name: 'n', lines: 2,
      columns: [['组 1', [1, 4]], ['组 2', [2, 5]], ['组 3', [3, 6]]],
    },
    {
      label: 'numbers and empty fields only is still data',
      text: '1,,3\n4,5', file: 'n.csv', name: 'n', lines: 2,
      columns: [['组 1', [1, 4]], ['组 2', [null, 5]], ['组 3', [3, null]]],
    },
    {
      label: 'a header shorter than the widest line; an empty header field',
      text: 'a,,c\n1,2,3,4,5', file: 'h.csv', name: 'h', lines: 1,
      columns: [['a', [1]], ['列 2', [2]], ['c', [3]], ['列 4', [4]], ['列 5', [5]]],
    },
    {
      label: 'tab-separated with thousands separators, CRLF, BOM',
      text: '\ufeff组A\t组B\r\n1,234\t"2,000.5"\r\n−3\t12%\r\n', file: 'sep.TSV', name: 'sep', lines: 2,
      columns: [['组A', [1234, -3]], ['组B', [2000.5, 12]]],
    },
    {
      label: 'the same numbers comma-separated split',
      text: 'A,B\n1,234,5', file: 'c.csv', name: 'c', lines: 1,
      columns: [['A', [1]], ['B', [234]], ['列 3', [5]]],
    },
    {
      label: 'blank and white-space lines anywhere are dropped',
      text: '\n  \nx,y\n\n1,2\n \t \n3,4\n\n', file: 'b.csv', name: 'b', lines: 2,
      columns: [['x', [1, 3]], ['y', [2, 4]]],
    },
    {
      label: 'only a header line',
      text: 'a,b\n', file: 'head.csv', name: 'head', lines: 0,
      columns: [['a', []], ['b', []]],
    },
    {
      label: 'quoted header names and unreadable fields',
      text: '"Name A","B"\nabc,1.2.3\n"7",0x1A', file: 'data.CSV', name: 'data', lines: 2,
      columns: [['Name A', [null, 7]], ['B', [null, 26]]],
    },
    {
      label: 'the name keeps any other extension',
      text: '1', file: 'run.1.dat', name: 'run.1.dat', lines: 1,
      columns: [['组 1', [1]]],
    },
  ];
  for (const c of cases) {
    const made = ctx.tableFromDelimited(c.text, c.file);
    assert.strictEqual(made.dataLines, c.lines, c.label);
    assert.strictEqual(made.table.name, c.name, c.label);
    assert.strictEqual(made.table.type, 'column', c.label);
    assert.deepStrictEqual([made.table.yLabel, made.table.xLabel], ['Y', 'X'], c.label);
    assert.deepStrictEqual(plain(made.table.columns), c.columns.map(([name, values]) => ({ name, values })), c.label);
  }
});

test('an empty file, or one of blank lines only, makes no table', () => {
  const { ctx } = loadPage();
  for (const text of ['', '\ufeff', '\n\r\n  \n\t\n']) assert.strictEqual(ctx.tableFromDelimited(text, 'e.csv'), null);
});

test('importing appends the table, shows it and reports the data lines; an empty file only says so', async () => {
  const { ctx, named, toasts } = loadPage();
  const first = { id: 't0', name: 'first', columns: [] };
  ctx.state.project = { name: 'P', tables: [first], graphs: [] };
  ctx.state.activeTableId = 't0';
  ctx.state.view = 'graph';
  await ctx.importCsvFile({ name: 'empty.csv', text: async () => ' \n' });
  assert.deepStrictEqual(toasts(), ['文件为空']);
  assert.strictEqual(ctx.state.project.tables.length, 1);
  await ctx.importCsvFile({ name: 'x.tsv', text: async () => 'a\tb\n1\t2\n3\t4' });
  const added = ctx.state.project.tables[1];
  assert.strictEqual(added.name, 'x');
  assert.strictEqual(ctx.state.activeTableId, added.id);
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(named('renderAll').length, 1);
  assert.deepStrictEqual(toasts(), ['文件为空', '已导入 2 行数据']);
  await ctx.importCsvFile({ name: 'gone.csv', text: async () => { throw new Error('NotReadableError'); } });
  assert.strictEqual(toasts().length, 2, 'an unreadable file is ignored');
});

test('the table chooser is reset after each choice', async () => {
  const { ctx, toasts } = loadPage();
  ctx.state.project = { name: 'P', tables: [] };
  const chooser = { value: 'C:\\fakepath\\x.csv', files: [{ name: 'x.csv', text: async () => '1' }] };
  await ctx.onTableFileChosen({ target: chooser });
  assert.strictEqual(chooser.value, '');
  assert.deepStrictEqual(toasts(), ['已导入 1 行数据']);
});
