'use strict';
// Fuzzes pasting into the grid: mutated clipboard texts (tabs, commas,
// semicolons, quotes, line breaks, decimal commas, header rows, odd
// characters) land in random tables at random cells. A paste either changes
// nothing or writes only the cells of its block (and, under a header row,
// the names of its columns); every cell holds a finite number or null, a
// kept text only stands in an empty cell, the project keeps its shape, the
// toast reads in both languages, and one undo gives back the project
// exactly, one redo the pasted one. Blocks copied out of a table paste back
// as the same numbers and texts.
//
//   node workbench/fuzz/paste.fuzz.js --runs N [--seed S]
const { parseArgs, mutateBytes, loadFuzzPage, runFuzz } = require('./fuzz-lib');

const CASE = String.raw`
function fuzzFail(what) { throw new Error('broken invariant: ' + what); }

function fuzzTable(shape) {
  var table = createTable(shape.type, 'T');
  table.columns = shape.columns.map(function (column, c) {
    var made = { name: column.name, values: column.values.slice() };
    if (shape.type === 'xy' && c === 0) made.isX = true;
    Object.keys(column.texts).forEach(function (r) { setKeptText(made, Number(r), column.texts[r]); });
    return made;
  });
  return table;
}

function cellAt(column, r) {
  var v = column && Array.isArray(column.values) ? column.values[r] : null;
  return v === undefined ? null : v;
}

function textAt(column, r) {
  return column && column.texts && Object.prototype.hasOwnProperty.call(column.texts, r) ? column.texts[r] : '';
}

function fuzzCase(input) {
  return input.copied ? fuzzCopyBack(input) : fuzzPaste(input);
}

function fuzzPaste(input) {
  var table = fuzzTable(input.table);
  state.project = { name: 'p', tables: [table], graphs: [], results: [], blots: [] };
  state.activeTableId = table.id;
  resetHistory();
  var before = JSON.stringify(state.project);
  var shown = [];
  toast = function (message) { shown.push(message); };
  var size = pasteIntoTable(input.text, input.row, input.col);
  var after = JSON.stringify(state.project);
  if (size === null) {
    if (after !== before) fuzzFail('a paste that did nothing changed the project');
    if (shown.length > 1) fuzzFail('more than one message');
    return 'nothing';
  }
  if (shown.length !== 1 || !/^已粘贴 \d+ 行 × \d+ 列(，首行作为列名)?$/.test(shown[0])) fuzzFail('an unexpected message: ' + shown);
  if (typeof translateString === 'function' && /[\u4e00-\u9fff]/.test(translateString(shown[0]))) fuzzFail('a message left in Chinese');
  var old = JSON.parse(before).tables[0].columns;
  var columns = table.columns;
  if (columns.length < old.length || columns.length < input.col + size.cols) fuzzFail('columns went missing');
  columns.forEach(function (column, c) {
    if (typeof column.name !== 'string') fuzzFail('a column name that is not text');
    var inCols = c >= input.col && c < input.col + size.cols;
    if (!inCols && c < old.length && column.name !== old[c].name) fuzzFail('a name outside the block changed');
    var rows = Math.max(column.values.length, old[c] ? old[c].values.length : 0);
    for (var r = 0; r < rows; r++) {
      var v = cellAt(column, r);
      if (v !== null && !(typeof v === 'number' && isFinite(v))) fuzzFail('a cell that is not a finite number or null');
      var t = textAt(column, r);
      if (t !== '' && (v !== null || t.trim() === '')) fuzzFail('a kept text beside a number, or a blank one');
      var inBlock = inCols && r >= input.row && r < input.row + size.rows;
      if (!inBlock && (v !== cellAt(old[c], r) || t !== textAt(old[c], r))) fuzzFail('a cell outside the block changed at ' + r + ',' + c);
    }
  });
  var problem = projectShapeProblem(state.project);
  if (problem) fuzzFail('the project lost its shape: ' + problem);
  // A paste of what the cells held already is no step.
  if (after === before) {
    if (canUndo()) fuzzFail('a paste that changed nothing left a step');
    return 'same';
  }
  if (!undoStep()) fuzzFail('the paste left no step');
  if (JSON.stringify(state.project) !== before) fuzzFail('undo did not give back the project');
  if (!redoStep() || JSON.stringify(state.project) !== after) fuzzFail('redo did not give back the paste');
  return 'pasted';
}

// A rectangle copied as the grid copies it, pasted into an empty table at
// the same place, gives the same cells; unless its first row reads as a
// header, which is then the column names.
function fuzzCopyBack(input) {
  var source = fuzzTable(input.table);
  var rows = 0;
  source.columns.forEach(function (column) { rows = Math.max(rows, column.values.length); });
  if (!rows) return 'empty';
  var rect = { top: 0, bottom: rows - 1, left: 0, right: source.columns.length - 1 };
  var text = selectionText(source, rect);
  var block = pasteBlock(text);
  var target = createTable(input.table.type, 'copy');
  target.columns = source.columns.map(function (column) { return { name: column.name, values: [] }; });
  if (!block) {
    if (text.replace(/[\t\n]/g, '') !== '') fuzzFail('a copied block read as empty');
    return 'blank';
  }
  writeBlock(target, block, 0, 0);
  var skip = block.header ? 1 : 0;
  source.columns.forEach(function (column, c) {
    if (block.header && block.header[c] && target.columns[c].name !== block.header[c]) fuzzFail('a header was not the name');
    for (var r = skip; r < rows; r++) {
      var back = target.columns[c];
      // -0 is copied as "0": === takes them as the same number.
      if (cellAt(back, r - skip) !== cellAt(column, r)) {
        fuzzFail('cell ' + r + ',' + c + ' came back as ' + cellAt(back, r - skip) + ' for ' + cellAt(column, r) + ' from ' + JSON.stringify(text));
      }
      if (textAt(back, r - skip) !== textAt(column, r)) fuzzFail('the text of cell ' + r + ',' + c + ' came back otherwise');
    }
  });
  return block.header ? 'header' : 'copied';
}
`;

const SEEDS = [
  '1\t2\n3\t4\n', '对照\t处理\n1.2\t1.3\n2.5\t\n', '1,5', '1,5\n2,25\n\n0,5', 'Zeit,Wert\n1,5\n2,7',
  'Viabilität\r\n12,1\r\n1.234,5\r\n', '"1,234.5"\t2\n"x"\t−3', 'a;b\n1;2,5', 'n.d.\t<0.01\t7\n1e3\t-0\t0x1A',
  '1,234\n12,345.6\n', 'Dose (µM)\tViability (%)\n0,5\t98,2\n1\t87,1\n', ' \t \n\t\n', '"', '\r\n\r\n1',
];
const TOKENS = ['\t', '\n', '\r\n', ',', ';', '"', '""', ' ', '.', '-', '\u2212', '%', 'e5', '1,5', '1.234,5', '12,345',
  'n.d.', '组', 'abc', '\u00a0', '\ufeff', '0x', '9'.repeat(400), '\t\t\t\t', '\n\n'];
const NAMES = ['A 组', 'B', '对照', 'X', ''];
const TEXTS = ['n.d.', '<0.01', 'abc', '—', '阴性', 'x y'];
const NUMBERS = [0, -0, 1, -1, 0.1, 1.5, 1234.5, 1e21, 1e-7, 5e-324, 1.7976931348623157e308, -2.5e-10, 12345678.9, 0.30000000000000004];

function randomTable(random, sparseTexts) {
  const width = 1 + random.below(4);
  const height = random.below(12);
  const columns = [];
  for (let c = 0; c < width; c++) {
    const values = [];
    const texts = {};
    for (let r = 0; r < height; r++) {
      const roll = random.next();
      if (roll < 0.25) values.push(null);
      else if (roll < (sparseTexts ? 0.3 : 0.35)) { values.push(null); texts[r] = random.pick(TEXTS); }
      else if (roll < 0.6) values.push(random.pick(NUMBERS));
      else values.push(Math.round((random.next() - 0.5) * 10 ** random.below(8)) / 10 ** random.below(6));
    }
    columns.push({ name: random.pick(NAMES) || 'c' + c, values, texts });
  }
  return { type: random.chance(0.3) ? 'xy' : 'column', columns };
}

runFuzz('paste', parseArgs(process.argv.slice(2)), () => {
  const fuzz = loadFuzzPage(CASE);
  return {
    makeCase(random, i) {
      if (random.chance(0.2)) return { copied: true, table: randomTable(random, true) };
      const seed = Buffer.from(i < SEEDS.length ? SEEDS[i] : random.pick(SEEDS), 'utf8');
      const text = i < SEEDS.length ? seed.toString('utf8') : mutateBytes(random, seed, TOKENS).toString('utf8');
      return { table: randomTable(random, false), text, row: random.below(14), col: random.below(5) };
    },
    check(input) {
      fuzz.run(input);
    },
  };
});
