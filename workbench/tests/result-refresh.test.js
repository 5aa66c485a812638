'use strict';
// Results follow their table: runAnalysis adds one at the front, and every
// change of the table's values rebuilds its results in place once editing
// pauses for 320 ms; a rebuild that fails keeps the previous result.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadStatsPage } = require('./load-stats');
const { plain } = require('./load-core');

function withProject(ctx) {
  const project = ctx.demoProject();
  ctx.demoResult(project);
  ctx.state.project = project;
  ctx.state.activeTableId = 't_demo_1';
  ctx.state.view = 'data';
  return project;
}

test('runAnalysis puts the result first, activates it and shows the result view', () => {
  const { ctx, calls } = loadStatsPage();
  const project = withProject(ctx);
  const payload = { kind: 'ttest', a: 1, b: 0, paired: false };
  const r = ctx.runAnalysis('ttest', payload);
  assert.equal(project.results[0], r);
  assert.equal(project.results.length, 4);
  assert.deepEqual(plain(r.engine), { kind: 'ttest', payload });
  assert.equal(r.name, 't 检验 · 低剂量 vs 对照');
  assert.equal(ctx.state.activeResultId, r.id);
  assert.equal(ctx.state.view, 'result');
  assert.ok(calls.some((c) => c[0] === 'renderAll'));
});

test('runAnalysis adds nothing when the builder declines or throws, or without an active table', () => {
  const { ctx, toasts } = loadStatsPage();
  const project = withProject(ctx);
  assert.equal(ctx.runAnalysis('ttest', { kind: 'ttest', a: 0, b: 9 }), undefined);
  project.tables[0].columns[0] = { name: 'bad', get values() { throw new Error('列已损坏'); } };
  assert.equal(ctx.runAnalysis('anova', { kind: 'anova' }), undefined);
  ctx.state.activeTableId = 'gone';
  ctx.state.project.tables = [];
  assert.equal(ctx.runAnalysis('anova', { kind: 'anova' }), undefined);
  assert.deepEqual(toasts(), ['请选择两个组', '分析失败：列已损坏']);
  assert.equal(project.results.length, 3);
  assert.equal(ctx.state.view, 'data');
});

test('refreshResults rebuilds in place: same record, id, date, engine and position; demo mark dropped', () => {
  const { ctx, toasts, calls } = loadStatsPage();
  const navDraws = () => calls.filter((c) => c[0] === 'renderNav').length;
  const project = withProject(ctx);
  const anova = project.results[0];
  anova.date = '2020-01-02 03:04';
  const before = plain(anova);
  project.tables[0].columns[0].name = '对照组';
  project.tables[0].columns[0].values = [40, 41, 42, 43, 44];
  assert.equal(ctx.refreshResults('t_demo_1'), 1);
  assert.equal(project.results[0], anova);
  assert.deepEqual([anova.id, anova.date, plain(anova.engine)], [before.id, before.date, before.engine]);
  assert.equal(anova.demo, undefined);
  assert.deepEqual(plain(anova.sections[0].rows[0].slice(0, 3)), ['对照组', '5', '42']);
  assert.notEqual(anova.note, before.note);
  assert.equal(project.results[1].demo, true, 'results of other tables stay as they were');
  assert.equal(navDraws(), 0, 'the name of an ANOVA is the table\'s, unchanged');
  // A second edit rebuilds again.
  project.tables[0].columns[0].values = [12, 13, 14];
  ctx.refreshResults('t_demo_1');
  assert.deepEqual(plain(anova.sections[0].rows[0].slice(0, 3)), ['对照组', '3', '13']);
  // A renamed table shows in the navigation after the next rebuild.
  project.tables[0].name = '改名';
  ctx.refreshResults('t_demo_1');
  assert.equal(anova.name, '单因素 ANOVA · 改名');
  assert.equal(navDraws(), 1);
  assert.deepEqual(toasts(), []);
});

test('a failing rebuild keeps the previous result and shows the builder\'s toast; a throwing one is silent', () => {
  const { ctx, toasts } = loadStatsPage();
  const project = withProject(ctx);
  const corr = project.results[1];
  const before = plain(corr);
  project.tables[2].columns[1].values = [1, null, null];
  assert.equal(ctx.refreshResults('t_demo_3'), 0);
  assert.deepEqual(plain(project.results[1]), before);
  assert.deepEqual(toasts(), ['有效数据点少于 3 个', '有效数据点少于 3 个']);
  project.tables[2].columns[1] = { name: 'bad', get values() { throw new Error('boom'); } };
  assert.equal(ctx.refreshResults('t_demo_3'), 0);
  assert.deepEqual(plain(project.results[1]), before);
  // A result without an engine record (made elsewhere) is left alone.
  delete project.results[2].engine;
  project.tables[2].columns[1] = { name: 'y', values: [1, 2, 3, 5, 4, 6, 7, 8, 9, 10] };
  assert.equal(ctx.refreshResults('t_demo_3'), 1);
});

// Every operation that changes a table's values schedules the rebuild.
const VALUE_CHANGES = [
  ['typing', (ctx) => ctx.restartStatTimer('t_demo_1')],
  ['pasting', (ctx) => ctx.pasteIntoTable('90\t91\n92\t93', 0, 0)],
  ['clearing', (ctx) => ctx.clearTable()],
  ['deleting a column', (ctx) => ctx.deleteColumn(ctx.activeTable(), 0)],
  ['retyping the table', (ctx) => ctx.switchTableType(ctx.activeTable(), 'xy')],
];

// A rebuilt result no longer carries the demonstration mark, which tells a
// rebuild apart even where the numbers come out the same.
test('every change of values rebuilds the results 320 ms after the last one', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  for (const [what, change] of VALUE_CHANGES) {
    const { ctx, toasts } = loadStatsPage();
    const project = withProject(ctx);
    const before = plain(project.results[0]);
    change(ctx);
    t.mock.timers.tick(319);
    assert.deepEqual(plain(project.results[0]), before, what + ': not before the delay');
    t.mock.timers.tick(1);
    const after = plain(project.results[0]);
    if (what === 'clearing') {
      // The emptied table cannot be analysed: the old result stays.
      assert.deepEqual(after, before, what);
      assert.equal(toasts().at(-1), '至少需要 2 组有效数据', what);
    } else {
      assert.equal(after.demo, undefined, what + ': rebuilt');
      assert.deepEqual([after.id, after.date], [before.id, before.date], what);
    }
  }
});

test('changes to two tables within the delay rebuild both', (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const { ctx } = loadStatsPage();
  const project = withProject(ctx);
  const notes = project.results.map((r) => r.note);
  project.tables[0].columns[0].values = [1, 2, 3];
  ctx.restartStatTimer('t_demo_1');
  project.tables[2].columns[1].values = [3, 1, 2, 5, 4, 3, 2, 8, 1, 2];
  ctx.restartStatTimer('t_demo_3');
  t.mock.timers.tick(320);
  project.results.forEach((r, i) => assert.notEqual(r.note, notes[i], r.name));
  assert.ok(project.results.every((r) => r.demo === undefined));
});
