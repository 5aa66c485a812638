'use strict';
// Fuzzes the page's CSV import: mutated table files (quotes, delimiters,
// line breaks, byte-order marks, bytes that are not UTF-8, Windows-1252 and
// GB18030 text) go through decoding, the layout choice and the table
// builder; and random records written as a spreadsheet quotes them must
// read back field for field, blank records inside as empty rows; tables of
// numbers read in one pass over the text come out as the general record
// reader makes them. Every
// table has one list of cells per column, each as long as the data lines,
// holding finite numbers or nulls, keeps text only for its empty cells, and
// opens as part of a project.
//
//   node workbench/fuzz/csv-import.fuzz.js --runs N [--seed S]
const { parseArgs, readCorpus, mutateBytes, loadFuzzPage, runFuzz } = require('./fuzz-lib');

const CASE = String.raw`
function fuzzFail(what) { throw new Error('broken invariant: ' + what); }

function fuzzCase(input) {
  if (input.records) return fuzzRecords(input);
  var decoded = decodeTableBytes(input.bytes);
  if (typeof decoded.text !== 'string') fuzzFail('decoding gave no text');
  if (['utf-8', 'utf-16', 'gb18030', 'windows-1252'].indexOf(decoded.encoding) < 0) fuzzFail('an unknown encoding');
  var made = tableFromDelimited(decoded.text, 'f.csv');
  if (made === null) return 'empty';
  if (made.problem) {
    if (!/^无法导入：共 \d+ (列|个单元格)，超过 \d+ (列|个)的上限$/.test(made.problem)) fuzzFail('an unclear refusal');
    return 'refused';
  }
  var columns = made.table.columns;
  columns.forEach(function (column) {
    if (typeof column.name !== 'string') fuzzFail('a column name that is not text');
    if (column.values.length !== made.dataLines) fuzzFail('a column of another length than the data lines');
    column.values.forEach(function (value) {
      if (value !== null && !(typeof value === 'number' && isFinite(value))) fuzzFail('a cell that is not a finite number or null');
    });
    Object.keys(column.texts || {}).forEach(function (key) {
      var r = Number(key);
      if (!(r >= 0 && r < made.dataLines) || column.values[r] !== null) fuzzFail('a kept text outside an empty cell');
      if (typeof column.texts[key] !== 'string' || column.texts[key].trim() === '') fuzzFail('a kept text that is blank');
    });
  });
  sameAsRecordReader(decoded.text);
  var problem = projectShapeProblem({ name: 'p', tables: [made.table] });
  if (problem) fuzzFail('an imported table does not fit a project: ' + problem);
  importedMessage(made, decoded.encoding);
  return 'table';
}

// Where the columns are read in one pass over the text, they are the columns
// the records of the general reader make, cell for cell, texts and names.
function sameAsRecordReader(text) {
  text = text.replace(/^\ufeff/, '').replace(/\r/g, '');
  var delimiter = hasTabOnFilledLine(text) ? '\t' : ',';
  var read = readNumberColumns(text, delimiter);
  if (!read) return;
  var records = delimitedRecords(text, delimiter);
  if (usesDecimalComma(records)) fuzzFail('the column reader took a file of decimal commas');
  var general = columnsOfRecords(records, false);
  if (JSON.stringify(columnsOfRead(read)) !== JSON.stringify(general)) fuzzFail('the column reader and the record reader differ');
}

// Records written with every field quoted, as a spreadsheet saves them, read
// back exactly.
function fuzzRecords(input) {
  var text = input.records.map(function (fields) {
    return fields.map(function (field) { return '"' + field.replace(/"/g, '""') + '"'; }).join(input.delimiter);
  }).join(input.crlf ? '\r\n' : '\n');
  var back = delimitedRecords(text, input.delimiter);
  var expected = input.records.map(function (fields) {
    var read = fields.map(function (field) { return field.replace(/\r/g, ''); });
    return read.length === 1 && read[0].trim() === '' ? [''] : read;
  });
  var blank = function (fields) { return fields.length === 1 && fields[0] === ''; };
  while (expected.length && blank(expected[0])) expected.shift();
  while (expected.length && blank(expected[expected.length - 1])) expected.pop();
  if (JSON.stringify(back) !== JSON.stringify(expected)) fuzzFail('quoted records read back differently');
  return 'records';
}
`;

const TOKENS = ['"', '""', ',', ';', '\t', '\n', '\r\n', '\r', ' ', '\ufeff', '\ufffe', '1,5', '1.234,5', '-0,25e1',
  '0x1A', '1e400', '\u2212', '\u00a0', '%', '中文', '\xff', '\xfe\xff', '"a,b"', '"\n"', '1'.repeat(300), '9'.repeat(5000)];
const RAW = [[0xef, 0xbb, 0xbf], [0xff, 0xfe], [0xfe, 0xff], [0x81, 0x30, 0x81, 0x30], [0xc0, 0x80], [0xed, 0xa0, 0x80], [0xd6, 0xd0],
  [0xe4, 0x74], [0xf6, 0xdf, 0x65], [0xb5, 0x4d], [0xca, 0xb1, 0xbc, 0xe4]];
// Cells of number tables as programs write them, and what gets mixed in.
const NUMBER_CELLS = ['0', '-0', '12', '12.5', '0.25', '1.234', '-3.75e-4', '1E5', '+7', '.5', '5.', '007', '1e999', '123456789012345678',
  '0.1234567890123456789', ' 4 ', '\u00a04', '1 234', '', '', 'NA', 'x', '"2.5"', '"a,b"', '""', '1,5', '12%', '\u22123', '0x1F', '"1\n2"'];

// A table of numbers, sometimes ragged, with a header, blank lines and quotes.
function randomNumberTable(random) {
  const delimiter = random.pick([',', '\t']);
  const width = 1 + random.below(5);
  const lines = [];
  if (random.chance(0.5)) lines.push(Array.from({ length: width }, (_, c) => random.pick(['V' + c, '"V' + c + '"', '', 'x y'])).join(delimiter));
  for (let r = random.below(30); r > 0; r--) {
    if (random.chance(0.08)) {
      lines.push(random.pick(['', '  ', delimiter]));
      continue;
    }
    const cells = [];
    for (let c = width + (random.chance(0.1) ? random.below(3) - 1 : 0); c > 0; c--) {
      cells.push(random.chance(0.7) ? random.pick(NUMBER_CELLS.slice(0, 14)) : random.pick(NUMBER_CELLS));
    }
    lines.push(cells.join(delimiter));
  }
  return { bytes: new Uint8Array(Buffer.from(lines.join(random.pick(['\n', '\r\n'])) + random.pick(['', '\n', '\n\n']), 'utf8')) };
}

const FIELD_PIECES = ['', 'a', '1,5', ' x ', '"', '""', ',', ';', '\t', '\n', '\r\n', '中', '😀', '1e3', '  '];

function randomRecords(random) {
  const records = [];
  const lines = 1 + random.below(6);
  for (let r = 0; r < lines; r++) {
    const fields = [];
    const width = 1 + random.below(5);
    for (let c = 0; c < width; c++) {
      let field = '';
      for (let k = random.below(4); k > 0; k--) field += random.pick(FIELD_PIECES);
      fields.push(field);
    }
    records.push(fields);
  }
  return { records, delimiter: random.pick([',', ';', '\t']), crlf: random.chance(0.5) };
}

runFuzz('csv-import', parseArgs(process.argv.slice(2)), () => {
  const corpus = readCorpus('csv');
  const fuzz = loadFuzzPage(CASE);
  return {
    makeCase(random, i) {
      if (i < corpus.length) return { bytes: new Uint8Array(corpus[i]) };
      if (random.chance(0.25)) return randomRecords(random);
      if (random.chance(0.3)) return randomNumberTable(random);
      let bytes = mutateBytes(random, random.pick(corpus), TOKENS);
      if (random.chance(0.2)) bytes = Buffer.concat([Buffer.from(random.pick(RAW)), bytes]);
      return { bytes: new Uint8Array(bytes) };
    },
    check(input) {
      fuzz.run(input);
    },
  };
});
