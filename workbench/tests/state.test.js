'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

test('the workbench state starts with every field in order', () => {
  const { state } = loadCore();
  assert.deepStrictEqual(Object.keys(state), [
    'project', 'view', 'activeTableId', 'activeGraphId', 'activeResultId', 'activeBlotId',
    'activeSchematicId', 'schemSel', 'schemZoom', 'schemConnect', 'chart', 'saveTimer',
    'filePath', 'cloudId', 'authKey', 'projCount',
  ]);
  assert.deepStrictEqual(plain(state), {
    project: null, view: 'data', activeTableId: null, activeGraphId: null, activeResultId: null,
    activeBlotId: null, activeSchematicId: null, schemSel: null, schemZoom: 1, schemConnect: null,
    chart: null, saveTimer: null, filePath: null, cloudId: null, authKey: null, projCount: 0,
  });
});
