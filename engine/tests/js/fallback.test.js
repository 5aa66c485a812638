// The component scripts on pages that may not compile WebAssembly at once
// (Qt 6.4's web engine refuses more than 4 KB on the main thread) or have none:
// the globals are still defined as soon as the script has run, through the
// JavaScript build of the engine, and they answer as the WebAssembly build does.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { runPageScript } = require('./lib/page');
const { mainThreadLimited, LIMIT } = require('./lib/main-thread-wasm');
const fixture = require('./lib/stats-fixture');

const root = path.resolve(__dirname, '../../..');
const scripts = path.join(root, 'build/web/app/js');
const { QuarnStats: wasmStats } = require(path.join(scripts, 'stats.js'));
const { QuarnChart: wasmChart } = require(path.join(scripts, 'chart.js'));
const demo = JSON.parse(fs.readFileSync(path.join(root, 'engine/tests/fixtures/demo_graphs.json'), 'utf8'));
const tables = Object.fromEntries(demo.tables.map((t) => [t.id, t]));

// The pages the scripts must work on: what WebAssembly they see, whether the
// script may say something about it on the console, and how many compilations
// they must have refused (the JavaScript build ran, not a lucky WebAssembly one).
const pages = [
  {
    name: 'a main thread that refuses WebAssembly above 4 KB',
    webAssembly: (real, builtin) => mainThreadLimited(real, builtin('RangeError')),
    warns: false,
    refused: true,
  },
  { name: 'a page without WebAssembly', webAssembly: () => undefined, warns: false, refused: false },
  {
    name: 'a page whose WebAssembly fails otherwise',
    webAssembly: (real) => Object.create(real, {
      Module: { value: function Module() { throw new real.CompileError('broken engine'); } },
    }),
    warns: true,
    refused: false,
  },
];

// Loads a component script on one of the pages; answers its global and what it printed.
function load(file, global, kind) {
  const warnings = [];
  const pageConsole = { ...console, warn: (...args) => warnings.push(args.join(' ')), error: (...args) => warnings.push(args.join(' ')) };
  const page = runPageScript(path.join(scripts, file), { webAssembly: kind.webAssembly, console: pageConsole });
  if (kind.refused) assert.ok(page.WebAssembly.refusals > 0, `${kind.name}: no compilation was refused`);
  assert.equal(typeof page[global], 'object', `${kind.name}: ${global} right after the script`);
  if (kind.warns) assert.ok(warnings.length > 0, `${kind.name}: the failure reaches the console`);
  else assert.deepEqual(warnings, [], `${kind.name}: a quiet start`);
  return page[global];
}

// Deep equality across realms (the page's objects have their own prototypes):
// the same fields in the same order, numbers bit for bit; functions as functions.
function assertSame(actual, expected, at) {
  if (typeof expected === 'function') return assert.equal(typeof actual, 'function', at);
  if (typeof expected === 'number') return assert.ok(Object.is(actual, expected), `${at}: ${actual} is not ${expected}`);
  if (expected === null || typeof expected !== 'object') return assert.equal(actual, expected, at);
  assert.equal(actual !== null && typeof actual, 'object', at);
  assert.equal(Array.isArray(actual), Array.isArray(expected), at);
  assert.deepEqual(Object.keys(actual), Object.keys(expected), at);
  for (const key of Object.keys(expected)) assertSame(actual[key], expected[key], `${at}.${key}`);
}

test('the main-thread limit behaves as in Qt 6.4\'s web engine', () => {
  const limited = mainThreadLimited(WebAssembly);
  const empty = Uint8Array.of(0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00); // a module with nothing in it
  assert.ok(new limited.Instance(new limited.Module(empty)) instanceof WebAssembly.Instance);
  assert.throws(() => new limited.Module(new Uint8Array(LIMIT + 1)), RangeError);
  assert.equal(limited.refusals, 1);
});

for (const kind of pages) {
  test(`statistics on ${kind.name}`, () => {
    const S = load('stats.js', 'QuarnStats', kind);
    assert.deepEqual(Object.keys(S), Object.keys(wasmStats));
    for (const c of fixture.cases) {
      const answer = fixture.answer(S, c);
      fixture.expectNear(c.expect, answer, c.op, '', fixture.where(c));
      assertSame(answer, fixture.answer(wasmStats, c), fixture.where(c));
    }
    const dose = [0.01, 0.1, 1, 10, 100, 1000], response = [2, 5, 20, 60, 88, 95];
    const checks = [
      ['fitted curve', S.fourPL(dose, response).curve(3), wasmStats.fourPL(dose, response).curve(3)],
      ['fmt', S.fmt(1234.5, 4), '1235'],
      ['pText', S.pText(0.00042), 'P = 4.2e-4'],
      ['equation', S.fourPL(dose, response).equation, wasmStats.fourPL(dose, response).equation],
      ['error record', S.pearson([1, 2, 3], [1, 2]).error, '有效数据点少于 3 个'],
    ];
    for (const [what, actual, expected] of checks) assertSame(actual, expected, what);
    // Columns beyond the initial heap: the JavaScript build's memory grows too.
    const big = new Array(600000).fill(0).map((_, i) => i % 97);
    assertSame(S.tTest(big, big.slice(1)), wasmStats.tTest(big, big.slice(1)), 'large t test');
  });

  test(`charts on ${kind.name}`, () => {
    const C = load('chart.js', 'QuarnChart', kind);
    assert.equal(demo.graphs.length, 8);
    for (const graph of demo.graphs) {
      const golden = fs.readFileSync(path.join(root, 'engine/tests/golden', graph.id + '.svg'), 'utf8');
      const result = C.render(graph, tables[graph.tableId]);
      assert.equal(result.svg, golden, graph.id);
      assertSame(result, wasmChart.render(graph, tables[graph.tableId]), graph.id);
    }
    assertSame(C.themes, wasmChart.themes, 'themes');
    assert.match(C.render({}, undefined).svg, /^<svg /);
    assert.throws(() => C.render({ type: 'xy' }, tables.t_demo_1), /Column 分组表.*XY/);
  });
}
