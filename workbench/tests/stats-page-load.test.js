'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const vm = require('node:vm');
const { statsPageFiles, statsPageSource } = require('./load-stats');

test('the statistics page scripts load without touching the page and define the analysis operations', () => {
  const untouchable = new Proxy({}, { get() { throw new Error('page used while the script loads'); } });
  const context = vm.createContext({ document: untouchable, window: untouchable, QuarnStats: untouchable });
  new vm.Script(statsPageSource(), { filename: 'stats.js' }).runInContext(context);
  for (const name of ['openAnalysis', 'runAnalysis', 'buildDesc', 'buildTTest', 'buildAnova', 'buildCorr', 'buildLinear',
    'buildFourPL', 'resultBase', 'getCol', 'rebuildByKind', 'refreshResults', 'renderResultView', 'resultPaperInner',
    'inspectorResult']) {
    assert.strictEqual(typeof context[name], 'function', name);
  }
});

test('every statistics page file is an ES2020 classic script', (t) => {
  let acorn;
  try {
    acorn = require('/usr/share/nodejs/acorn');
  } catch (e) {
    t.skip('acorn (Debian node-acorn) is not installed');
    return;
  }
  for (const file of statsPageFiles()) {
    assert.doesNotThrow(() => acorn.parse(fs.readFileSync(file, 'utf8'), { ecmaVersion: 2020, sourceType: 'script' }), file);
  }
});
