// The statistics reference fixture (engine/tests/fixtures/stats_reference.json)
// as the JavaScript tests read it: the same cases and tolerances as
// stats_test.cpp, run through any QuarnStats.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const fixture = JSON.parse(fs.readFileSync(path.join(__dirname, '../../fixtures/stats_reference.json'), 'utf8'));

// Internal operations have no JavaScript face; the native tests check them.
const INTERNAL = new Set(['logGamma', 'ibeta', 'tCrit', 'ranks', 'rangeCDF', 'rangeQuantile', 'normalQuantile',
  'tQuantile', 'chiSquareUpper']);
const cases = fixture.cases.filter((c) => !INTERNAL.has(c.op));

// ---- tolerances: |engine − reference| ≤ abs + rel·|reference| (as in stats_test.cpp) ----
const ARITHMETIC = { abs: 1e-12, rel: 1e-10 };    // summation order only
const DISTRIBUTION = { abs: 1e-15, rel: 1e-9 };   // Lanczos log-gamma inside the incomplete beta
const CRITICAL = { abs: 1e-9, rel: 1e-9 };        // 95% critical value and the intervals built on it
const NORMAL = { abs: 2.5e-7, rel: 0 };           // Abramowitz–Stegun 26.2.17 with 7-digit constants
const NORMAL_TWO_SIDED = { abs: 5e-7, rel: 0 };   // two tails double that
const FORMULA = { abs: 1e-15, rel: 1e-13 };       // the same approximation evaluated by R
const FIT = { abs: 1e-7, rel: 1e-6 };             // fitted parameters: both fitters stop near the minimum
const FIT_R2 = { abs: 1e-9, rel: 1e-9 };
const FIT_SE = { abs: 1e-6, rel: 1e-4 };         // R differentiates the model numerically
const ACCURATE = { abs: 1e-13, rel: 1e-10 };      // erfc and lgamma on both sides
const INTEGRAL = { abs: 2e-6, rel: 1e-5 };        // studentized range integrals
const DUNNETT = { abs: 1e-5, rel: 1e-4 };         // R's reference is pmvt's quasi-Monte Carlo

function toleranceFor(op, field) {
  if (op === 'fourPL' && (field.startsWith('se.') || field.startsWith('ci.') || field === 'ec50Ci')) return FIT_SE;
  if (op === 'posthoc/dunnett' && (field === 'p' || field === 'ciLow' || field === 'ciHigh')) return DUNNETT;
  if (op === 'posthoc' && (field === 'p' || field === 'ciLow' || field === 'ciHigh')) return INTEGRAL;
  if (op === 'kruskal' || op === 'shapiroWilk') return ACCURATE;
  if (op === 'anova2' && (field === 'ciLow' || field === 'ciHigh')) return CRITICAL;
  if (op === 'brownForsythe' || op === 'anova2') return field === 'p' ? DISTRIBUTION : ARITHMETIC;
  if (field === 'pIntercept') return DISTRIBUTION;
  if (field === 'ciSlope' || field === 'ciIntercept') return CRITICAL;
  if (op === 'normalCDF') return field === 'formula' ? FORMULA : NORMAL;
  if (op === 'tCDF' || op === 'tTwoTail' || op === 'fCDF') return DISTRIBUTION;
  if (field === 'ciLow' || field === 'ciHigh') return CRITICAL;
  if (op === 'fourPL' || op === 'expDecay') return field === 'r2' ? FIT_R2 : FIT;
  if (field === 'p' || field === 'pStudent') {
    return op === 'mannWhitney' || op === 'wilcoxon' ? NORMAL_TWO_SIDED : DISTRIBUTION;
  }
  return ARITHMETIC;
}

function number(v) {
  if (v === 'NaN') return NaN;
  if (v === 'Infinity') return Infinity;
  if (v === '-Infinity') return -Infinity;
  return v;
}

// Asserts that `actual` matches the fixture's `expected` within the case's tolerances.
function expectNear(expected, actual, op, field, where) {
  const at = `${where} ${field}`;
  if (Array.isArray(expected)) {
    assert.ok(Array.isArray(actual), `${at}: expected a list, got ${actual}`);
    assert.equal(actual.length, expected.length, at);
    expected.forEach((e, i) => expectNear(e, actual[i], op, field, where));
  } else if (expected !== null && typeof expected === 'object') {
    for (const key of Object.keys(expected)) {
      assert.ok(actual && key in actual, `${where}: missing field ${key}`);
      // A fit's standard errors and intervals are named by parameter under "se" and "ci".
      const nested = op === 'fourPL' && (field === 'se' || field === 'ci');
      expectNear(expected[key], actual[key], op, nested ? `${field}.${key}` : key, where);
    }
  } else if (typeof number(expected) !== 'number') {
    assert.equal(actual, expected, at);
  } else {
    const e = number(expected);
    assert.equal(typeof actual, 'number', `${at}: not a number: ${actual}`);
    if (Number.isNaN(e)) assert.ok(Number.isNaN(actual), `${at}: expected NaN, got ${actual}`);
    else if (!Number.isFinite(e)) assert.equal(actual, e, at);
    else {
      const tol = toleranceFor(op, field);
      assert.ok(Math.abs(actual - e) <= tol.abs + tol.rel * Math.abs(e),
        `${at}: ${actual} differs from ${e} by ${Math.abs(actual - e)}`);
    }
  }
}

// The answer of `stats` to one case, in the fixture's shape (fits: the curve
// read where the fixture asks).
function answer(stats, { op, args, expect }) {
  if (op === 'normalCDF') return { value: stats.normalCDF(args[0]), formula: stats.normalCDF(args[0]) };
  const result = stats[op](...args);
  if ((op === 'fourPL' || op === 'expDecay') && expect.curveAt) {
    return { ...result, curveAt: expect.curveAt.map(([x]) => [x, result.curve(x)]) };
  }
  return result;
}

const where = (c) => `${c.op}: ${c.name}`;

// The name a case's tolerances go by: Dunnett's comparisons have their own.
const toleranceOp = (c) => (c.op === 'posthoc' && c.args[1] === 'dunnett' ? 'posthoc/dunnett' : c.op);

module.exports = { cases, expectNear, answer, where, toleranceOp };
