// Every component script (any engine/<component>/wasm/adapter.js) as a page
// runs it: where WebAssembly may be compiled at once (Node, current Chromium)
// the global answers as soon as the script has run; on a main thread that
// refuses synchronous compilation (Qt 6.4's web engine) the global is there at
// once, refuses every operation with a clear error until `ready`, then answers
// as everywhere else; without WebAssembly, `ready` fails with the component's name.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { runPageScript } = require('./lib/page');
const { mainThreadLimited, LIMIT } = require('./lib/main-thread-wasm');

const root = path.resolve(__dirname, '../../..');
const scripts = path.join(root, 'build/web/app/js');

// [component, global] for every component with bindings, e.g. ['stats', 'QuarnStats'].
const components = fs.readdirSync(path.join(root, 'engine'))
  .filter((c) => fs.existsSync(path.join(root, 'engine', c, 'wasm/bindings.cpp')))
  .map((c) => {
    const adapter = fs.readFileSync(path.join(root, 'engine', c, 'wasm/adapter.js'), 'utf8');
    return [c, adapter.match(/quarnEngine\('(\w+)'/)[1]];
  });

// The operations of a global: its enumerable functions.
const operations = (api) => Object.keys(api).filter((k) => typeof api[k] === 'function');

// Identifiers made from the clock and a counter of their module (the
// schematic's) differ between two copies of an engine: compared by form.
const CLOCK_IDENTIFIER = /^sc[0-9a-z]{9,}$/;

// Deep equality across realms (the page's objects have their own prototypes):
// the same fields in the same order, numbers bit for bit; functions as functions.
function assertSame(actual, expected, at) {
  if (typeof expected === 'function') return assert.equal(typeof actual, 'function', at);
  if (typeof expected === 'string' && CLOCK_IDENTIFIER.test(expected)) return assert.match(actual, CLOCK_IDENTIFIER, at);
  if (typeof expected === 'number') return assert.ok(Object.is(actual, expected), `${at}: ${actual} is not ${expected}`);
  if (expected === null || typeof expected !== 'object') return assert.equal(actual, expected, at);
  assert.equal(actual !== null && typeof actual, 'object', at);
  assert.equal(Array.isArray(actual), Array.isArray(expected), at);
  assert.deepEqual(Object.keys(actual), Object.keys(expected), at);
  for (const key of Object.keys(expected)) assertSame(actual[key], expected[key], `${at}.${key}`);
}

// Compares with the clock stopped in this realm and the page's: an operation
// may read it (QuarnBlot.newBlot makes its id from the time).
function atOneMoment(page, compare) {
  const pageDate = vm.runInContext('Date', page);
  const saved = [Date.now, pageDate.now];
  const now = Date.now();
  Date.now = pageDate.now = () => now;
  try {
    compare();
  } finally {
    [Date.now, pageDate.now] = saved;
  }
}

// Asserts that `fn` throws an Error (of any realm) with exactly `message`.
function assertThrowsError(fn, message, at) {
  assert.throws(fn, (e) => {
    assert.equal(Object.prototype.toString.call(e), '[object Error]', `${at}: an Error`);
    assert.equal(e.name, 'Error', at);
    if (message instanceof RegExp) assert.match(e.message, message, at);
    else assert.equal(e.message, message, at);
    return true;
  }, at);
}

// What an operation called without arguments gives: its answer or its error's message.
function outcome(fn) {
  try {
    return { answer: fn() };
  } catch (e) {
    return { error: e.message };
  }
}

test('the main-thread limit behaves as in Qt 6.4\'s web engine', () => {
  const limited = mainThreadLimited(WebAssembly);
  const empty = Uint8Array.of(0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00); // a module with nothing in it
  assert.ok(new limited.Instance(new limited.Module(empty)) instanceof WebAssembly.Instance);
  assert.throws(() => new limited.Module(new Uint8Array(LIMIT + 1)), RangeError);
  assert.equal(limited.refusals, 1);
});

test('there are component scripts to check', () => {
  assert.ok(components.length >= 2, JSON.stringify(components));
  assert.deepEqual(components.filter(([c]) => c === 'stats' || c === 'chart').map(([, g]) => g).sort(), ['QuarnChart', 'QuarnStats']);
});

for (const [component, global] of components) {
  const file = path.join(scripts, component + '.js');

  test(`${global}: ready as soon as the script has run where WebAssembly compiles at once`, async () => {
    const source = fs.readFileSync(file, 'utf8');
    assert.doesNotMatch(source, /WASM=0|createQuarnJs_/, 'one build of the engine only');
    const api = require(file)[global];
    assert.deepEqual(Object.keys(require(file)), [global]);
    assert.ok(operations(api).length > 0);
    for (const op of operations(api)) assert.doesNotMatch(String(outcome(api[op]).error), /not ready|failed to load/, op);
    assert.equal(Object.getOwnPropertyDescriptor(api, 'ready').enumerable, false, 'ready is no operation');
    assert.equal(await api.ready, api);

    const page = runPageScript(file);
    assert.equal(typeof page[global], 'object');
    if (api.themes) assert.ok(Object.keys(page[global].themes).length > 0, 'themes right after the script');
    atOneMoment(page, () => {
      for (const op of operations(api)) assertSame(outcome(page[global][op]), outcome(api[op]), `${global}.${op}`);
    });
  });

  test(`${global}: on a main thread that refuses synchronous compilation`, async () => {
    const api = require(file)[global];
    const page = runPageScript(file, { webAssembly: (real, builtin) => mainThreadLimited(real, builtin('RangeError')) });
    assert.ok(page.WebAssembly.refusals > 0, 'the synchronous compilation was tried');
    const early = page[global];
    assert.equal(typeof early, 'object', 'the global is there at once');
    assert.deepEqual(operations(early), operations(api));
    for (const op of operations(early)) assertThrowsError(() => early[op](), `${global}: engine not ready yet`, op);
    assert.equal(await early.ready, early);
    assertSame(early.themes, api.themes, 'themes, once ready');
    atOneMoment(page, () => {
      for (const op of operations(api)) assertSame(outcome(early[op]), outcome(api[op]), `${global}.${op}`);
    });
  });

  // Pages on which the engine cannot start, and the reason each must give.
  const broken = [
    { page: 'without WebAssembly', webAssembly: () => undefined, reason: 'this page has no WebAssembly' },
    {
      page: 'whose WebAssembly refuses the module',
      webAssembly: (real) => Object.create(real, {
        Module: { value: function Module() { throw new real.CompileError('broken engine'); } },
        instantiate: { value: () => Promise.reject(new real.CompileError('broken engine')) },
      }),
      reason: 'broken engine',
    },
  ];
  for (const { page: kind, webAssembly, reason } of broken) {
    test(`${global}: on a page ${kind}, ready fails with the component's name`, async () => {
      const page = runPageScript(file, { webAssembly, console: { ...console, warn() {}, error() {} } });
      const api = page[global];
      assert.equal(typeof api, 'object');
      const message = `${global}: engine failed to load: ${reason}`;
      await assert.rejects(api.ready, (e) => {
        assert.equal(e.message, message);
        return true;
      });
      for (const op of operations(api)) assertThrowsError(() => api[op](), message, op);
    });
  }
}
