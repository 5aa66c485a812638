// The trust boundary every component script stands on (common/wasm/boundary.js
// and boundary.hpp): whatever a caller hands over, each call answers or
// throws a JS Error, and the engine answers the next good call as before.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { runPageScript } = require('./lib/page');

const root = path.resolve(__dirname, '../../..');
const scripts = path.join(root, 'build/web/app/js');
const { QuarnChart } = require(path.join(scripts, 'chart.js'));
const { QuarnStats } = require(path.join(scripts, 'stats.js'));
const demo = JSON.parse(fs.readFileSync(path.join(root, 'engine/tests/fixtures/demo_graphs.json'), 'utf8'));
const tables = Object.fromEntries(demo.tables.map((t) => [t.id, t]));
const goodGraph = demo.graphs[0];
const golden = fs.readFileSync(path.join(root, 'engine/tests/golden', goodGraph.id + '.svg'), 'utf8');

function throwingCell() {
  const values = [1, 2, 3];
  Object.defineProperty(values, 1, { get() { throw new Error('unreadable cell'); } });
  return values;
}

// Column values as they may come from a damaged project or a careless caller.
const HOSTILE_VALUES = [
  ['negative length', { length: -5000 }],
  ['infinite length', { length: 1e999 }],
  ['length beyond 2^32', { length: 2 ** 32 + 5 }],
  ['length of 2^53', { length: 2 ** 53 }],
  ['non-integer length', { length: 2.5 }],
  ['text length', { length: '7' }],
  ['array-like with cells', { 0: 1, 1: 2, length: 2 }],
  ['text of digits', '12345'],
  ['number', 42],
  ['null', null],
  ['sparse list', [1, , 3]], // eslint-disable-line no-sparse-arrays
  ['list of holes', new Array(1000)],
  ['list of 2^32 - 1 holes', new Array(2 ** 32 - 1)],
  ['list with an unreadable cell', throwingCell()],
  ['list of texts and objects', ['1', {}, [2], true, 3n, Symbol('x')]],
  ['DataView', new DataView(new ArrayBuffer(16))],
  ['Int8Array', new Int8Array([1, -2, 3])],
  ['BigInt64Array', new BigInt64Array([1n, 2n])],
  ['detached Float64Array', (() => { const a = new Float64Array(4); structuredClone(a.buffer, { transfer: [a.buffer] }); return a; })()],
];

// An answer, or an Error of any realm with a message; anything else fails.
function answerOrError(fn, at) {
  try {
    return fn();
  } catch (e) {
    assert.equal(Object.prototype.toString.call(e), '[object Error]', `${at}: threw ${e}`);
    assert.ok(e.message.length > 0, at);
    return e;
  }
}

test('hostile column values give a chart or an Error, and the next chart is drawn', () => {
  for (const [what, values] of HOSTILE_VALUES) {
    for (const type of ['columnScatter', 'xy']) {
      const table = type === 'xy'
        ? { type: 'xy', columns: [{ name: 'X', isX: true, values }, { name: 'Y', values }] }
        : { type: 'column', columns: [{ name: 'A', values }, { name: 'B', values: [1, 2] }] };
      const r = answerOrError(() => QuarnChart.render({ type }, table), `${what} (${type})`);
      if (!(r instanceof Error)) assert.match(r.svg, /^<svg /, what);
      answerOrError(() => QuarnChart.extract(table), `${what} (extract)`);
      assert.equal(QuarnChart.render(goodGraph, tables[goodGraph.tableId]).svg, golden, `after ${what} (${type})`);
    }
  }
});

test('hostile columns give statistics or an Error, and the next answer is right', () => {
  for (const [what, values] of HOSTILE_VALUES) {
    for (const op of ['mean', 'median', 'clean']) answerOrError(() => QuarnStats[op](values), `${op} of ${what}`);
    answerOrError(() => QuarnStats.tTest(values, [1, 2, 3]), `tTest of ${what}`);
    answerOrError(() => QuarnStats.anova1([{ name: 'a', values }, { name: 'b', values: [1, 2] }]), `anova1 of ${what}`);
    answerOrError(() => QuarnStats.fourPL(values, values), `fourPL of ${what}`);
    assert.equal(QuarnStats.median([3, 1, 2]), 2, `after ${what}`);
    assert.equal(QuarnStats.tTest([1, 2, 3, 4], [2, 3, 4, 9]).n2, 4, `after ${what}`);
  }
  // Array-likes are no columns, whatever they claim.
  assert.deepEqual(QuarnStats.clean({ 0: 1, 1: 2, length: 2 }), []);
  assert.deepEqual(QuarnStats.clean([1, , 3]), [1, 3]); // eslint-disable-line no-sparse-arrays
});

test('a list too long for the engine\'s heap is refused before anything is copied', () => {
  assert.throws(() => QuarnChart.render({}, { type: 'column', columns: [{ name: 'A', values: new Array(2 ** 32 - 1) }] }),
    (e) => e instanceof RangeError && /^QuarnChart: too many values/.test(e.message));
  assert.throws(() => QuarnStats.mean(new Array(2 ** 29)), (e) => e instanceof RangeError && /^QuarnStats: too many values/.test(e.message));
});

test('a C++ exception or a trap inside the engine becomes an Error and the engine answers on', () => {
  // The engine and its boundary on a page of their own, to call the bindings directly.
  const page = runPageScript(path.join(scripts, 'chart.js'));
  const engine = page.quarnEngine('Probe', page.createQuarnModule_chart);
  const settings = {
    type: '', theme: '', title: '', xTitle: '', yTitle: '', errorBars: '', showError: true, showLegend: true,
    showPoints: null, jitter: null, showGrid: false, width: 0, height: 0, barStyle: '', xLabelRotate: 0,
    signifStyle: '', signif: [], connect: false, fit: '', logX: false, yMin: null, yMax: null,
  };
  const draw = (record, address) => engine.call('chartRender', settings, record, address, {});
  const column = (length) => ({ xy: false, yLabel: '', columns: [{ name: 'A', isX: false, offset: 0, length }] });
  const failures = [
    ['a column the engine cannot hold (std::bad_alloc or length_error)', () => draw(column(2 ** 28 - 1), 0)],
    ['a record with a field of the wrong type (thrown by the bindings)', () => draw({ xy: 'no', columns: 7 }, 0)],
    ['settings missing', () => engine.call('chartRender', undefined, null, 0, {})],
    ['no such operation', () => engine.call('noSuchOperation')],
  ];
  const good = () => engine.withColumns([[1, 2, 3]], (address, length) => draw(column(length), address));
  const before = good();
  assert.match(before.svg, /^<svg /);
  for (const [what, fn] of failures) {
    assert.throws(fn, (e) => {
      assert.equal(Object.prototype.toString.call(e), '[object Error]', what);
      assert.match(e.message, /^Probe: ./, what);
      return true;
    }, what);
    for (let i = 0; i < 3; i++) assert.equal(good().svg, before.svg, `after ${what}`);
  }
});
