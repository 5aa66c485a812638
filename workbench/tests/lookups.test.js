'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore } = require('./load-core');

const kinds = [
  // [list, byId, active, active id field]
  ['tables', 'tableById', 'activeTable', 'activeTableId'],
  ['graphs', 'graphById', 'activeGraph', 'activeGraphId'],
  ['results', 'resultById', 'activeResult', 'activeResultId'],
  ['blots', 'blotById', 'activeBlot', 'activeBlotId'],
  ['schematics', 'schematicById', 'activeSchematic', 'activeSchematicId'],
];

function sampleProject() {
  const p = { name: 'p' };
  for (const [list] of kinds) {
    p[list] = [{ id: list + '1', name: 'first' }, { id: list + '2', name: 'second' }, { id: list + '2', name: 'duplicate' }];
  }
  return p;
}

test('lookups find the first record with the id, else nothing', () => {
  const ctx = loadCore();
  ctx.state.project = sampleProject();
  for (const [list, byId] of kinds) {
    assert.strictEqual(ctx[byId](list + '1').name, 'first', byId);
    assert.strictEqual(ctx[byId](list + '2').name, 'second', byId);
    assert.strictEqual(ctx[byId]('missing'), null, byId);
    assert.strictEqual(ctx[byId](null), null, byId);
  }
});

test('lookups give nothing without a project or without the list', () => {
  const ctx = loadCore();
  for (const [, byId, active] of kinds) {
    assert.strictEqual(ctx[byId]('x'), null, byId);
    assert.strictEqual(ctx[active](), null, active);
  }
  ctx.state.project = { name: 'old file', tables: [{ id: 't1', name: 'T' }, { name: 'no id' }] };
  assert.strictEqual(ctx.blotById('t1'), null);
  assert.strictEqual(ctx.schematicById('t1'), null);
  assert.strictEqual(ctx.graphById('t1'), null);
  assert.strictEqual(ctx.tableById(undefined), null, 'a record without id is not found by an absent id');
  ctx.state.project.blots = 'not a list';
  assert.strictEqual(ctx.blotById('t1'), null);
});

test('active lookups follow the active ids of the state', () => {
  const ctx = loadCore();
  ctx.state.project = sampleProject();
  for (const [list, , active, field] of kinds) {
    assert.strictEqual(ctx[active](), null, active + ' with no active id');
    ctx.state[field] = list + '2';
    assert.strictEqual(ctx[active]().name, 'second', active);
    ctx.state[field] = 'gone';
    assert.strictEqual(ctx[active](), null, active + ' with a stale id');
  }
});
