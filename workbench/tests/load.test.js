'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const vm = require('node:vm');
const { coreFiles, coreSource } = require('./load-core');

const GLOBALS = {
  function: [
    'uid', 'esc', 'clone', 'num', 'newColumnValues', 'createTable',
    'tableById', 'graphById', 'resultById', 'blotById', 'schematicById',
    'activeTable', 'activeGraph', 'activeResult', 'activeBlot', 'activeSchematic',
    'demoProject', 'demoBlot', 'demoSchematic', 'demoResult',
    'blankProjectData', 'emptyProject', 'installProject',
  ],
  object: ['state'],
};

// Any touch of the page at load time throws.
function untouchable(name) {
  return new Proxy({}, {
    get() { throw new Error(name + ' used while the script loads'); },
    set() { throw new Error(name + ' used while the script loads'); },
  });
}

test('the joined core script compiles and loads without touching the page', () => {
  const script = new vm.Script(coreSource(), { filename: 'app.js' });
  const components = {
    QuarnStats: {}, QuarnChart: {}, QuarnBlot: {}, QuarnSchematic: {}, VantriChat: {}, QuarnI18n: {},
  };
  const context = vm.createContext({
    ...components,
    document: untouchable('document'),
    window: untouchable('window'),
    localStorage: untouchable('localStorage'),
  });
  script.runInContext(context);
  for (const [type, names] of Object.entries(GLOBALS)) {
    for (const name of names) assert.strictEqual(typeof context[name], type, name);
  }
  for (const [name, value] of Object.entries(components)) {
    assert.strictEqual(context[name], value, name + ' left as the component set it');
  }
});

test('every core file is an ES2020 classic script', (t) => {
  let acorn;
  try {
    acorn = require('/usr/share/nodejs/acorn');
  } catch (e) {
    t.skip('acorn (Debian node-acorn) is not installed');
    return;
  }
  for (const file of coreFiles()) {
    assert.doesNotThrow(
      () => acorn.parse(fs.readFileSync(file, 'utf8'), { ecmaVersion: 2020, sourceType: 'script' }),
      file);
  }
});
