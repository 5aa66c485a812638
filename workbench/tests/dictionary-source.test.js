'use strict';
// The dictionary's source: a Chinese text written twice would silently give the
// later English to every place that shows it (and to the desktop's menu, which
// is built from the same file), so each key appears once per table.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const source = fs.readFileSync(path.join(__dirname, '..', 'i18n', 'dictionary.js'), 'utf8');

// The quoted keys of one `var NAME = { ... };` table, in source order.
function tableKeys(name) {
  const start = source.indexOf(`var ${name} = {`);
  assert.ok(start >= 0, `${name} is defined`);
  const body = source.slice(start, source.indexOf('\n};', start));
  return [...body.matchAll(/^\s*'((?:[^'\\]|\\.)*)'\s*:/gm)].map((m) => m[1]);
}

function repeated(keys) {
  const seen = new Set();
  return keys.filter((key) => (seen.has(key) ? true : (seen.add(key), false)));
}

test('no Chinese text is written twice in a dictionary table', () => {
  const cases = [
    { table: 'I18N_DICTIONARY', atLeast: 400 },
    { table: 'I18N_NATIVE_MENU', atLeast: 1 },
  ];
  for (const c of cases) {
    const keys = tableKeys(c.table);
    assert.ok(keys.length >= c.atLeast, `${c.table}: ${keys.length} rows read`);
    assert.deepStrictEqual(repeated(keys), [], c.table);
  }
});

test('the check finds a repeated key', () => {
  assert.deepStrictEqual(repeated(['复制', '全选', '复制']), ['复制']);
  assert.deepStrictEqual(repeated(['复制', '全选']), []);
});
