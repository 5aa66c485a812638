'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

const projectKeys = ['name', 'tables', 'graphs', 'blots', 'schematics', 'results'];

test('the new blank project holds one empty table and a graph of it', () => {
  const ctx = loadCore();
  ctx.Date.now = () => 1700000000000;
  const p = ctx.blankProjectData();
  assert.deepStrictEqual(Object.keys(p), projectKeys);
  assert.strictEqual(p.name, '未命名项目');
  assert.deepStrictEqual(plain([p.blots, p.schematics, p.results]), [[], [], []]);

  assert.strictEqual(p.tables.length, 1);
  const table = p.tables[0];
  assert.strictEqual(table.id, 'tloyw3v281');
  assert.deepStrictEqual([table.name, table.type, table.yLabel, table.xLabel], ['新数据表', 'column', 'Y', 'X']);
  assert.deepStrictEqual(plain(table.columns.map((c) => c.name)), ['A 组', 'B 组', 'C 组']);

  assert.strictEqual(p.graphs.length, 1);
  assert.deepStrictEqual(plain(p.graphs[0]), {
    id: 'gloyw3v282', name: '图表 1', tableId: table.id,
    type: 'columnScatter', theme: 'journal', title: '', xTitle: '组别', yTitle: 'Y',
    errorBars: 'sem', showError: true, showPoints: true, jitter: 0.34, showLegend: false, showGrid: false,
  });
  assert.deepStrictEqual(Object.keys(p.graphs[0]), [
    'id', 'name', 'tableId', 'type', 'theme', 'title', 'xTitle', 'yTitle',
    'errorBars', 'showError', 'showPoints', 'jitter', 'showLegend', 'showGrid',
  ]);
});

test('each blank project is a new one', () => {
  const ctx = loadCore();
  const a = ctx.blankProjectData();
  const b = ctx.blankProjectData();
  assert.notStrictEqual(a.tables[0].id, b.tables[0].id);
  assert.strictEqual(b.graphs[0].tableId, b.tables[0].id);
});

test('the empty project has five empty lists and the blank mark', () => {
  const ctx = loadCore();
  const p = ctx.emptyProject();
  assert.deepStrictEqual(Object.keys(p), projectKeys.concat('blank'));
  assert.deepStrictEqual(plain(p), {
    name: '未命名项目', tables: [], graphs: [], blots: [], schematics: [], results: [], blank: true,
  });
  p.tables.push({ id: 't' });
  assert.strictEqual(ctx.emptyProject().tables.length, 0);
});
