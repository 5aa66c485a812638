'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore } = require('./load-core');

test('installing a project activates the first record of each kind and shows the data view', () => {
  let renders = 0;
  const ctx = loadCore();
  // the page's renderAll draws into the document; count the calls instead
  ctx.renderAll = () => { renders += 1; };
  Object.assign(ctx.state, {
    view: 'schematic', schemSel: 'item9', activeTableId: 'old', activeGraphId: 'old',
    filePath: '/keep/me.quarn', cloudId: 'c1',
  });
  const project = {
    name: 'P',
    tables: [{ id: 't1' }, { id: 't2' }],
    graphs: [{ id: 'g1' }],
    blots: [],
    schematics: [{ id: 's1' }],
    results: [{ id: 'r1' }, { id: 'r2' }],
  };
  ctx.installProject(project);
  assert.strictEqual(ctx.state.project, project);
  assert.deepStrictEqual(
    [ctx.state.activeTableId, ctx.state.activeGraphId, ctx.state.activeResultId, ctx.state.activeBlotId, ctx.state.activeSchematicId],
    ['t1', 'g1', 'r1', null, 's1'],
  );
  assert.strictEqual(ctx.state.schemSel, null);
  assert.strictEqual(ctx.state.view, 'data');
  assert.strictEqual(renders, 1);
  // the file ties are the caller's business
  assert.strictEqual(ctx.state.filePath, '/keep/me.quarn');
  assert.strictEqual(ctx.state.cloudId, 'c1');
});

test('installing a project with missing lists leaves those active ids empty', () => {
  const ctx = loadCore();
  ctx.renderAll = () => {};
  ctx.state.activeBlotId = 'old';
  assert.doesNotThrow(() => ctx.installProject({ name: 'bare', tables: [{ id: 't1' }] }));
  assert.strictEqual(ctx.state.activeTableId, 't1');
  assert.strictEqual(ctx.state.activeBlotId, null);
  assert.strictEqual(ctx.state.activeGraphId, null);
});
