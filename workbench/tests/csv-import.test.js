'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

// An expected column: its name, its cells and, when it keeps any, the texts
// of cells that are no number.
const asColumn = ([name, values, texts]) => (texts ? { name, values, texts } : { name, values });

// A file's arrayBuffer() for a text (UTF-8) or for raw bytes.
const bytesOf = (content) => async () => new Uint8Array(typeof content === 'string' ? Buffer.from(content, 'utf8') : content).buffer;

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
      label: 'blank lines before and after the data are dropped; blank lines inside it are empty rows',
      text: '\n  \nx,y\n\n1,2\n \t \n3,4\n\n', file: 'b.csv', name: 'b', lines: 4,
      columns: [['x', [null, 1, null, 3]], ['y', [null, 2, null, 4]]],
    },
    {
      label: 'only a header line',
      text: 'a,b\n', file: 'head.csv', name: 'head', lines: 0,
      columns: [['a', []], ['b', []]],
    },
    {
      label: 'quoted header names and unreadable fields',
      text: '"Name A","B"\nabc,1.2.3\n"7",0x1A', file: 'data.CSV', name: 'data', lines: 2,
      columns: [['Name A', [null, 7], { 0: 'abc' }], ['B', [null, 26], { 0: '1.2.3' }]],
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
    assert.deepStrictEqual(plain(made.table.columns), c.columns.map(asColumn), c.label);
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
  await ctx.importCsvFile({ name: 'empty.csv', arrayBuffer: bytesOf(' \n') });
  assert.deepStrictEqual(toasts(), ['文件为空']);
  assert.strictEqual(ctx.state.project.tables.length, 1);
  await ctx.importCsvFile({ name: 'x.tsv', arrayBuffer: bytesOf('a\tb\n1\t2\n3\t4') });
  const added = ctx.state.project.tables[1];
  assert.strictEqual(added.name, 'x');
  assert.strictEqual(ctx.state.activeTableId, added.id);
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(named('renderAll').length, 1);
  assert.deepStrictEqual(toasts(), ['文件为空', '已导入 2 行数据，首行作为列名']);
  await ctx.importCsvFile({ name: 'gone.csv', arrayBuffer: async () => { throw new Error('NotReadableError'); } });
  assert.strictEqual(toasts().length, 2, 'an unreadable file is ignored');
});

test('the table chooser is reset after each choice', async () => {
  const { ctx, toasts } = loadPage();
  ctx.state.project = { name: 'P', tables: [] };
  const chooser = { value: 'C:\\fakepath\\x.csv', files: [{ name: 'x.csv', arrayBuffer: bytesOf('1') }] };
  await ctx.onTableFileChosen({ target: chooser });
  assert.strictEqual(chooser.value, '');
  assert.deepStrictEqual(toasts(), ['已导入 1 行数据']);
});

test('files as spreadsheets write them: quoting, semicolons with decimal commas', () => {
  const { ctx } = loadPage();
  const cases = [
    {
      label: 'a quoted field keeps its delimiter, its line break and its doubled quotes',
      text: '"剂量, nM","说明 ""A""",值\r\n"1,5","两行\r\n文字",3\r\n',
      columns: [['剂量, nM', [1.5]], ['说明 "A"', [null], { 0: '两行\n文字' }], ['值', [3]]], lines: 1, decimalComma: true,
    },
    {
      label: 'a quoted number keeps its thousands separator as one field',
      text: 'a,b\n"1,234.5",2', columns: [['a', [1234.5]], ['b', [2]]], lines: 1, decimalComma: false,
    },
    {
      label: 'text after the closing quote joins the field; a quote inside a plain field is kept',
      text: 'a,b\n"1" 2,3"\n', columns: [['a', [12]], ['b', [null], { 0: '3"' }]], lines: 1, decimalComma: false,
    },
    {
      label: 'an empty quoted field is an empty cell; a quoted blank line is an empty row',
      text: 'a,b\n"",2\n""\n3,""', columns: [['a', [null, null, 3]], ['b', [2, null, null]]], lines: 3, decimalComma: false,
    },
    {
      label: 'a quote never closed takes the rest of the file',
      text: 'a,b\n1,"x\n2,3', columns: [['a', [1]], ['b', [null], { 0: 'x\n2,3' }]], lines: 1, decimalComma: false,
    },
    {
      label: 'semicolons on every line: decimal commas',
      text: 'Zeit;Kontrolle;Behandlung\r\n0;1,2;1,3\r\n6;2,5;\r\n', lines: 2, decimalComma: true,
      columns: [['Zeit', [0, 6]], ['Kontrolle', [1.2, 2.5]], ['Behandlung', [1.3, null]]],
    },
    {
      label: 'decimal commas: points group thousands in whole groups of three; any other point beside a comma is unreadable',
      text: '1,5;2\n1.234,5;-0,25e1\n12.345;1.000\n1.23,4;1.234.567\n', lines: 4, decimalComma: true,
      columns: [['组 1', [1.5, 1234.5, 12345, null], { 3: '1.23,4' }], ['组 2', [2, -2.5, 1000, 1234567]]],
    },
    {
      label: 'a header with comma-free text names and quoted semicolons',
      text: '"a;b";c\n1;2', lines: 1, decimalComma: true, columns: [['a;b', [1]], ['c', [2]]],
    },
    {
      label: 'a line without a semicolon keeps the comma',
      text: 'a,b\n1;5,2\n3,4', lines: 2, decimalComma: false, columns: [['a', [null, 3], { 0: '1;5' }], ['b', [2, 4]]],
    },
    {
      label: 'a tab wins over semicolons',
      text: 'a;x\tb\n1,5\t2', lines: 1, decimalComma: true, columns: [['a;x', [1.5]], ['b', [2]]],
    },
  ];
  for (const c of cases) {
    const made = ctx.tableFromDelimited(c.text, 't.csv');
    assert.deepStrictEqual(plain(made.table.columns), c.columns.map(asColumn), c.label);
    assert.strictEqual(made.dataLines, c.lines, c.label);
    assert.strictEqual(made.decimalComma, c.decimalComma, c.label);
  }
});

const encode = {
  utf8: (text) => Buffer.from(text, 'utf8'),
  utf8Bom: (text) => Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, 'utf8')]),
  utf16le: (text) => Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]),
  utf16be: (text) => Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(text, 'utf16le').swap16()]),
};
// "时间,对照\n0,1.5\n" as a Chinese Windows spreadsheet saves it (GB18030).
const GB18030_FILE = Buffer.from([
  0xca, 0xb1, 0xbc, 0xe4, 0x2c, 0xb6, 0xd4, 0xd5, 0xd5, 0x0a, 0x30, 0x2c, 0x31, 0x2e, 0x35, 0x0a,
]);

test('a file is read as UTF-8, UTF-16 by its mark, or GB18030 when it is not UTF-8; the toast says what was detected', async () => {
  const text = '时间,对照\n0,1.5\n';
  const cases = [
    ['UTF-8', encode.utf8(text), '已导入 1 行数据，首行作为列名'],
    ['UTF-8 with its mark', encode.utf8Bom(text), '已导入 1 行数据，首行作为列名'],
    ['UTF-16 little-endian', encode.utf16le(text), '已导入 1 行数据，首行作为列名（已按UTF-16 编码导入）'],
    ['UTF-16 big-endian', encode.utf16be(text), '已导入 1 行数据，首行作为列名（已按UTF-16 编码导入）'],
    ['GB18030', GB18030_FILE, '已导入 1 行数据，首行作为列名（已按GB18030 编码导入）'],
    ['semicolons, UTF-8', encode.utf8('时间;对照\n0;1,5\n'), '已导入 1 行数据，首行作为列名（已按分号分隔、小数逗号导入）'],
    ['semicolons, UTF-16', encode.utf16le('时间;对照\n0;1,5\n'), '已导入 1 行数据，首行作为列名（已按分号分隔、小数逗号、UTF-16 编码导入）'],
  ];
  for (const [label, bytes, message] of cases) {
    const { ctx, toasts } = loadPage();
    ctx.state.project = { name: 'P', tables: [] };
    await ctx.importCsvFile({ name: 'f.csv', arrayBuffer: bytesOf(bytes) });
    assert.deepStrictEqual(plain(ctx.state.project.tables[0].columns), [{ name: '时间', values: [0] }, { name: '对照', values: [1.5] }], label);
    assert.deepStrictEqual(toasts(), [message], label);
  }
});

test('an imported file past 1 000 columns or 1 000 000 cells makes no table and says why', () => {
  const { ctx } = loadPage();
  const line = (n) => Array(n).fill('2').join(',');
  const names = (n) => Array.from({ length: n }, (_, i) => 'V' + i).join(',');
  const cases = [
    { text: line(1000) + '\n' + line(1000), problem: null },
    { text: 'a\n' + line(100001), problem: '无法导入：共 100001 列，超过 1000 列的上限' },
    { text: Array(2001).fill(line(500)).join('\n'), problem: '无法导入：共 1000500 个单元格，超过 1000000 个的上限' },
    // A header line names the columns and fills no cell.
    { text: names(500) + '\n' + Array(2000).fill(line(500)).join('\n'), problem: null, columns: 500 },
    { text: names(500) + '\n' + Array(2001).fill(line(500)).join('\n'), problem: '无法导入：共 1000500 个单元格，超过 1000000 个的上限' },
  ];
  for (const c of cases) {
    const made = ctx.tableFromDelimited(c.text, 'wide.csv');
    if (c.problem) assert.deepStrictEqual(plain(made), { problem: c.problem });
    else assert.strictEqual(made.table.columns.length, c.columns || 1000);
  }
});

// Bytes as spreadsheets of other systems save them: Windows-1252 (a Western
// Windows system; Latin-1 letters have the same bytes) and GB18030 (written
// out, Node cannot encode it).
const cp1252 = (text) => Buffer.from(text, 'latin1');
const hex = (digits) => Buffer.from(digits, 'hex');

test('files from spreadsheets of other locales: decimal commas, one column, empty rows, the encoding named', async () => {
  const cases = [
    {
      label: 'German semicolon file with thousands points, an empty row and an empty cell',
      bytes: Buffer.from('Probe;Konz. (µM);Viabilität\r\n1;0,5;98,2\r\n2;1.000;\r\n\r\n4;12.345,6;87,1\r\n', 'utf8'),
      columns: [['Probe', [1, 2, null, 4]], ['Konz. (µM)', [0.5, 1000, null, 12345.6]], ['Viabilität', [98.2, null, null, 87.1]]],
      message: '已导入 4 行数据，首行作为列名（已按分号分隔、小数逗号导入）',
    },
    {
      label: 'German one-column file, unquoted, Windows-1252, with an empty row',
      bytes: cp1252('Viabilität\r\n12,1\r\n13,5\r\n\r\n0,8\r\n1.234,5\r\n'),
      columns: [['Viabilität', [12.1, 13.5, null, 0.8, 1234.5]]],
      message: '已导入 5 行数据，首行作为列名（已按小数逗号、Windows-1252 编码导入）',
    },
    {
      label: 'German one-column file, quoted, with an empty quoted row',
      bytes: Buffer.from('"Wert"\n"12,1"\n"1.234,5"\n""\n"0,8"\n', 'utf8'),
      columns: [['Wert', [12.1, 1234.5, null, 0.8]]],
      message: '已导入 4 行数据，首行作为列名（已按小数逗号导入）',
    },
    {
      label: 'one column of decimal commas without a name, a text cell kept as missing',
      bytes: Buffer.from('12,1\n0,5\nn.d.\n7\n', 'utf8'),
      columns: [['组 1', [12.1, 0.5, null, 7], { 2: 'n.d.' }]],
      message: '已导入 4 行数据（已按小数逗号导入）',
    },
    {
      label: 'one column of grouped thousands stays in points',
      bytes: Buffer.from('Count\n1,234\n12,345.5\n', 'utf8'),
      columns: [['Count', [1234, 12345.5]]],
      message: '已导入 2 行数据，首行作为列名',
    },
    {
      label: 'a named pair of columns is not one column',
      bytes: Buffer.from('Zeit,Wert\n1,5\n2,7\n', 'utf8'),
      columns: [['Zeit', [1, 2]], ['Wert', [5, 7]]],
      message: '已导入 2 行数据，首行作为列名',
    },
    {
      label: 'comma-separated with quoted decimal commas: points group thousands there',
      bytes: Buffer.from('a,b\n"0,5","1.000"\n"2,25",3\n', 'utf8'),
      columns: [['a', [0.5, 2.25]], ['b', [1000, 3]]],
      message: '已导入 2 行数据，首行作为列名（已按小数逗号导入）',
    },
    {
      label: 'Windows-1252 letters beside others ("Größe") and before letters ("Viabilität")',
      bytes: hex('4772f6df653b56696162696c6974e4740a312c353b39380a'),
      columns: [['Größe', [1.5]], ['Viabilität', [98]]],
      message: '已导入 1 行数据，首行作为列名（已按分号分隔、小数逗号、Windows-1252 编码导入）',
    },
    {
      label: 'Windows-1252 signs and accents in a comma file',
      bytes: cp1252('Temp (°C),Zelllinie,Durée\n37,HeLa,1.5\n'),
      columns: [['Temp (°C)', [37]], ['Zelllinie', [null], { 0: 'HeLa' }], ['Durée', [1.5]]],
      message: '已导入 1 行数据，首行作为列名（已按Windows-1252 编码导入）',
    },
    {
      label: 'GB18030 with a character after a letter ("pH值") and a Greek letter',
      bytes: hex('7048d6b52cc5a8b6c828a6cc4d290a372e342c31300a'),
      columns: [['pH值', [7.4]], ['浓度(μM)', [10]]],
      message: '已导入 1 行数据，首行作为列名（已按GB18030 编码导入）',
    },
    {
      label: 'GB18030 tab-separated, a name mixing letters and characters',
      bytes: hex('d1f9b1be09494c2d36c5a8b6c8202870672f6d4c290a410931322e350a'),
      columns: [['样本', [null], { 0: 'A' }], ['IL-6浓度 (pg/mL)', [12.5]]],
      message: '已导入 1 行数据，首行作为列名（已按GB18030 编码导入）',
    },
    {
      label: 'GB18030 of one character',
      bytes: hex('d7e90a310a'),
      columns: [['组', [1]]],
      message: '已导入 1 行数据，首行作为列名（已按GB18030 编码导入）',
    },
  ];
  for (const c of cases) {
    const { ctx, toasts } = loadPage();
    ctx.state.project = { name: 'P', tables: [] };
    await ctx.importCsvFile({ name: 'f.csv', arrayBuffer: bytesOf(c.bytes) });
    assert.deepStrictEqual(plain(ctx.state.project.tables[0].columns), c.columns.map(asColumn), c.label);
    assert.deepStrictEqual(toasts(), [c.message], c.label);
  }
});

test('a file of numbers reads the same where quotes, blank lines, ragged lines and odd cells stand among them', () => {
  const { ctx } = loadPage();
  const cases = [
    {
      label: 'quoted names, a quoted line break in the middle (white space inside a number goes), a blank line inside and two at the end, a wider line',
      text: '"a","b"\r\n1,2\r\n"3\n4",5\r\n\r\n6,7,8\r\n9\r\n\r\n\r\n',
      lines: 5,
      columns: [['a', [1, 34, null, 6, 9]], ['b', [2, 5, null, 7, null]], ['列 3', [null, null, null, 8, null]]],
    },
    {
      label: 'edges of white space, a non-breaking space, past the range of doubles, minus zero, long digits, a text',
      text: 'x\ty\n 1.5 \t\u00a02\n1e999\t-0\n12345678901234567890\tn.d.\n',
      lines: 3,
      columns: [['x', [1.5, null, 12345678901234567000], { 1: '1e999' }], ['y', [2, -0, null], { 2: 'n.d.' }]],
    },
    {
      label: 'no header, integers only, a line of one field and a line of empty fields',
      text: '1,2\n3\n,\n4,5',
      lines: 4,
      columns: [['组 1', [1, 3, null, 4]], ['组 2', [2, null, null, 5]]],
    },
    {
      label: 'a tab file with decimal commas is read with them',
      text: 'a\tb\n1,5\t2\n3\t4,25\n',
      lines: 2,
      columns: [['a', [1.5, 3]], ['b', [2, 4.25]]],
    },
  ];
  for (const c of cases) {
    const made = ctx.tableFromDelimited(c.text, 'f.csv');
    assert.strictEqual(made.dataLines, c.lines, c.label);
    const columns = Array.from(made.table.columns, (column) => [column.name, Array.from(column.values), column.texts && plain(column.texts)].filter((x) => x !== undefined));
    assert.deepStrictEqual(columns.map(([name, values, texts]) => [name, values.map((v) => (Object.is(v, -0) ? '-0' : v)), texts]),
      c.columns.map(([name, values, texts]) => [name, values.map((v) => (Object.is(v, -0) ? '-0' : v)), texts]), c.label);
  }
});

test('files past the decoder\'s piece size decode whole: a character split between pieces, bytes that are not UTF-8 late in the file', () => {
  const { ctx } = loadPage();
  const head = 'a'.repeat((1 << 18) - 1);
  const cases = [
    ['ASCII', Buffer.from(head + 'x,1\n'.repeat(70000)), head + 'x,1\n'.repeat(70000), 'utf-8'],
    ['a Chinese character across the boundary', Buffer.from(head + '时间,对照\n'), head + '时间,对照\n', 'utf-8'],
    ['a byte-order mark and a long text', Buffer.from('\ufeff' + head + '对照'), head + '对照', 'utf-8'],
    ['Windows-1252 after the first piece', Buffer.concat([Buffer.from(head + 'a'), Buffer.from('Größe\n', 'latin1')]), head + 'aGröße\n', 'windows-1252'],
  ];
  for (const [label, bytes, text, encoding] of cases) {
    const decoded = ctx.decodeTableBytes(new Uint8Array(bytes));
    assert.strictEqual(decoded.encoding, encoding, label);
    assert.ok(decoded.text === text, label);
  }
});
