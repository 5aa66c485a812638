#!/usr/bin/env node
// Regenerates engine/tests/fixtures/numform_js.json: doubles of every magnitude
// with JavaScript's own texts for them, which the engine's formatter must match.
'use strict';
const fs = require('fs');
const path = require('path');

// Deterministic generator so the fixture only changes when this script does.
let seed = 20261214;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

const values = [
  0.1, 0.2, 0.3, 1 / 3, 2 / 3, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
  2 ** 53, 2 ** 53 + 2, 2 ** 63, 2 ** 64, 2 ** -20, 2 ** -1074, 9007199254740993, 1e21, 1e-7, 1e-6,
  123456789012345680000, 0.000001, 1.5, 2.5, -2.5, 0.125, 0.0625, 1.005, 1.045, 8.345, -0.05, -0.04,
  107.40929214352103, 338, 61.776, 1.16, 98.9, 0.5, 1234.5, 12345.5, 0.001234, 999.95, 9.995,
];
for (let e = -320; e <= 308; e += 7) values.push(Number(`1e${e}`), Number(`3.7e${e}`));
for (let p = -60; p <= 70; p += 3) values.push(2 ** p, -(2 ** p) * 3);
for (let i = 0; i < 600; i++) {
  const magnitude = Math.floor(random() * 40) - 20;
  const v = (random() - 0.5) * 2 * 10 ** magnitude;
  values.push(v, Math.round(v * 100) / 100, Math.round(v * 2) / 8);
}
const cases = values.filter(Number.isFinite).map((v) => ({
  bits: Buffer.from(new Float64Array([v]).buffer).toString('hex'),
  text: String(v),
  fixed0: Math.abs(v) < 1e21 ? v.toFixed(0) : null,
  fixed1: Math.abs(v) < 1e21 ? v.toFixed(1) : null,
  fixed2: Math.abs(v) < 1e21 ? v.toFixed(2) : null,
  fixed4: Math.abs(v) < 1e21 ? v.toFixed(4) : null,
  exp1: v.toExponential(1),
  exp2: v.toExponential(2),
}));
const out = path.join(__dirname, '..', 'engine', 'tests', 'fixtures', 'numform_js.json');
fs.writeFileSync(out, JSON.stringify({ generator: 'scripts/make-numform-fixtures.js', cases }, null, 1) + '\n');
console.log(`${cases.length} cases → ${path.relative(process.cwd(), out)}`);
