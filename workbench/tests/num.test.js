'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore } = require('./load-core');

const { num } = loadCore();

// [input, expected]
const cases = [
  // numbers pass through only when finite
  [0, 0],
  [-4.5, -4.5],
  [NaN, null],
  [Infinity, null],
  [-Infinity, null],
  [null, null],
  [undefined, null],
  // decimal texts
  ['1,234.5', 1234.5],
  ['1,5', 1.5],
  ['1,234', 1234],
  ['12,345.6', 12345.6],
  ['1,2,3', null],
  ['12,34', 12.34],
  ['1.234,5', null],
  ['<0.01', null],
  ['n.d.', null],
  ['12%', 12],
  ['50%', 50],
  [' 3.2 ', 3.2],
  ['1 234', 1234],
  ['12 %', 12],
  ['\u22122', -2],
  ['\u22120.3', -0.3],
  ['-.5e-1', -0.05],
  ['1e3', 1000],
  ['1E+3', 1000],
  ['2.5e-3', 0.0025],
  ['+.5', 0.5],
  ['5.', 5],
  ['007', 7],
  ['0.1', 0.1],
  ['9007199254740993', 9007199254740992],
  ['1e-400', 0],
  // prefixed integers
  ['0x1A', 26],
  ['0x1a', 26],
  ['0X1A', 26],
  ['0o17', 15],
  ['0O17', 15],
  ['0b101', 5],
  ['0B101', 5],
  ['0x1fffffffffffff', 9007199254740991],
  ['0x20000000000001', 9007199254740992],
  ['0x20000000000003', 9007199254740996],
  ['0o' + '7'.repeat(30), 2 ** 90],
  ['0b' + '1'.repeat(60), 2 ** 60],
  ['0x' + 'f'.repeat(255), 2 ** 1020],
  // unreadable
  ['abc', null],
  ['1.2.3', null],
  ['.', null],
  ['', null],
  ['   ', null],
  [',', null],
  ['%', null],
  ['\u2212', null],
  ['+', null],
  ['e5', null],
  ['1e', null],
  ['1e+', null],
  ['.e1', null],
  ['Infinity', null],
  ['-Infinity', null],
  ['NaN', null],
  ['1e400', null],
  ['-1e400', null],
  ['\uff11\uff12', null],
  ['12abc', null],
  ['(12)', null],
  ['1_000', null],
  ['0x', null],
  ['0x1G', null],
  ['0o8', null],
  ['0b102', null],
  ['0x1A.5', null],
  ['-0x10', null],
  ['+0x10', null],
  ['0x' + 'f'.repeat(256), null],
  ['0x' + 'f'.repeat(300), null],
  ['0b' + '1'.repeat(1100), null],
  [true, null],
];

test('num reads texts and numbers as the grid stores them', () => {
  for (const [input, expected] of cases) {
    assert.strictEqual(num(input), expected, `num(${JSON.stringify(String(input)).slice(0, 40)})`);
  }
});

const spaces = [
  ' ', '\t', '\n', '\r', '\v', '\f', '\u00a0', '\u1680',
  '\u2000', '\u2001', '\u2002', '\u2003', '\u2004', '\u2005', '\u2006', '\u2007', '\u2008', '\u2009', '\u200a',
  '\u2028', '\u2029', '\u202f', '\u205f', '\u3000', '\ufeff',
];

test('num removes every listed white-space character', () => {
  for (const ch of spaces) {
    const code = 'U+' + ch.charCodeAt(0).toString(16).padStart(4, '0');
    assert.strictEqual(num('1' + ch + '2'), 12, code + ' inside');
    assert.strictEqual(num(ch + '-3.5' + ch), -3.5, code + ' around');
    assert.strictEqual(num(ch), null, code + ' alone');
  }
});

test('num keeps characters outside the white-space set', () => {
  // zero-width space and the Mongolian vowel separator are not white space here
  for (const ch of ['\u200b', '\u180e', '\u00ad']) {
    assert.strictEqual(num('1' + ch + '2'), null, ch.charCodeAt(0).toString(16));
  }
});

// Long fields that a backtracking pattern takes quadratic time to refuse.
// Each is read under a time bound far above a linear read (a few ms per MB, also on a busy machine),
// so a freeze fails the test instead of stalling it.
test('num reads megabyte fields in linear time', () => {
  const vm = require('node:vm');
  const context = loadCore();
  const MB = 1 << 20;
  const fields = [
    ['digits then a letter', '1'.repeat(MB) + 'x', null],
    ['digits, point, digits then a letter', '1'.repeat(MB / 2) + '.' + '2'.repeat(MB / 2) + 'x', null],
    ['a dangling exponent', '1'.repeat(MB) + 'e', null],
    ['an exponent then a letter', '1e' + '2'.repeat(MB) + 'x', null],
    ['hexadecimal digits then a bad one', '0x' + 'f'.repeat(MB) + 'g', null],
    ['a valid number too large for a double', '9'.repeat(MB), null],
    ['separators and spaces', '1,'.repeat(MB / 2) + ' x', null],
  ];
  for (const [label, field, expected] of fields) {
    context.field = field;
    assert.strictEqual(vm.runInContext('num(field)', context, { timeout: 15000 }), expected, label);
  }
});

test('plain decimals read without the full reading give the double Number() gives; other texts are left to it', () => {
  const { plainDecimalAt } = loadCore();
  const reference = /^[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;
  const expected = (text) => (reference.test(text) ? (isFinite(Number(text)) ? Number(text) : null) : undefined);
  const fixed = ['0', '-0', '+0', '007', '5.', '.5', '+.5e3', '-.5E-3', '0.1', '0.30000000000000004', '4.35', '1e22', '1e23',
    '9007199254740993', '123456789012345678901234567890', '0.1234567890123456789', '1.7976931348623157e308', '1e999', '-1e999',
    '5e-324', '1e-400', '2.2250738585072014e-308', '999999999999999.9', '1.000000000000000000',
    '', '-', '+', '.', 'e5', '1e', '1e+', '1.2.3', '--1', '1 2', '1,5', '0x1F', '12%', '１２', '1_000', 'Infinity', 'NaN'];
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const generated = [];
  for (let k = 0; k < 20000; k++) {
    const v = (random() - 0.5) * Math.pow(10, Math.floor(random() * 44 - 22));
    generated.push(String(v), v.toFixed(Math.floor(random() * 12)), v.toExponential(Math.floor(random() * 17)));
  }
  for (const text of fixed.concat(generated)) {
    assert.ok(Object.is(plainDecimalAt(text, 0, text.length), expected(text)), text);
    // Within a longer text it reads only its own stretch.
    const around = 'x,' + text + ',y';
    assert.ok(Object.is(plainDecimalAt(around, 2, 2 + text.length), expected(text)), around);
    if (expected(text) !== undefined) assert.ok(Object.is(num(text), expected(text)), text);
  }
});
