'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore } = require('./load-core');

function coreAt(ms) {
  const ctx = loadCore();
  ctx.Date.now = () => ms;
  return ctx;
}

test('uid joins prefix, base-36 time and base-36 page counter', () => {
  const { uid } = coreAt(1700000000000);
  assert.strictEqual(uid('t'), 'tloyw3v281');
  assert.strictEqual(uid('row'), 'rowloyw3v282');
});

test('uid within one millisecond differs only in the counter', () => {
  const { uid } = coreAt(1700000000000);
  const a = uid('t');
  const b = uid('t');
  assert.notStrictEqual(a, b);
  assert.strictEqual(a.slice(0, -1), b.slice(0, -1));
  assert.deepStrictEqual([a.slice(-1), b.slice(-1)], ['1', '2']);
});

test('uid writes the counter in base 36 and starts it at each page load', () => {
  const ctx = coreAt(1700000000000);
  let last;
  for (let i = 0; i < 36; i++) last = ctx.uid('g');
  assert.strictEqual(last, 'gloyw3v2810');
  assert.strictEqual(coreAt(1700000000000).uid('g'), 'gloyw3v281');
  assert.strictEqual(coreAt(1700000000001).uid('g'), 'gloyw3v291');
});

test('esc makes text safe for HTML and double-quoted attributes', () => {
  const { esc } = loadCore();
  const cases = [
    [null, ''],
    [undefined, ''],
    ['', ''],
    [0, '0'],
    [false, 'false'],
    [1.5, '1.5'],
    ['<', '&lt;'],
    ['>', '&gt;'],
    ['&', '&amp;'],
    ['"', '&quot;'],
    ["it's", "it's"],
    ['&lt;', '&amp;lt;'],
    ['<b title="a&b">x</b>', '&lt;b title=&quot;a&amp;b&quot;&gt;x&lt;/b&gt;'],
    ['转染效率（%）', '转染效率（%）'],
    [{ toString: () => '<x>' }, '&lt;x&gt;'],
  ];
  for (const [input, expected] of cases) assert.strictEqual(esc(input), expected, String(input));
});

test('clone copies deeply as JSON would', () => {
  const { clone } = loadCore();
  const original = { a: 1, gone: undefined, n: NaN, list: [1, Infinity, undefined, { deep: -Infinity }], nested: { s: 'x' } };
  const copy = clone(original);
  assert.deepStrictEqual(Object.keys(copy), ['a', 'n', 'list', 'nested']);
  assert.strictEqual(copy.n, null);
  assert.strictEqual(copy.list[1], null);
  assert.strictEqual(copy.list[2], null);
  assert.strictEqual(copy.list[3].deep, null);
  assert.notStrictEqual(copy.nested, original.nested);
  copy.nested.s = 'changed';
  copy.list.push(9);
  assert.strictEqual(original.nested.s, 'x');
  assert.strictEqual(original.list.length, 4);
  assert.strictEqual(clone(undefined), undefined);
  assert.strictEqual(clone(null), null);
});
