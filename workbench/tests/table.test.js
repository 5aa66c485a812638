'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

test('newColumnValues makes n empty cells', () => {
  const { newColumnValues } = loadCore();
  assert.deepStrictEqual(plain(newColumnValues(0)), []);
  assert.deepStrictEqual(plain(newColumnValues(3)), [null, null, null]);
});

test('createTable makes a three-group column table of eight empty rows', () => {
  const ctx = loadCore();
  ctx.Date.now = () => 1700000000000;
  const t = ctx.createTable('column');
  assert.deepStrictEqual(Object.keys(t), ['id', 'name', 'type', 'yLabel', 'xLabel', 'columns']);
  assert.strictEqual(t.id, 'tloyw3v281');
  assert.strictEqual(t.name, '新数据表');
  assert.strictEqual(t.type, 'column');
  assert.strictEqual(t.yLabel, 'Y');
  assert.strictEqual(t.xLabel, 'X');
  assert.deepStrictEqual(plain(t.columns), ['A 组', 'B 组', 'C 组'].map((name) => ({
    name, values: [null, null, null, null, null, null, null, null],
  })));
  t.columns[0].values[0] = 1;
  assert.strictEqual(t.columns[1].values[0], null, 'columns share no value list');
});

test('createTable takes the given name and type', () => {
  const { createTable } = loadCore();
  const cases = [
    [['column', 'Plate 1'], 'Plate 1', 'column'],
    [['column', ''], '新数据表', 'column'],
    [['xy'], '新数据表', 'xy'],
    [[], '新数据表', 'column'],
    [['pie'], '新数据表', 'column'],
  ];
  for (const [args, name, type] of cases) {
    const t = createTable(...args);
    assert.deepStrictEqual([t.name, t.type], [name, type], JSON.stringify(args));
  }
  assert.notStrictEqual(createTable('column').id, createTable('column').id);
});
