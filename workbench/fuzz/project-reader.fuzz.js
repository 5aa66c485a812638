'use strict';
// Fuzzes the page's project reader: mutated project documents go through
// opening (parse, shape check, install), the grid's drawing of every table,
// a type switch and saving again. A document must either be refused with the
// reader's own message, leaving the current project in place, or open, draw,
// and save to a text that opens again as the same project.
//
//   node workbench/fuzz/project-reader.fuzz.js --runs N [--seed S]
const { parseArgs, readCorpus, mutateBytes, loadFuzzPage, runFuzz } = require('./fuzz-lib');

const CASE = String.raw`
var fuzzKeep = { name: 'kept', tables: [] };
state.project = fuzzKeep;

function fuzzFail(what) { throw new Error('broken invariant: ' + what); }

function fuzzCase(text) {
  state.project = fuzzKeep;
  var project;
  try {
    project = readProjectText(text);
  } catch (error) {
    if (error.message !== '文件不是有效的项目文档（JSON 文本已损坏）') throw error;
    return 'not JSON';
  }
  var problem = projectShapeProblem(project);
  if (problem) {
    if (problem.indexOf('文件格式不正确') !== 0) fuzzFail('a refusal in other words: ' + problem);
    try {
      applyProject(project);
    } catch (error) {
      if (error.message !== problem) throw error;
      if (state.project !== fuzzKeep) fuzzFail('a refused project was installed');
      if (loadSavedText(text) !== null) fuzzFail('a refused project reads as an autosave');
      return 'refused';
    }
    fuzzFail('a refused project was installed');
  }
  applyProject(project);
  if (state.project !== project) fuzzFail('an accepted project was not installed');
  projectIsEmpty(project);
  project.tables.forEach(function (table) {
    sheetHtml(table);
    sheetRowsHtml(table, 0, tableRowCount(table) - 1 > 40 ? 40 : tableRowCount(table) - 1);
  });
  var saved = documentText(projectPayload(), false);
  var back = readProjectText(saved);
  if (projectShapeProblem(back)) fuzzFail('a saved project does not open again: ' + projectShapeProblem(back));
  if (JSON.stringify(back) !== JSON.stringify(project)) fuzzFail('a saved project reads back differently');
  project.tables.forEach(function (table) {
    state.activeTableId = table.id;
    switchTableType(table, table.type === 'xy' ? 'column' : 'xy');
    switchTableType(table, 'column');
    tableColumns(table).forEach(function (column) {
      if (column && column.isX) fuzzFail('a column table kept an X column');
    });
  });
  if (projectShapeProblem(state.project)) fuzzFail('a type switch broke the shape');
  documentText(projectPayload(), true);
  return 'opened';
}

// The autosave reader on the same text.
function loadSavedText(text) {
  var saved = localStorage.getItem('quarn.project.v1');
  localStorage.setItem('quarn.project.v1', text);
  try {
    return loadSaved('quarn.project.v1');
  } finally {
    if (saved === null) localStorage.removeItem('quarn.project.v1');
    else localStorage.setItem('quarn.project.v1', saved);
  }
}
`;

const TOKENS = ['[', ']', '{', '}', '"', '\\', ',', ':', 'null', 'true', '-0', '1e400', '"__proto__":', '"constructor":',
  '"tables":', '"columns":', '"values":', '"id":', '"name":', '\u0000', '\ud800', '𝒳', '"isX":true', '[[[[[[[['];
const DEEP = '"\u0001deep\u0001"';

function randomText(random) {
  const pieces = ['', 'a', '组 1', '\n', '"', '\\', '\u2028', '\ud83d', '😀', '<b>', '&amp;', ' '.repeat(100)];
  let text = '';
  const n = random.below(4);
  for (let i = 0; i < n; i++) text += random.pick(pieces);
  return text;
}

function deepValue(random, depth) {
  if (depth <= 0) return random.pick([1, 'x', null]);
  return random.chance(0.5) ? [deepValue(random, depth - 1)] : { k: deepValue(random, depth - 1) };
}

// A value of any kind, including the kinds a field should never hold.
function randomValue(random) {
  switch (random.below(12)) {
    case 0: return randomText(random);
    case 1: return random.pick([0, -0, 1.5, -1e308, 5e-324, 2 ** 53 + 1, 12.1]);
    case 2: return random.chance(0.5);
    case 3: return null;
    case 4: return [];
    case 5: return {};
    case 6: return deepValue(random, 1 + random.below(80));
    case 7: return DEEP;
    case 8: {
      const record = { name: randomText(random), values: [random.below(9)] };
      Object.defineProperty(record, '__proto__', { value: { isX: true, name: ['x'] }, enumerable: true });
      return record;
    }
    case 9: return { id: 't' + random.below(3), name: [[randomText(random)]], columns: [{ values: [randomText(random)] }] };
    case 10: return [randomValue(random), randomValue(random)];
    default: return random.pick(['constructor', 'toString', '__proto__', 'xy', 'column', 'hasOwnProperty']);
  }
}

// Every container of a parsed document, with the way to replace its members.
function containers(root) {
  const found = [];
  const stack = [root];
  while (stack.length) {
    const node = stack.pop();
    if (node === null || typeof node !== 'object') continue;
    found.push(node);
    for (const key of Object.keys(node)) stack.push(node[key]);
  }
  return found;
}

const FIELD_NAMES = ['id', 'name', 'tables', 'columns', 'values', 'isX', 'type', 'graphs', 'signif', 'results', 'engine',
  'blots', 'lanes', 'rows', 'schematics', 'items', 'link', 'meta', 'project', 'constructor', 'toString'];

// A structural change: one member or element of the document replaced,
// added or removed.
function mutateStructure(random, text) {
  let doc;
  try {
    doc = JSON.parse(text);
  } catch (_) {
    return null;
  }
  const targets = containers(doc);
  const times = 1 + random.below(3);
  for (let k = 0; k < times; k++) {
    const node = random.pick(targets);
    const keys = Object.keys(node);
    const key = Array.isArray(node)
      ? random.below(node.length + 1)
      : (keys.length && random.chance(0.7) ? random.pick(keys) : random.pick(FIELD_NAMES));
    if (random.chance(0.1)) {
      if (Array.isArray(node)) node.splice(key, 1);
      else delete node[key];
    } else {
      Object.defineProperty(node, key, { value: randomValue(random), enumerable: true, writable: true, configurable: true });
    }
  }
  const depth = random.chance(0.5) ? 70 : 100000;
  return Buffer.from(JSON.stringify(doc).split(DEEP).join('['.repeat(depth) + ']'.repeat(depth)));
}

runFuzz('project-reader', parseArgs(process.argv.slice(2)), () => {
  const corpus = readCorpus('project');
  const fuzz = loadFuzzPage(CASE);
  return {
    makeCase(random, i) {
      const seed = corpus[i % corpus.length];
      if (i < corpus.length) return seed;
      const structural = random.chance(0.6) ? mutateStructure(random, seed.toString('utf8')) : null;
      return structural || mutateBytes(random, seed, TOKENS);
    },
    check(input) {
      fuzz.run(input.toString('utf8'));
    },
  };
});
