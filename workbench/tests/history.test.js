'use strict';
// The project's undo history: every change made through the workbench's
// operations (and every change that only reaches the autosave) is one step;
// undoing all of them gives back the project exactly, redoing all gives the
// end state, and results come back as they were built.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadEditingPage } = require('./load-stats');
const { plain } = require('./load-core');

function page() {
  const loaded = loadEditingPage();
  const { ctx } = loaded;
  const project = ctx.demoProject();
  ctx.demoResult(project);
  ctx.installProject(project);
  return Object.assign(loaded, { project });
}

const json = (value) => JSON.stringify(value);

// Thirty edits of every kind the workbench makes, in a fixed order.
function thirtyEdits(ctx) {
  const p = () => ctx.state.project;
  const typed = (r, c, value) => {
    const table = ctx.activeTable();
    ctx.ensureRow(table.columns[c], r)[r] = value;
    ctx.scheduleSave();
  };
  const rebuild = (id) => { ctx.refreshResults(id); ctx.amendStep(); };
  return [
    () => typed(0, 0, 99),
    () => rebuild('t_demo_1'),
    () => ctx.pasteIntoTable('1\t2\n3\t4', 2, 1),
    () => rebuild('t_demo_1'),
    () => ctx.addRow(),
    () => ctx.addCol(),
    () => typed(8, 4, -3.5),
    () => ctx.deleteColumn(ctx.activeTable(), 2),
    () => ctx.switchTableType(ctx.activeTable(), 'xy'),
    () => ctx.switchTableType(ctx.activeTable(), 'column'),
    () => { p().name = '新名字'; ctx.scheduleSave(); },
    () => { ctx.state.activeTableId = 't_demo_3'; typed(1, 1, 0.6); },
    () => rebuild('t_demo_3'),
    () => ctx.clearTable(),
    () => rebuild('t_demo_3'),
    () => ctx.pasteIntoTable('x\ty\n1\t2\n2\t4\n3\t6.5', 0, 0),
    () => rebuild('t_demo_3'),
    () => { p().graphs[0].theme = 'mono'; ctx.scheduleSave(); },
    () => { p().graphs[1].title = 'T'; ctx.scheduleSave(); },
    () => { ctx.state.activeResultId = p().results[1].id; ctx.deleteCurrentRecord('result'); },
    () => ctx.addTable(),
    () => ctx.pasteIntoTable('5\n6\n7', 0, 0),
    () => ctx.addRow(),
    () => { ctx.state.activeTableId = 't_demo_4'; ctx.deleteTable(); },
    () => { ctx.state.activeTableId = 't_demo_2'; typed(3, 1, 40); },
    () => { p().blots[0].lanes[0] = 'siCtrl'; ctx.scheduleSave(); },
    () => { p().tables[0].yLabel = '效率'; ctx.scheduleSave(); },
    () => ctx.addCol(),
    () => ctx.pasteIntoTable('1,5', 0, 0),
    () => { ctx.state.activeGraphId = p().graphs[2].id; ctx.deleteCurrentRecord('graph'); },
  ];
}

test('thirty mixed edits undone give the project back exactly, redone give the end state', () => {
  const { ctx, project } = page();
  const start = json(project);
  const edits = thirtyEdits(ctx);
  assert.equal(edits.length, 30);
  const after = [];
  edits.forEach((edit) => { edit(); after.push(json(ctx.state.project)); });
  const end = json(ctx.state.project);
  // Rebuilds and unchanged edits add no step of their own.
  let steps = 0;
  while (ctx.canUndo()) {
    ctx.undoStep();
    steps++;
    assert.ok(steps <= 30, 'more steps than edits');
  }
  assert.equal(json(ctx.state.project), start);
  assert.equal(ctx.state.project, project, 'the project object stays the current one');
  while (ctx.canRedo()) ctx.redoStep();
  assert.equal(json(ctx.state.project), end);
  // Half way back is a state the edits passed through.
  for (let i = 0; i < 10; i++) ctx.undoStep();
  assert.ok(after.includes(json(ctx.state.project)));
});

test('results after undo and redo equal a fresh build from the restored table', () => {
  const { ctx, project } = page();
  const table = project.tables[0];
  const anova = () => plain(project.results.find((r) => r.engine.kind === 'anova'));
  const fresh = () => {
    const built = plain(ctx.rebuildByKind('anova', {}, ctx.tableById('t_demo_1')));
    const kept = anova();
    return Object.assign({}, built, { id: kept.id, date: kept.date, engine: kept.engine });
  };
  const withoutDemo = (r) => { const copy = Object.assign({}, r); delete copy.demo; return copy; };
  ctx.pasteIntoTable('80\n81\n82\n83\n84', 0, 0);
  ctx.refreshResults(table.id);
  ctx.amendStep();
  const edited = anova();
  assert.deepEqual(edited, fresh());
  ctx.undoStep();
  assert.deepEqual(withoutDemo(anova()), withoutDemo(fresh()));
  ctx.redoStep();
  assert.deepEqual(anova(), edited);
  assert.deepEqual(anova(), fresh());
});

test('typing in one field is one step; a paste in the same field is a step of its own', () => {
  const { ctx, project } = page();
  const focused = { isContentEditable: true, tagName: 'SPAN' };
  ctx.document = { activeElement: focused, getElementById: () => null, addEventListener() {} };
  // Undo puts new lists in place of changed ones: read them afresh.
  const cell = () => project.tables[0].columns[0].values;
  const start = cell()[0];
  for (const value of [1, 12, 12.5]) { cell()[0] = value; ctx.scheduleSave(); }
  ctx.pasteIntoTable('7', 1, 0);
  cell()[0] = 13; ctx.scheduleSave();
  ctx.historyFocus.session++;           // another cell takes the focus
  cell()[2] = 5; ctx.scheduleSave();
  const undone = [];
  while (ctx.canUndo()) { ctx.undoStep(); undone.push(plain(cell().slice(0, 3))); }
  assert.deepEqual(undone, [[13, 7, 11.6], [12.5, 7, 11.6], [12.5, 12.8, 11.6], [start, 12.8, 11.6]]);
});

test('typing a field back to what it was leaves no step; renaming the project is one step', () => {
  const { ctx, project } = page();
  ctx.document = { activeElement: { tagName: 'INPUT', getAttribute: () => 'text' }, getElementById: () => null };
  const name = project.name;
  project.name = name + 'x'; ctx.scheduleSave();
  project.name = name; ctx.scheduleSave();
  assert.equal(ctx.canUndo(), false);
  for (const text of ['A', 'AB', 'ABC']) { project.name = text; ctx.scheduleSave(); }
  ctx.undoStep();
  assert.equal(project.name, name);
  assert.equal(ctx.canUndo(), false);
});

test('the toasts name the step; undo past the start and redo past the end say so', () => {
  const { ctx, toasts } = page();
  ctx.clearTable();
  ctx.undoStep();
  ctx.undoStep();
  ctx.redoStep();
  ctx.redoStep();
  assert.deepEqual(toasts, ['已清空', '已撤销：清空', '没有可撤销的操作', '已重做：清空', '没有可重做的操作']);
});

test('a change that nobody recorded becomes its own step at the next undo', () => {
  const { ctx, project } = page();
  ctx.pasteIntoTable('1', 0, 0);
  project.tables[1].name = 'renamed without a step';
  ctx.undoStep();
  assert.equal(project.tables[1].name, '剂量-反应曲线');
  assert.equal(project.tables[0].columns[0].values[0], 1);
  ctx.undoStep();
  assert.equal(project.tables[0].columns[0].values[0], 12.1);
});

test('undo returns to the view and table where the step was made; schematics are left alone', () => {
  const { ctx, project } = page();
  project.schematics.push({ id: 's1', name: 'drawing', items: [] });
  ctx.recordStep('schematic');
  ctx.state.activeTableId = 't_demo_5';
  ctx.clearTable();
  project.schematics[0].name = 'drawn meanwhile';
  ctx.state.view = 'graph';
  ctx.state.activeTableId = 't_demo_1';
  ctx.undoStep();
  assert.equal(ctx.state.view, 'data');
  assert.equal(ctx.state.activeTableId, 't_demo_5');
  assert.equal(project.tables[4].columns[0].values[0], 4.2);
  assert.equal(project.schematics[0].name, 'drawn meanwhile');
  // A deleted table that is undone comes back; its active id is valid again.
  ctx.deleteTable();
  assert.equal(ctx.tableById('t_demo_5'), null);
  ctx.undoStep();
  assert.equal(ctx.tableById('t_demo_5').name, '凋亡率 · 流式');
  assert.equal(project.tables.length, 7);
});

test('the history keeps the newest hundred steps and starts over with another project', () => {
  const { ctx, project } = page();
  for (let i = 0; i < 130; i++) ctx.pasteIntoTable(String(i), 0, 1);
  let undone = 0;
  while (ctx.canUndo()) { ctx.undoStep(); undone++; }
  assert.equal(undone, 100);
  assert.equal(project.tables[0].columns[1].values[0], 29);
  ctx.installProject(ctx.blankProjectData());
  assert.equal(ctx.canUndo(), false);
  assert.equal(ctx.canRedo(), false);
});

test('a hundred typed steps on a 10 000 × 10 table share every unchanged part', () => {
  const { ctx } = page();
  const table = ctx.createTable('column', 'big');
  table.columns = Array.from({ length: 10 }, (_, c) => ({ name: 'c' + c, values: Array.from({ length: 10000 }, (_, r) => r + c / 10) }));
  ctx.state.project.tables.push(table);
  ctx.recordStep('add');
  for (let i = 0; i < 100; i++) {
    table.columns[i % 10].values[(i * 997) % 10000] = -i - 1;
    ctx.recordStep('typed');
  }
  // Cells held by all states together, each distinct array counted once.
  const seen = new Set();
  let cells = 0;
  const walk = (value) => {
    if (!value || typeof value !== 'object' || seen.has(value)) return;
    seen.add(value);
    if (Array.isArray(value)) { if (value.every((v) => typeof v !== 'object' || v === null)) cells += value.length; value.forEach(walk); return; }
    Object.values(value).forEach(walk);
  };
  ctx.projectHistory.states.forEach(walk);
  assert.ok(cells < 2 * 100000, 'history holds ' + cells + ' cells');
  for (let i = 0; i < 100; i++) ctx.undoStep();
  assert.equal(table.columns.length, 10);
  assert.equal(ctx.tableById(table.id).columns[3].values[2991], 2991.3);
});

test('keys typed into one column, compared along its path, make the same history as a walk over the whole project', () => {
  const runs = [page(), page()];
  // The two pages made their records with ids of their own.
  const withoutIds = (value) => JSON.parse(JSON.stringify(value, (k, v) => (/id$/i.test(k) ? undefined : v)));
  for (const { ctx } of runs) ctx.document = { activeElement: { isContentEditable: true, tagName: 'SPAN' }, getElementById: () => null };
  // [column, row, value, kept text]; null moves the focus to another cell.
  const keys = [
    [0, 0, 1], [0, 0, 12], [0, 0, null, '12x'], [0, 0, 12.5], null,
    [1, 2, 4], [1, 2, null], null,
    [2, 40, 3], null,
    [0, 1, 7], [0, 1, 'start'],
  ];
  const states = runs.map(({ ctx, project }, n) => {
    const start = project.tables[0].columns[0].values[1];
    for (const key of keys) {
      if (!key) { ctx.historyFocus.session++; continue; }
      const [c, r, value, text] = key;
      const column = project.tables[0].columns[c];
      ctx.ensureRow(column, r)[r] = value === 'start' ? start : value;
      ctx.setKeptText(column, r, text || null);
      ctx.noteProjectChange(n === 0 ? ['tables', 0, 'columns', c] : undefined);
    }
    const h = ctx.projectHistory;
    return { at: h.at, steps: h.steps.length, states: h.states.map((s) => withoutIds(ctx.historyRestore(undefined, undefined, s))) };
  });
  assert.equal(states[0].steps, 3);   // the last cell typed back to its start leaves no step
  assert.equal(JSON.stringify(states[0]), JSON.stringify(states[1]));
  // A path the snapshot does not have falls back to the whole walk.
  const { ctx, project } = runs[0];
  project.tables[0].columns[0].values[0] = 99;
  ctx.historyFocus.session++;
  ctx.noteProjectChange(['tables', 7, 'columns', 0]);
  ctx.undoStep();
  assert.equal(project.tables[0].columns[0].values[0], 12.5);
});

test('an imported table and a paste, recorded along their table, make the same history as a walk over the whole project', () => {
  const runs = [page(), page()];
  const withoutIds = (value) => JSON.parse(JSON.stringify(value, (k, v) => (/id$/i.test(k) ? undefined : v)));
  const csv = 'a,b\n1,2\n3,x\n';
  const states = [];
  for (const [n, { ctx, project }] of runs.entries()) {
    const made = ctx.tableFromDelimited(csv, 'f.csv');
    project.tables.push(made.table);
    const k = project.tables.length - 1;
    ctx.recordStep('导入', n === 0 ? { along: ['tables', k] } : undefined);
    ctx.state.activeTableId = made.table.id;
    ctx.pasteIntoTable('5\t6\n7\t8', 1, 1);
    // The second page's last state is a walk over the whole project.
    if (n === 1) ctx.resetHistory();
    const h = ctx.projectHistory;
    states.push(h.states.map((s) => withoutIds(ctx.historyRestore(undefined, undefined, s))));
  }
  const { ctx, project } = runs[0];
  assert.equal(ctx.projectHistory.steps.length, 2);
  assert.deepEqual(plain(ctx.projectHistory.steps.map((s) => s.label)), ['导入', '粘贴']);
  assert.equal(JSON.stringify(states[0][2]), JSON.stringify(states[1][0]));
  const tables = project.tables.length;
  ctx.undoStep();
  assert.deepEqual(plain(project.tables[tables - 1].columns.map((c) => c.values)), [[1, 3], [2, null]]);
  ctx.undoStep();
  assert.equal(project.tables.length, tables - 1);
  ctx.redoStep();
  ctx.redoStep();
  assert.deepEqual(plain(project.tables[tables - 1].columns.map((c) => c.values)), [[1, 3], [2, 5, 7], [null, 6, 8]]);
  // A path naming a record beyond the end of its list falls back to the whole walk.
  project.tables.push(ctx.tableFromDelimited('1\n2', 'g.csv').table);
  assert.equal(ctx.recordStep('导入', { along: ['tables', project.tables.length + 3] }), true);
  ctx.undoStep();
  assert.equal(project.tables.length, tables);
});
