'use strict';
// Default names and texts take the interface language of the moment they are
// made and keep it: every record the workbench creates while English is on
// is written in English (the user's own names aside), the demonstration is an
// English one with the same numbers, results keep their language through
// rebuilds, and what a project already holds is never rewritten.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { loadCore, plain } = require('./load-core');

const CHINESE = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
const ENGINE = path.join(__dirname, '..', '..', 'build', 'wasm', 'js');

function pageScripts(component) {
  const dir = path.join(__dirname, '..', component);
  return fs.readdirSync(dir).filter((f) => f.endsWith('.js')).sort()
    .map((f) => '\n' + fs.readFileSync(path.join(dir, f), 'utf8')).join('');
}

// The core with the i18n module (language `lang`), the statistics, blot and
// schematic engines and page scripts, and recorders for the page's renderers.
function workbench(lang) {
  const stored = { 'quarn.lang': lang };
  const localStorage = { getItem: (k) => (k in stored ? stored[k] : null), setItem: (k, v) => { stored[k] = String(v); } };
  const globals = { window: { localStorage } };
  for (const name of ['stats', 'chart', 'blot', 'schematic']) Object.assign(globals, require(path.join(ENGINE, name + '.js')));
  const ctx = loadCore(globals, ['i18n']);
  for (const name of ['stats', 'chart', 'blot', 'schematic']) new vm.Script(pageScripts(name), { filename: name + '.js' }).runInContext(ctx);
  const toasts = [];
  for (const name of ['renderAll', 'renderNav', 'renderView', 'renderInspector', 'renderGrid', 'scheduleSave']) ctx[name] = () => {};
  // No page to measure: new schematic items are placed as with nothing on screen.
  ctx.schemVisibleArea = () => null;
  ctx.toast = (text) => toasts.push(text);
  return { ctx, toasts, run: (code) => vm.runInContext(code, ctx) };
}

// Every text of a project record, with where it sits.
function texts(value, where = '', out = []) {
  if (typeof value === 'string') out.push([where, value]);
  else if (Array.isArray(value)) value.forEach((v, i) => texts(v, `${where}[${i}]`, out));
  else if (value && typeof value === 'object') {
    for (const [key, v] of Object.entries(value)) {
      if (key === 'image' || key === 'preview') continue;
      texts(v, where ? `${where}.${key}` : key, out);
    }
  }
  return out;
}

const chineseIn = (record) => texts(record).filter(([, text]) => CHINESE.test(text)).map(([where, text]) => `${where}: ${text}`);

// Makes one of everything the workbench can make: a new project, tables
// (new, added, imported), columns, graphs, blots, schematics from scratch and
// from every template, a text item, band densitometry and every analysis.
const MAKE_EVERYTHING = `
  state.project = blankProjectData();
  state.activeTableId = state.project.tables[0].id;
  addTable();
  addCol();
  var t = activeTable();
  t.columns.forEach(function (c, i) { c.values = [1 + i, 2 + i, 3 + i * 2, 4 + i, 5 + i * 3, 6]; });
  state.project.tables.push(tableFromDelimited('1,2,3\\n4,5,6\\n7,8,10\\n', 'plate.csv').table);
  state.project.graphs.push(newGraph(t, state.project.graphs.length));
  addBlot();
  var blot = currentRecord('blot');
  blot.lanes = ['L1', 'L2'];
  blot.rows = [{ id: 'r1', antibody: 'GAPDH', height: 40, image: '', bands: [0.8, 0.7] },
    { id: 'r2', antibody: 'p53', height: 40, image: '', bands: [0.4, 0.6] }];
  addSchematic();
  addCompToSchematic('text');
  QuarnSchematic.templates().forEach(function (tpl) { applySchematicTemplate(tpl.key); });
  state.activeTableId = t.id;
  ['desc', 'anova'].forEach(function (kind) { runAnalysis(kind, {}); });
  runAnalysis('ttest', { a: 0, b: 1 });
  runAnalysis('ttest', { a: 0, b: 1, paired: true });
  state.activeTableId = state.project.tables[state.project.tables.length - 1].id;
  ['corr', 'linear', 'fourpl'].forEach(function (kind) { runAnalysis(kind, { x: 0, y: 1 }); });
`;

test('what the workbench makes in English is English, and in Chinese Chinese', async () => {
  const en = workbench('en');
  en.run(MAKE_EVERYTHING);
  const project = plain(en.run('state.project'));
  assert.ok(project.tables.length >= 3 && project.graphs.length >= 2 && project.blots.length === 1);
  assert.ok(project.schematics.length >= 2 && project.results.length >= 4, 'made: ' + project.results.length + ' results');
  assert.deepStrictEqual(chineseIn(project), []);
  assert.ok(project.results.every((r) => r.lang === 'en'));
  assert.strictEqual(project.name, 'Untitled project');
  assert.deepStrictEqual(project.tables[0].columns.map((c) => c.name), ['Group A', 'Group B', 'Group C']);
  assert.deepStrictEqual(en.run('resultToText(state.project.results[0])').match(CHINESE), null);

  const zh = workbench('zh');
  zh.run(MAKE_EVERYTHING);
  const chinese = plain(zh.run('state.project'));
  assert.strictEqual(chinese.name, '未命名项目');
  assert.deepStrictEqual(chinese.tables[0].columns.map((c) => c.name), ['A 组', 'B 组', 'C 组']);
  assert.ok(chinese.results.every((r) => r.lang === undefined));
});

test('band densitometry in English names its tables and axes in English', () => {
  const en = workbench('en');
  en.run(`state.project = blankProjectData(); addBlot();`);
  en.run(`laneTable(interfaceText('灰度定量 · ' + currentRecord('blot').name), interfaceText('积分灰度'), ['a', 'b'], [[1, 2]])`);
  const table = plain(en.run(`laneTable(interfaceText('灰度定量 · ' + currentRecord('blot').name), interfaceText('积分灰度'), ['a', 'b'], [[1, 2]])`));
  assert.deepStrictEqual(chineseIn(table), []);
  assert.strictEqual(table.name, 'Band densitometry · Blot 1');
});

test('a result keeps the language it was made in through rebuilds; user names stay as typed', () => {
  const en = workbench('en');
  en.run(`state.project = blankProjectData();
    var t = state.project.tables[0];
    t.columns[0].name = '对照组'; t.columns[1].name = 'Mean';
    t.columns.forEach(function (c, i) { c.values = [1 + i, 2 + i * 2, 3 + i, 5 + i * 3]; });
    state.activeTableId = t.id;
    runAnalysis('ttest', { a: 0, b: 1 });`);
  const made = plain(en.run('state.project.results[0]'));
  assert.strictEqual(made.lang, 'en');
  assert.strictEqual(made.name, 't test · 对照组 vs Mean');
  const groups = made.sections[0].rows.map((row) => row[0]);
  assert.deepStrictEqual(groups, ['对照组', 'Mean'], 'a group named like a dictionary word is not translated');

  // Switched to Chinese, a rebuild keeps the result English; a result made
  // in Chinese stays Chinese when rebuilt in English.
  en.run(`QuarnI18n.setLang = null; i18nState.lang = 'zh';
    state.project.tables[0].columns[1].values[0] = 40; refreshResults(state.project.tables[0].id);`);
  const rebuilt = plain(en.run('state.project.results[0]'));
  assert.strictEqual(rebuilt.lang, 'en');
  assert.notDeepStrictEqual(rebuilt.sections, made.sections);
  assert.deepStrictEqual(chineseIn(rebuilt).filter((line) => !line.includes('对照组')), [], 'only the user\'s own name is Chinese');
  en.run(`runAnalysis('desc', {}); i18nState.lang = 'en'; state.project.tables[0].columns[1].values[1] = 41; refreshResults(state.project.tables[0].id);`);
  const chinese = plain(en.run('state.project.results[0]'));
  assert.strictEqual(chinese.lang, undefined);
  assert.match(chinese.name, /^描述统计 · /);
});

test('the demonstration in English is English, with the same numbers', () => {
  const zh = workbench('zh');
  const en = workbench('en');
  const chinese = plain(zh.run('demoResult(demoProject())'));
  const english = plain(en.run('demoResult(demoProject())'));
  assert.deepStrictEqual(chineseIn(english), []);
  const numbers = (project) => JSON.stringify(project, (key, value) => (typeof value === 'string' && key !== 'id' && key !== 'type' ? undefined : value));
  // The cells that are numbers (P values, statistics); words and names differ by language.
  const figure = (cell) => {
    const text = cell && typeof cell === 'object' ? cell.t : cell;
    return /^[-−<>=\s\d.,[\]e+%—]*$/.test(String(text)) ? text : null;
  };
  const strip = (project) => ({ ...project, results: project.results.map((r) => r.sections.map((s) => s.rows.map((row) => row.map(figure)))) });
  assert.strictEqual(numbers({ ...english, schematics: [], results: [] }), numbers({ ...chinese, schematics: [], results: [] }));
  assert.deepStrictEqual(strip(english).results, strip(chinese).results.map((r) => r), 'the results read the same numbers');
  assert.strictEqual(english.tables.length, chinese.tables.length);
  assert.strictEqual(english.results.length, 3);
  assert.strictEqual(english.name, 'Transfection efficiency and dose response');
});

test('an existing project is never rewritten by the interface language', () => {
  const en = workbench('en');
  const saved = { name: '我的实验', tables: [{ id: 't1', name: '新数据表', type: 'column', columns: [{ name: 'A 组', values: [1, 2] }] }],
    graphs: [{ id: 'g1', name: '图表 1', tableId: 't1', type: 'bar', xTitle: '组别', yTitle: 'Y' }], blots: [], schematics: [], results: [] };
  const project = plain(en.run(`startupProject(${JSON.stringify(saved)})`));
  assert.deepStrictEqual(project, { ...saved });
});
