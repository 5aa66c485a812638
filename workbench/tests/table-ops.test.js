'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

const nulls = (n) => Array(n).fill(null);
const names = (table) => plain(table.columns.map((c) => c.name));

function withTable(table, more = {}) {
  const page = loadPage();
  page.ctx.state.project = { name: 'P', tables: [table], graphs: [], blots: [], schematics: [], results: [], ...more };
  page.ctx.state.activeTableId = table.id;
  return page;
}

test('+ 行 gives every column one entry past the rows shown', () => {
  const cases = [
    [[5, 5, 5], 9], // a demonstration table: eight rows shown, nine after
    [[3, 12, 0], 13],
    [[8], 9],
  ];
  for (const [lengths, expected] of cases) {
    const table = { id: 't', type: 'column', columns: lengths.map((n, i) => ({ name: 'c' + i, values: Array(n).fill(1) })) };
    const { ctx, named } = withTable(table);
    ctx.addRow();
    assert.deepStrictEqual(table.columns.map((c) => c.values.length), lengths.map(() => expected), String(lengths));
    assert.deepStrictEqual(table.columns[0].values.slice(lengths[0]), nulls(expected - lengths[0]));
    assert.strictEqual(ctx.tableRowCount(table), expected);
    assert.strictEqual(named('renderGrid').length, 1);
  }
});

test('+ 列 names the new column after the groups or series, not counting X', () => {
  const cases = [
    ['column', [{ name: 'a' }, { name: 'b' }, { name: 'c' }], '组 4'],
    ['xy', [{ name: 'X', isX: true }, { name: 'Y1' }], 'Y2'],
    ['column', [{ name: 'old X', isX: true }, { name: 'b' }], '组 2'],
  ];
  for (const [type, columns, name] of cases) {
    const table = { id: 't', type, columns: columns.map((c) => ({ ...c, values: nulls(10) })) };
    const { ctx, named } = withTable(table);
    ctx.addCol();
    assert.deepStrictEqual(plain(table.columns.at(-1)), { name, values: nulls(10) }, type);
    assert.strictEqual(named('renderInspector').length, 1);
  }
});

test('清空 leaves eight empty cells in every column and keeps names, type and captions', () => {
  const table = { id: 't', name: 'T', type: 'xy', yLabel: 'y', xLabel: 'x',
    columns: [{ name: 'X', isX: true, values: Array(20).fill(3) }, { name: 'S', values: [1] }] };
  const { ctx, toasts } = withTable(table);
  ctx.clearTable();
  assert.deepStrictEqual(plain(table), { id: 't', name: 'T', type: 'xy', yLabel: 'y', xLabel: 'x',
    columns: [{ name: 'X', isX: true, values: nulls(8) }, { name: 'S', values: nulls(8) }] });
  assert.deepStrictEqual(toasts(), ['已清空']);
});

test('switching the type: a new X column of row numbers, gone again unchanged; a changed X comes back as X', () => {
  const table = { id: 't', type: 'column', xLabel: '', columns: ['a', 'b', 'c', 'd', 'e'].map((name) => ({ name, values: [1, 2] })) };
  const { ctx, toasts, named } = withTable(table);
  ctx.switchTableType(table, 'xy');
  assert.strictEqual(table.type, 'xy');
  assert.strictEqual(table.xLabel, 'X');
  assert.deepStrictEqual(plain(table.columns[0]), { name: 'X', isX: true, madeX: true, values: [1, 2, 3, 4, 5, 6, 7, 8] });
  assert.deepStrictEqual(names(table), ['X', 'a', 'b', 'c', 'd', 'e']);
  ctx.switchTableType(table, 'xy');
  assert.strictEqual(table.columns.length, 6, 'the same type again does nothing');
  // Back to columns: the untouched row numbers leave no fake group.
  ctx.switchTableType(table, 'column');
  assert.strictEqual(table.type, 'column');
  assert.deepStrictEqual(names(table), ['a', 'b', 'c', 'd', 'e']);
  table.xLabel = 'dose';
  ctx.switchTableType(table, 'xy');
  assert.deepStrictEqual(names(table), ['X', 'a', 'b', 'c', 'd', 'e']);
  assert.strictEqual(table.xLabel, 'dose');
  // A real X column (typed values) stays as a group and comes back as X.
  table.columns[0].values[0] = 0.1;
  ctx.switchTableType(table, 'column');
  assert.deepStrictEqual(names(table), ['X', 'a', 'b', 'c', 'd', 'e']);
  assert.ok(table.columns.every((c) => !('isX' in c)));
  assert.strictEqual(table.columns[0].wasX, true);
  ctx.switchTableType(table, 'xy');
  assert.deepStrictEqual(names(table), ['X', 'a', 'b', 'c', 'd', 'e']);
  assert.deepStrictEqual(plain(table.columns.map((c) => !!c.isX)), [true, false, false, false, false, false]);
  assert.ok(table.columns.every((c) => !('wasX' in c)));
  assert.deepStrictEqual(toasts(), ['表类型已切换为 XY 表', '表类型已切换为 Column 分组表', '表类型已切换为 XY 表',
    '表类型已切换为 Column 分组表', '表类型已切换为 XY 表']);
  assert.strictEqual(named('renderGraphView').length, 5);
});

test('设为 X 列 moves the X mark; without a mark the first column is X, never a group', () => {
  const table = { id: 't', type: 'xy', columns: [{ name: 'dose', values: [1, 10] }, { name: 'y', values: [5, 6] }, { name: 'conc', values: [3, 4] }] };
  const { ctx } = withTable(table);
  ctx.resetHistory();
  assert.strictEqual(ctx.xColumnIndex(table), 0);
  assert.deepStrictEqual(plain(ctx.groupColumns(table).map((c) => c.name)), ['y', 'conc']);
  ctx.setXColumn(table, 2);
  assert.deepStrictEqual(plain(table.columns.map((c) => !!c.isX)), [false, false, true]);
  assert.deepStrictEqual(plain(ctx.groupColumns(table).map((c) => c.name)), ['dose', 'y']);
  assert.strictEqual(ctx.xColumnIndex({ type: 'column', columns: table.columns }), -1);
  ctx.undoStep();
  assert.deepStrictEqual(plain(ctx.state.project.tables[0].columns.map((c) => !!c.isX)), [false, false, false]);
});


test('deleting a column: never the last one; the X column leaves no X mark behind', () => {
  const table = { id: 't', type: 'xy', columns: [{ name: 'X', isX: true, values: [1] }, { name: 'Y', values: [2] }] };
  const { ctx, toasts, named } = withTable(table);
  ctx.deleteColumn(table, 5);
  ctx.deleteColumn(table, 0);
  assert.deepStrictEqual(plain(table.columns), [{ name: 'Y', values: [2] }]);
  ctx.deleteColumn(table, 0);
  assert.strictEqual(table.columns.length, 1);
  assert.deepStrictEqual(toasts(), ['已删除该列']);
  assert.deepStrictEqual([named('renderGrid').length, named('renderInspector').length, named('renderNav').length], [1, 1, 1]);
});

test('a new table is the next numbered column table, active and shown', () => {
  const { ctx, toasts, named } = withTable({ id: 't0', columns: [] });
  ctx.state.view = 'graph';
  ctx.addTable();
  const added = ctx.state.project.tables[1];
  assert.strictEqual(added.name, '数据表 2');
  assert.strictEqual(added.type, 'column');
  assert.deepStrictEqual(names(added), ['A 组', 'B 组', 'C 组']);
  assert.strictEqual(ctx.state.activeTableId, added.id);
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(named('renderAll').length, 1);
  assert.deepStrictEqual(toasts(), ['已新建数据表，可直接粘贴数据']);
});

test('deleting a table asks, then takes its graphs and results with it', () => {
  const cases = [
    { label: 'active graph drawn from it', activeGraph: 'g1', expectGraph: 'g2' },
    { label: 'active graph from another table stays', activeGraph: 'g2', expectGraph: 'g2' },
  ];
  for (const c of cases) {
    const t1 = { id: 't1', name: '<细胞>', columns: [] };
    const t2 = { id: 't2', name: 'other', columns: [] };
    const { ctx, named, toasts } = withTable(t1, {
      tables: [t1, t2],
      graphs: [{ id: 'g1', tableId: 't1' }, { id: 'g2', tableId: 't2' }, { id: 'g3', tableId: 't1' }],
      results: [{ id: 'r1', tableId: 't1' }, { id: 'r2', tableId: 't2' }],
    });
    Object.assign(ctx.state, { activeGraphId: c.activeGraph, activeResultId: 'r1' });
    ctx.deleteTable();
    const [[html, okText]] = named('openModal');
    assert.strictEqual(okText, '删除');
    assert.match(html, /删除数据表/);
    assert.ok(html.includes('确定删除「&lt;细胞&gt;」？引用它的图表和分析结果也会一并删除，此操作不可撤销。'), html);
    const p = ctx.state.project;
    assert.deepStrictEqual(p.tables.map((t) => t.id), ['t2'], c.label);
    assert.deepStrictEqual(p.graphs.map((g) => g.id), ['g2'], c.label);
    assert.deepStrictEqual(p.results.map((r) => r.id), ['r2'], c.label);
    assert.deepStrictEqual([ctx.state.activeTableId, ctx.state.activeGraphId, ctx.state.activeResultId], ['t2', c.expectGraph, 'r2'], c.label);
    assert.strictEqual(ctx.state.view, 'data');
    assert.strictEqual(named('renderAll').length, 1);
    assert.deepStrictEqual(toasts(), ['已删除数据表']);
  }
});

test('deleting the last table leaves no active table, graph or result', () => {
  const t1 = { id: 't1', name: 'only', columns: [] };
  const { ctx } = withTable(t1, { graphs: [{ id: 'g1', tableId: 't1' }], results: [{ id: 'r1', tableId: 't1' }] });
  ctx.state.activeGraphId = 'g1';
  ctx.deleteTable();
  assert.deepStrictEqual([ctx.state.activeTableId, ctx.state.activeGraphId, ctx.state.activeResultId], [null, null, null]);
});

test('a cancelled deletion changes nothing', () => {
  const t1 = { id: 't1', name: 'only', columns: [] };
  const page = loadPage({ keep: ['openModal'] });
  page.ctx.state.project = { tables: [t1], graphs: [], results: [] };
  page.ctx.state.activeTableId = 't1';
  page.ctx.deleteTable();
  assert.strictEqual(page.ctx.state.project.tables.length, 1);
  assert.deepStrictEqual(page.toasts(), []);
});

test('a column carrying its own "__proto__" member stays an ordinary column through type switches', () => {
  const cases = [
    ['{"name":"a","values":[1],"__proto__":{"isX":true}}', 'an inherited X mark'],
    ['{"name":"a","values":[1],"__proto__":{"isX":true,"name":"X"},"isX":false}', 'an inherited mark beside an own one'],
    ['{"name":"a","values":[1],"__proto__":[1,2]}', 'a list'],
    ['{"name":"a","values":[1],"__proto__":null}', 'null'],
  ];
  for (const [columnText, label] of cases) {
    const table = JSON.parse('{"id":"t","type":"column","columns":[' + columnText + ']}');
    const { ctx } = withTable(table);
    ctx.switchTableType(table, 'xy');
    ctx.switchTableType(table, 'column');
    const copied = table.columns[0];
    assert.strictEqual(table.columns.length, 1, 'the untouched row numbers went again');
    assert.strictEqual(Object.getPrototypeOf(copied), Object.getPrototypeOf(ctx.copyOwnFields({}, '')), label);
    assert.ok(!copied.isX, label);
    assert.strictEqual(copied.name, 'a', label);
    // The member is kept as the document had it, and written back.
    const written = JSON.parse(ctx.documentText(table.columns[0], true));
    assert.deepStrictEqual(Object.keys(written).filter((k) => k !== 'isX'), Object.keys(JSON.parse(columnText)).filter((k) => k !== 'isX'), label);
  }
});

test('switching to a type name the record kinds do not offer does nothing', () => {
  const table = { id: 't', type: 'column', columns: [{ name: 'a', values: [1] }] };
  const { ctx, toasts } = withTable(table);
  for (const type of ['constructor', 'toString', '__proto__', 'hasOwnProperty']) ctx.switchTableType(table, type);
  assert.strictEqual(table.type, 'column');
  assert.deepStrictEqual(toasts(), []);
});
