// QuarnStats through the assembled page script (build/web/app/js/stats.js):
// the same reference fixture as the native tests, with the same tolerances,
// then the rules that only exist on the JavaScript side.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const fixture = require('./lib/stats-fixture');
const { runPageScript } = require('./lib/page');

const root = path.resolve(__dirname, '../../..');
const script = path.join(root, 'build/web/app/js/stats.js');
const { QuarnStats: S } = require(script);

test('every fixture case answers as in the native engine', () => {
  const seen = new Set();
  for (const c of fixture.cases) {
    fixture.expectNear(c.expect, fixture.answer(S, c), fixture.toleranceOp(c), '', fixture.where(c));
    seen.add(c.op);
  }
  const publicOps = Object.keys(S).filter((op) => !['fmt', 'formatP', 'stars', 'pText'].includes(op));
  assert.deepEqual([...seen].sort(), publicOps.sort());
});

test('operations are listed in the library order', () => {
  assert.deepEqual(Object.keys(S), ['clean', 'sum', 'mean', 'variance', 'sd', 'sem', 'median', 'quantile',
    'min', 'max', 'tCDF', 'tTwoTail', 'fCDF', 'tTest', 'mannWhitney', 'wilcoxon', 'anova1', 'pearson',
    'spearman', 'linear', 'fourPL', 'expDecay', 'fmt', 'formatP', 'stars', 'pText', 'normalCDF',
    'posthoc', 'kruskal', 'shapiroWilk', 'brownForsythe', 'anova2']);
});

test('only finite numbers are values', () => {
  const cells = [1, null, undefined, NaN, '5', Infinity, -Infinity, true, {}, [3], 2];
  const cases = [
    ['clean keeps numbers in order', S.clean(cells), [1, 2]],
    ['clean of a sparse list', S.clean([4, , 6]), [4, 6]], // eslint-disable-line no-sparse-arrays
    ['clean of nothing', S.clean(), []],
    ['clean of a text', S.clean('12'), []],
    ['clean of a Float64Array', S.clean(new Float64Array([1, NaN, Infinity, 3])), [1, 3]],
    ['median skips text', S.median(['5', 3, null, 1, 2]), 2],
    ['quantile skips empty cells', S.quantile([4, null, 1, undefined, 2, 3], 0.25), 1.75],
    ['min skips text', S.min(['-9', 4, 7]), 4],
    ['max of nothing valid', S.max([null, 'x']), -Infinity],
    ['mean does not filter', S.mean([1, null, 3]), NaN],
    ['sum of an empty list', S.sum([]), 0],
    ['tCDF with a text t', S.tCDF('2', 5), NaN],
    ['fmt of a text', S.fmt('5'), '\u2014'],
    ['pText of null', S.pText(null), 'P = \u2014'],
  ];
  for (const [what, actual, expected] of cases) assert.deepEqual(actual, expected, what);
  assert.ok(Array.isArray(S.clean([1])), 'clean answers a plain array');
});

test('text, null and undefined cells drop their pair', () => {
  const x = [1, 2, '3', 4, null, 6, 7, undefined, 9];
  const y = [2.1, 3.9, 6.2, 8.1, 9.8, 12.2, 13.8, 16.1, 18.3];
  const keep = [0, 1, 3, 5, 6, 8];
  const r = S.linear(x, y);
  const reference = S.linear(keep.map((i) => x[i]), keep.map((i) => y[i]));
  assert.equal(r.n, 6);
  assert.deepEqual(r, reference);
  assert.deepEqual(S.tTest(x, y, true), S.tTest(keep.map((i) => x[i]), keep.map((i) => y[i]), true));
});

test('Float64Array columns answer as lists do', () => {
  const a = [5.1, 4.8, NaN, 6.2, 5.9, 5.5], b = [6.9, 7.4, 6.1, 8.0, 7.7];
  assert.deepEqual(S.tTest(Float64Array.from(a), Float64Array.from(b)), S.tTest(a, b));
  assert.deepEqual(S.anova1([{ name: 'a', values: Float64Array.from(a) }, { name: 'b', values: b }]),
    S.anova1([{ name: 'a', values: a }, { name: 'b', values: b }]));
  assert.equal(S.median(new Int32Array([3, 1, 2])), 2);
});

test('columns larger than the initial heap', () => {
  // 3 × 10^6 cells need the heap to grow while they are being copied in.
  const n = 1500000, a = new Float64Array(n), b = new Array(n);
  let sumA = 0, sumB = 0;
  for (let i = 0; i < n; i++) {
    a[i] = (i % 1000) / 10;
    b[i] = (i % 777) / 10 + 1;
    sumA += a[i];
    sumB += b[i];
  }
  const r = S.tTest(a, b, false);
  assert.equal(r.n1, n);
  assert.equal(r.n2, n);
  assert.ok(Math.abs(r.mean1 - sumA / n) < 1e-9, `${r.mean1} vs ${sumA / n}`);
  assert.ok(Math.abs(r.mean2 - sumB / n) < 1e-9, `${r.mean2} vs ${sumB / n}`);
  assert.equal(S.clean(a).length, n);
});

test('records carry exactly their fields, in order', () => {
  const a = [3.1, 2.8, 4.0, 3.6, 3.3], b = [4.2, 4.8, 3.9, 5.1, 4.4];
  const dose = [0.01, 0.1, 1, 10, 100, 1000], response = [2, 5, 20, 60, 88, 95];
  const anova = S.anova1([{ name: '对照', values: a }, { name: 'x', values: b }]);
  const groups = [{ name: '对照', values: a }, { name: 'x', values: b }, { name: 'y', values: [5, 6, 7] }];
  const twoWay = S.anova2([{ a: 0, b: 0, values: a }, { a: 0, b: 1, values: b }, { a: 1, b: 0, values: b },
    { a: 1, b: 1, values: [1, 2, 3] }]);
  assert.deepEqual(twoWay.rows.map((r) => r.source), ['A', 'B', 'AB', 'residual']);
  const cases = [
    ['unpaired t test', S.tTest(a, b), ['kind', 't', 'df', 'p', 'mean1', 'mean2', 'sd1', 'sd2', 'n1', 'n2',
      'meanDiff', 'se', 'ciLow', 'ciHigh', 'tStudent', 'dfStudent', 'pStudent', 'seStudent', 'varianceRatio']],
    ['paired t test', S.tTest(a, b, true), ['kind', 't', 'df', 'p', 'mean1', 'mean2', 'sd1', 'sd2', 'n1', 'n2',
      'meanDiff', 'se', 'ciLow', 'ciHigh', 'n']],
    ['Mann-Whitney', S.mannWhitney(a, b), ['U', 'U1', 'z', 'p', 'n1', 'n2', 'median1', 'median2', 'pExact']],
    ['Wilcoxon', S.wilcoxon(a, b), ['W', 'z', 'p', 'n', 'medianDiff', 'pExact']],
    ['ANOVA', anova, ['F', 'dfB', 'dfW', 'p', 'ssB', 'ssW', 'msB', 'msW', 'eta2', 'groups', 'pairs']],
    ['ANOVA group', anova.groups[0], ['name', 'n', 'mean', 'sd', 'sem', 'median']],
    ['ANOVA pair', anova.pairs[0], ['a', 'b', 'diff', 'se', 't', 'p']],
    ['Pearson', S.pearson(a, b), ['r', 'n', 't', 'df', 'p', 'r2']],
    ['Spearman', S.spearman(a, b), ['r', 'n', 't', 'df', 'p', 'r2', 'rho']],
    ['linear', S.linear(a, b), ['slope', 'intercept', 'r2', 'n', 'df', 'seSlope', 't', 'p', 'sse', 'sst', 'se',
      'seIntercept', 'tIntercept', 'pIntercept', 'ciSlope', 'ciIntercept']],
    ['4PL', S.fourPL(dose, response), ['bottom', 'top', 'logEC50', 'ec50', 'hill', 'r2', 'n', 'curve', 'equation',
      'se', 'ci', 'ec50Ci']],
    ['4PL standard errors', S.fourPL(dose, response).se, ['bottom', 'top', 'logEC50', 'hill']],
    ['post-hoc', S.posthoc(groups, 'tukey'), ['method', 'dfW', 'msW', 'pairs']],
    ['post-hoc pair', S.posthoc(groups, 'dunnett', 1).pairs[0], ['a', 'b', 'diff', 'se', 'stat', 'p', 'ciLow', 'ciHigh']],
    ['Kruskal-Wallis', S.kruskal(groups), ['H', 'df', 'p', 'n', 'groups', 'pairs']],
    ['Kruskal-Wallis group', S.kruskal(groups).groups[0], ['name', 'n', 'meanRank', 'median']],
    ['Dunn pair', S.kruskal(groups).pairs[0], ['a', 'b', 'diff', 'z', 'p']],
    ['Shapiro-Wilk', S.shapiroWilk(a), ['W', 'p', 'n']],
    ['Brown-Forsythe', S.brownForsythe(groups), ['F', 'df1', 'df2', 'p']],
    ['two-way ANOVA', twoWay, ['rows', 'n', 'cells', 'pairs']],
    ['two-way ANOVA row', twoWay.rows[0], ['source', 'ss', 'df', 'ms', 'F', 'p']],
    ['two-way ANOVA cell', twoWay.cells[0], ['a', 'b', 'n', 'mean', 'sd', 'sem']],
    ['two-way ANOVA pair', twoWay.pairs[0], ['level', 'a', 'b', 'diff', 'se', 'stat', 'p', 'ciLow', 'ciHigh']],
    ['exponential decay', S.expDecay(dose.slice(0, 5), response.slice().reverse()),
      ['plateau', 'span', 'k', 'halfLife', 'r2', 'n', 'curve']],
  ];
  for (const [what, record, keys] of cases) assert.deepEqual(Object.keys(record), keys, what);
  assert.equal(anova.groups[0].name, '对照');
  assert.equal(S.tTest(a, b).kind, 'unpaired');
  assert.equal(S.tTest(a, b, 1).kind, 'paired');
});

test('fit records carry the fitted curve as a function', () => {
  const dose = [0.01, 0.1, 1, 10, 100, 1000];
  const response = dose.map((x) => 10 + 80 / (1 + 10 ** ((0.5 - Math.log10(x)) * 1.2)));
  const fit = S.fourPL(dose, response);
  assert.equal(typeof fit.curve, 'function');
  assert.ok(Math.abs(fit.curve(10 ** fit.logEC50) - (fit.bottom + fit.top) / 2) < 1e-9);
  assert.ok(Math.abs(fit.curve(3) - (10 + 80 / (1 + 10 ** ((0.5 - Math.log10(3)) * 1.2)))) < 1e-6);
  assert.ok(Number.isNaN(fit.curve('3')), 'a text x is no value');
  assert.equal(fit.equation, 'Y = 10 + (80) / (1 + 10^((0.5 \u2212 logX) \u00d7 1.2))');

  const t = [0, 1, 2, 3, 4, 6];
  const decay = S.expDecay(t, t.map((x) => 5 + 40 * Math.exp(-0.3 * x)));
  assert.equal(typeof decay.curve, 'function');
  assert.ok(Math.abs(decay.curve(5) - (5 + 40 * Math.exp(-1.5))) < 1e-6);
  assert.ok(Math.abs(decay.halfLife - Math.LN2 / 0.3) < 1e-6);
  // The curve keeps the parameters it was fitted with.
  decay.k = 99;
  assert.ok(Math.abs(decay.curve(5) - (5 + 40 * Math.exp(-1.5))) < 1e-6);
  assert.equal(JSON.parse(JSON.stringify(S.fourPL(dose, response))).curve, undefined);
});

test('failures answer an error record and nothing else', () => {
  const cases = [
    [S.tTest([1, 2, null], [2, null, 3], true), '配对样本不足或差值为常数'],
    [S.tTest([1, '2'], [1, 2, 3]), '每组至少需要 2 个有效数值'],
    [S.mannWhitney([1, 2], [null, 3]), '每组至少需要 2 个有效数值'],
    [S.wilcoxon([1, 2, 3, 4], [0, 0, 0, 0]), '有效配对少于 5 对'],
    [S.anova1([{ name: 'a', values: [1, 2] }, { name: 'b', values: ['3'] }]), '至少需要 2 组有效数据'],
    [S.anova1(), '至少需要 2 组有效数据'],
    [S.anova1([null, { values: [1] }, { name: 'c', values: [2] }]), '数据不足，无法计算组内误差'],
    [S.pearson([1, 2, 3], [1, 2]), '有效数据点少于 3 个'],
    [S.spearman([1, 2, 3], [1, null, 2]), '有效数据点少于 3 个'],
    [S.linear([2, 2, 2], [1, 2, 3]), 'X 值全部相同，无法拟合'],
    [S.fourPL([0, 1, 2, 3, 4], [1, 2, 3, 4, 5]), '至少需要 5 个 X > 0 的有效数据点'],
    [S.expDecay([1, 2, 3], [3, 2, 1]), '至少需要 4 个有效数据点'],
  ];
  for (const [record, message] of cases) assert.deepEqual(record, { error: message });
});

test('the added analyses refuse malformed arguments, and the engine answers the next call', () => {
  const groups = [{ name: 'a', values: [1, 2, 3] }, { name: 'b', values: [2, 3, 5] }];
  const bad = [
    () => S.posthoc(groups, 'scheffe'),
    () => S.posthoc(groups),
    () => S.posthoc(groups, 'dunnett', 2),
    () => S.posthoc(groups, 'dunnett', -1),
    () => S.posthoc(groups, 'dunnett', 0.5),
    () => S.anova2(),
    () => S.anova2([null]),
    () => S.anova2([{ a: -1, b: 0, values: [1] }]),
    () => S.anova2([{ a: 0.5, b: 0, values: [1] }]),
    () => S.anova2([{ a: 0, b: '1', values: [1] }]),
  ];
  const reference = S.posthoc(groups, 'tukey');
  for (const fn of bad) {
    assert.throws(fn, /QuarnStats/);
    assert.deepEqual(S.posthoc(groups, 'tukey'), reference);
  }
  // Data the analyses cannot use are error records, as everywhere else.
  const records = [
    [S.posthoc([{ name: 'a', values: [1, 2] }], 'bonferroni'), '至少需要 2 组有效数据'],
    [S.posthoc([{ name: 'a', values: [] }, ...groups], 'dunnett', 0), '对照组没有有效数值'],
    [S.kruskal([groups[0]]), '至少需要 2 组有效数据'],
    [S.shapiroWilk([1, 2, null]), '正态性检验需要 3 到 5000 个有效数值'],
    [S.shapiroWilk([3, 3, 3]), '数值全部相同，无法检验正态性'],
    [S.brownForsythe([]), '至少需要 2 组有效数据'],
    [S.anova2([{ a: 0, b: 0, values: [1, 2] }, { a: 1, b: 1, values: [3, 4] }]), '每个单元格至少需要 1 个有效数值'],
    [S.anova2([{ a: 0, b: 0, values: [1, 2] }, { a: 1, b: 0, values: [3, 4] }]), '每个因素至少需要 2 个水平'],
    [S.anova2([{ a: 30, b: 30, values: [1, 2] }]), '单元格过多（最多 400 个）'],
  ];
  for (const [record, message] of records) assert.deepEqual(record, { error: message });
});

test('display forms', () => {
  const fmt = [
    [[0], '0'], [[123456], '1.23e+5'], [[-0.0004567], '-4.57e-4'], [[1234, 3], '1.23e+3'],
    [[1234, 4], '1234'], [[1234.5, 4], '1235'], [[12.5, 4], '12.5'], [[7.96, 2], '8'],
    [[0.001234], '0.00123'], [[NaN], '\u2014'], [[3.14159, 0], '3.14'], [[2.71828, 2.9], '2.7'],
  ];
  for (const [args, text] of fmt) assert.equal(S.fmt(...args), text, `fmt(${args})`);
  const p = [
    [0.05, '0.0500', 'ns', 'P = 0.0500'], [1, '1.0000', 'ns', 'P = 1.0000'], [0.01, '0.0100', '*', 'P = 0.0100'],
    [0.001, '0.0010', '**', 'P = 0.0010'], [0.00042, '4.2e-4', '***', 'P = 4.2e-4'],
    [0.0001, '1.0e-4', '***', 'P = 1.0e-4'], [0.00005, '< 0.0001', '***', 'P < 0.0001'],
    [NaN, '\u2014', '', 'P = \u2014'],
  ];
  for (const [value, formatted, marker, text] of p) {
    assert.equal(S.formatP(value), formatted, `formatP(${value})`);
    assert.equal(S.stars(value), marker, `stars(${value})`);
    assert.equal(S.pText(value), text, `pText(${value})`);
  }
});

test('a classic script defines QuarnStats at once', () => {
  const page = runPageScript(script);
  assert.equal(typeof page.QuarnStats, 'object');
  assert.equal(page.QuarnStats.median([3, 1, 2]), 2);
  assert.equal(page.QuarnStats.fmt(1234.5, 4), '1235');
});
