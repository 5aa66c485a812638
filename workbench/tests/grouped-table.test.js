'use strict';
// Grouped tables (rows: levels of A; runs of replicate columns: levels of B)
// and their two-way ANOVA: the layout through every edit, paste, undo and a
// save and reopen, and the result page against R's numbers.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadEditingPage } = require('./load-stats');
const { plain } = require('./load-core');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const fixture = require('../../engine/tests/fixtures/stats_reference.json');

function page() {
  const loaded = loadEditingPage();
  const { ctx } = loaded;
  const table = ctx.createTable('column', 'T');
  ctx.installProject({ name: 'P', tables: [table], graphs: [], blots: [], schematics: [], results: [] });
  return Object.assign(loaded, { table: () => ctx.activeTable() });
}

// The layout as [name, count] pairs, the row titles and the column names.
function shape(ctx, table) {
  const layout = ctx.groupedLayout(table);
  return {
    groups: plain(layout.groups.map((g) => [g.name, g.count])),
    titles: plain(layout.rowTitles),
    names: plain(table.columns.map((c) => c.name)),
  };
}

// A grouped table holding a fixture's two-way cells: row a, group b, one
// replicate column per value.
function tableFromCells(ctx, table, cells, rowTitles) {
  const levelsA = 1 + Math.max(...cells.map((c) => c.a));
  const levelsB = 1 + Math.max(...cells.map((c) => c.b));
  const reps = Math.max(...cells.map((c) => c.values.length));
  table.type = 'grouped';
  table.columns = [];
  for (let b = 0; b < levelsB; b++) {
    for (let k = 0; k < reps; k++) {
      const values = [];
      for (let a = 0; a < levelsA; a++) {
        const cell = cells.find((c) => c.a === a && c.b === b);
        values.push(cell && k < cell.values.length ? cell.values[k] : null);
      }
      table.columns.push({ name: '', values });
    }
  }
  ctx.storeGroupedLayout(table, {
    rowTitles: rowTitles.slice(0, levelsA),
    groups: Array.from({ length: levelsB }, (_, b) => ({ name: 'B' + (b + 1), start: b * reps, count: reps })),
  });
}

const caseNamed = (name) => fixture.cases.find((c) => c.op === 'anova2' && c.name === name);

test('switching to grouped: an empty table gets two groups of three, a filled one a group per column, and the layout comes back', () => {
  const { ctx, table } = page();
  ctx.switchTableType(table(), 'grouped');
  assert.deepEqual(shape(ctx, table()), {
    groups: [['B1', 3], ['B2', 3]],
    titles: ['A1', 'A2', 'A3'],
    names: ['B1 · 1', 'B1 · 2', 'B1 · 3', 'B2 · 1', 'B2 · 2', 'B2 · 3'],
  });
  assert.equal(ctx.tableTypeLabel(table().type), '分组表（双因素）');

  ctx.pasteIntoTable('1\t2\t3\t4\t5\t6', 0, 0);
  ctx.switchTableType(table(), 'column');
  assert.equal(table().type, 'column');
  assert.equal(ctx.groupColumns(table()).length, 6);
  ctx.switchTableType(table(), 'grouped');
  assert.deepEqual(shape(ctx, table()).groups, [['B1', 3], ['B2', 3]]);
  assert.deepEqual(plain(table().columns.map((c) => c.values[0])), [1, 2, 3, 4, 5, 6]);

  const { ctx: ctx2, table: table2 } = page();
  ctx2.pasteIntoTable('1\t2\n3\t4', 0, 0);
  ctx2.switchTableType(table2(), 'xy');
  ctx2.switchTableType(table2(), 'grouped');
  // The row-number X column the switch to XY made goes again.
  assert.deepEqual(shape(ctx2, table2()).groups, [['A 组', 1], ['B 组', 1], ['C 组', 1]]);
  assert.ok(table2().columns.every((c) => !c.isX), 'no X column in a grouped table');
});

test('layout edits keep every value in its group: replicates, groups, columns and rows', () => {
  const { ctx, table } = page();
  ctx.switchTableType(table(), 'grouped');
  // Column c holds c + 10 in row 0, so a value shows where its column went.
  ctx.pasteIntoTable('10\t11\t12\t13\t14\t15', 0, 0);
  const firsts = () => plain(table().columns.map((c) => c.values[0]));
  const cases = [
    [() => ctx.setGroupReplicates(table(), 0, 4), [['B1', 4], ['B2', 3]], [10, 11, 12, null, 13, 14, 15]],
    [() => ctx.setGroupReplicates(table(), 0, 2), [['B1', 2], ['B2', 3]], [10, 11, 13, 14, 15]],
    [() => ctx.addCol(), [['B1', 2], ['B2', 3], ['B3', 3]], [10, 11, 13, 14, 15, null, null, null]],
    [() => ctx.deleteColumn(table(), 3), [['B1', 2], ['B2', 2], ['B3', 3]], [10, 11, 13, 15, null, null, null]],
    [() => ctx.deleteGroupedGroup(table(), 0), [['B2', 2], ['B3', 3]], [13, 15, null, null, null]],
    [() => ctx.setGroupReplicates(table(), 1, 0), [['B2', 2], ['B3', 1]], [13, 15, null]],
  ];
  for (const [edit, groups, values] of cases) {
    edit();
    assert.deepEqual(shape(ctx, table()).groups, groups, String(edit));
    assert.deepEqual(firsts(), values, String(edit));
  }
  ctx.deleteGroupedGroup(table(), 1);
  assert.equal(ctx.groupedLayout(table()).groups.length, 1);
  ctx.deleteGroupedGroup(table(), 0);
  assert.equal(ctx.groupedLayout(table()).groups.length, 1, 'the last group stays');

  // Rows move with their titles.
  ctx.setGroupedRowTitle(table(), 4, 'E');
  ctx.insertTableRows(table(), 1, 2);
  assert.deepEqual(shape(ctx, table()).titles, ['A1', '', '', 'A2', 'A3', '', 'E']);
  ctx.deleteTableRows(table(), 0, 2);
  assert.deepEqual(shape(ctx, table()).titles, ['A2', 'A3', '', 'E']);
  assert.equal(ctx.groupedRowTitle(table(), 2), '行 3');
});

test('a loaded layout that disagrees with its columns is read as far as the columns go', () => {
  const { ctx } = page();
  const cols = (n) => Array.from({ length: n }, (_, i) => ({ name: 'c' + i, values: [i] }));
  const cases = [
    [{ rowTitles: ['x'], groups: [{ name: 'g', replicates: 5 }] }, 3, [['g', 3]]],
    [{ groups: [{ name: 'g', replicates: 2 }] }, 4, [['g', 2], ['c2', 1], ['c3', 1]]],
    [{ groups: [{ name: 'g', replicates: -3 }, 'junk', { replicates: 1.7 }] }, 3, [['g', 1], ['', 1], ['c2', 1]]],
    [{ rowTitles: 'no', groups: {} }, 2, [['c0', 1], ['c1', 1]]],
    [undefined, 1, [['c0', 1]]],
  ];
  for (const [grouping, n, groups] of cases) {
    const table = { id: 't', type: 'grouped', columns: cols(n), grouping };
    assert.deepEqual(shape(ctx, table).groups, groups, JSON.stringify(grouping));
  }
});

test('pasting past the last column adds groups of one; a grouped table saves and reopens exactly', () => {
  const { ctx, table } = page();
  ctx.switchTableType(table(), 'grouped');
  ctx.setGroupedRowTitle(table(), 1, '高剂量');
  ctx.renameGroupedGroup(table(), 0, '对照');
  ctx.pasteIntoTable('1\t2\t3\t4\t5\t6\t7\t8\n9\t10\t11\t12\t13\t14\t15\t16', 0, 0);
  assert.deepEqual(shape(ctx, table()).groups, [['对照', 3], ['B2', 3], ['组 7', 1], ['组 8', 1]]);
  assert.deepEqual(plain(table().columns[7].values.slice(0, 2)), [8, 16]);

  const before = JSON.stringify(ctx.state.project);
  const text = ctx.documentText(ctx.projectPayload(), false);
  const reopened = ctx.parseProjectText(text);
  assert.equal(ctx.projectShapeProblem(reopened), null);
  ctx.applyProject(reopened);
  assert.equal(JSON.stringify(ctx.state.project), before);
  const saved = reopened.tables[0];
  assert.equal(saved.type, 'grouped');
  assert.deepEqual(plain(saved.grouping), {
    rowTitles: ['A1', '高剂量', 'A3'],
    groups: [{ name: '对照', replicates: 3 }, { name: 'B2', replicates: 3 }, { name: '组 7', replicates: 1 }, { name: '组 8', replicates: 1 }],
  });
  // A reader that knows only column tables finds every value in a group.
  assert.equal(ctx.groupColumns(saved).length, 8);
});

test('every layout edit is undone and redone through the project history', () => {
  const { ctx, table, toasts } = page();
  const start = JSON.stringify(ctx.state.project);
  const states = [];
  const edits = [
    () => ctx.switchTableType(table(), 'grouped'),
    () => ctx.pasteIntoTable('1\t2\t3\n4\t5\t6', 0, 0),
    () => { ctx.renameGroupedGroup(table(), 1, '处理'); ctx.scheduleSave(); },
    () => { ctx.setGroupedRowTitle(table(), 0, '野生型'); ctx.scheduleSave(); },
    () => ctx.setGroupReplicates(table(), 1, 5),
    () => ctx.addCol(),
    () => ctx.deleteColumn(table(), 0),
    () => ctx.deleteGroupedGroup(table(), 2),
    () => { ctx.insertTableRows(table(), 0, 1); ctx.recordStep('插入行'); },
  ];
  for (const edit of edits) {
    edit();
    states.push(JSON.stringify(ctx.state.project));
  }
  for (let i = edits.length - 1; i >= 0; i--) {
    assert.equal(JSON.stringify(ctx.state.project), states[i]);
    ctx.undoStep();
  }
  assert.equal(JSON.stringify(ctx.state.project), start);
  for (let i = 0; i < edits.length; i++) {
    ctx.redoStep();
    assert.equal(JSON.stringify(ctx.state.project), states[i]);
  }
  assert.ok(toasts.includes('已撤销：更改重复数') && toasts.includes('已重做：删除组'), toasts.join(' | '));
});

test('two-way ANOVA of a grouped table gives R\'s table, balanced and unbalanced', () => {
  for (const name of ['balanced 2 x 3', 'unbalanced 3 x 2 with empty cells', 'a cell of one value']) {
    const c = caseNamed(name);
    const { ctx, table } = page();
    tableFromCells(ctx, table(), c.args[0], ['野生型', '敲除', '过表达']);
    const design = ctx.groupedDesign(table());
    const got = ctx.QuarnStats.anova2(design.cells);
    for (let i = 0; i < 4; i++) {
      const want = c.expect.rows[i];
      assert.equal(got.rows[i].source, want.source);
      for (const key of ['ss', 'df', 'ms', 'F', 'p']) {
        if (want[key] === 'NaN') assert.ok(Number.isNaN(got.rows[i][key]));
        else assert.ok(Math.abs(got.rows[i][key] - want[key]) <= 1e-9 * Math.max(1, Math.abs(want[key])), `${name} ${want.source} ${key}`);
      }
    }
    const result = ctx.runAnalysis('anova2', {});
    assert.ok(result, name);
    const anovaTable = result.sections.find((s) => s.title === '方差分析表（Type III）');
    const f4 = (v) => ctx.QuarnStats.fmt(v, 4);
    assert.deepEqual(plain(anovaTable.rows.map((r) => r.slice(0, 5))), c.expect.rows.map((r, i) =>
      [['A（行）', 'B（列组）', 'A × B 交互', '残差'][i], f4(r.ss), String(r.df), f4(r.ms), i < 3 ? f4(r.F) : '']));
    assert.equal(anovaTable.rows[0][5].t, ctx.QuarnStats.formatP(c.expect.rows[0].p));
    const pairs = result.sections.find((s) => s.title.startsWith('列组比较')).rows;
    assert.equal(pairs.length, c.expect.pairs.length);
    assert.equal(pairs[0][0], '野生型');
    c.expect.pairs.forEach((want, i) => {
      for (const key of ['diff', 'p', 'ciLow', 'ciHigh']) {
        assert.ok(Math.abs(got.pairs[i][key] - want[key]) <= 1e-9 * Math.max(1, Math.abs(want[key])), `${name} pair ${i} ${key}`);
      }
    });
    assert.equal(pairs[0][2], ctx.QuarnStats.fmt(got.pairs[0].diff, 3));
    assert.match(result.note, /^<b>结论：<\/b>A（行）：F\(/);
    // The text copy and the CSV carry the two-way table like any other section.
    assert.ok(ctx.resultToText(result).includes('【方差分析表（Type III）】\n来源\t平方和 SS\tdf\t均方 MS\tF\tP 值\nA（行）\t' + f4(c.expect.rows[0].ss)), name);
    assert.ok(ctx.resultCsvText(anovaTable).includes('来源,平方和 SS,df,均方 MS,F,P 值\n"A（行）","' + f4(c.expect.rows[0].ss) + '"'), name);
  }
});

test('an empty cell is refused with the engine\'s reason and the cell named; the result follows later edits', () => {
  const c = caseNamed('unbalanced with an empty cell');
  const { ctx, table, toasts } = page();
  tableFromCells(ctx, table(), c.args[0], ['x', 'y', 'z']);
  assert.equal(ctx.runAnalysis('anova2', {}), undefined);
  assert.deepEqual(toasts, ['双因素 ANOVA：' + c.expect.error + '（空单元格：y × B2）']);
  assert.equal(ctx.state.project.results.length, 0);

  // Fill the cell: the analysis runs, then follows a typed change.
  ctx.pasteIntoTable('20\t21', 1, table().columns.length / 2);
  const result = ctx.runAnalysis('anova2', {});
  assert.ok(result);
  const before = JSON.stringify(result.sections[1]);
  table().columns[0].values[0] = 40;
  assert.equal(ctx.refreshResults(table().id), 1);
  assert.notEqual(JSON.stringify(result.sections[1]), before);

  // A column table is not a two-way design.
  const other = page();
  other.ctx.openAnalysis('anova2');
  assert.match(other.toasts[0], /^双因素 ANOVA 需要分组表/);
});

test('an English two-way result reads in English and keeps the user\'s level names', () => {
  const c = caseNamed('balanced 2 x 3');
  const { ctx, table } = page();
  // The interface's dictionary and patterns, as the page has them.
  const dir = path.join(__dirname, '..', 'i18n');
  for (const file of ['dictionary.js', 'patterns.js', 'page-text.js']) {
    vm.runInContext(fs.readFileSync(path.join(dir, file), 'utf8'), ctx);
  }
  tableFromCells(ctx, table(), c.args[0], ['野生型', '敲除']);
  ctx.renameGroupedGroup(table(), 0, '对照');
  const zh = ctx.buildAnova2(table());
  const en = ctx.writeResultIn(ctx.buildAnova2(table()), 'en', table());
  assert.equal(en.kindLabel, 'Two-way ANOVA');
  assert.deepEqual(plain(en.sections.map((s) => s.title)),
    ['Cell statistics', 'ANOVA table (Type III)', 'Column groups compared within each row level (Šidák corrected)']);
  assert.deepEqual(plain(en.sections[1].rows.map((r) => r[0])), ['A (rows)', 'B (column groups)', 'A × B interaction', 'Residual']);
  assert.equal(en.sections[0].rows[0][0], '野生型');
  assert.equal(en.sections[0].rows[0][1], '对照');
  assert.match(en.note, /^<b>Conclusion: ?<\/b>A \(rows\): F\(1, 18\) = .*; interaction: F\(2, 18\) = .*\. \d+ column group pairs? differs? significantly \(Šidák corrected\)\.$/);
  assert.ok(!/[\u4e00-\u9fff]/.test(en.note), en.note);
  assert.notEqual(zh.note, en.note);
});
