'use strict';
// Benchmark, not a test: the engine scripts where they run. For each engine
// script (build/web/app/js): its size, raw and Brotli; then in Node, in
// Chromium and in the desktop program: the time from the start of the script
// to its `ready`, and the three chart benchmarks through QuarnChart.render.
// Run after `make` (the desktop part needs build/bin/quarn):
//   node e2e/bench/engine-bench.js [build]
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const vm = require('vm');
const { startServer, launchBrowser } = require('../lib/browser');
const desktop = require('../lib/desktop');

const root = path.resolve(__dirname, '..', '..');
const build = path.resolve(root, process.argv[2] || 'build');
const web = path.join(build, 'web');
const scripts = path.join(web, 'app', 'js');
const engines = fs.readdirSync(scripts).sort()
  .map((file) => ({ file, text: fs.readFileSync(path.join(scripts, file), 'utf8') }))
  // (Scripts built before the engines had `ready` define their global at once.)
  .map((s) => ({ ...s, global: (s.text.match(/quarnEngine\('(\w+)'/) || s.text.match(/^var (Quarn\w+) = \(function/m) || [])[1] }))
  .filter((s) => s.global);

// Runs where the engines live (Node's vm context, a page): `load(text)` runs
// a script as a classic script, `list` holds the scripts as { global, text };
// the answer is { starts: {global: ms}, charts: {name: ms} }.
async function measure(load, global, runs, list) {
  const now = () => global.performance.now();
  const starts = {};
  for (const e of list) {
    const t0 = now();
    load(e.text);
    await global[e.global].ready;
    starts[e.global] = now() - t0;
  }
  const normal = (n, mean, sd, seed) => {
    let state = seed >>> 0;
    const next = () => ((state = (Math.imul(state, 1664525) + 1013904223) >>> 0) + 1) / 4294967297;
    const out = new Float64Array(n);
    for (let i = 0; i < n; i++) out[i] = mean + sd * Math.sqrt(-2 * Math.log(next())) * Math.cos(2 * Math.PI * next());
    return out;
  };
  const columns = { type: 'column', yLabel: 'Y', columns: [0, 1, 2, 3].map((g) => ({ name: '组 ' + (g + 1), values: normal(25000, 10 + 5 * g, 2, g + 1) })) };
  const xs = new Float64Array(20000).map((_, i) => i * 0.05);
  const xy = { type: 'xy', columns: [{ name: '时间', isX: true, values: xs }].concat([0, 1, 2].map((s) => ({ name: '系列 ' + (s + 1), values: normal(20000, 50 + 10 * s, 8, 10 + s) }))) };
  const dose = { type: 'xy', columns: [{ name: '浓度 (nM)', isX: true, values: [0.1, 0.3, 1, 3, 10, 30, 100, 300] }, { name: '抑制率 (%)', values: [2.1, 6.8, 17.4, 38.9, 63.2, 81.5, 92.4, 96.1] }] };
  const cases = [
    ['column scatter 4 × 25 000', { type: 'columnScatter' }, columns, runs],
    ['XY 3 × 20 000 with connect', { type: 'xy', connect: true }, xy, runs],
    ['dose chart with 4PL fit', { type: 'dose', theme: 'nature', fit: 'fourpl', logX: true }, dose, runs * 10],
  ];
  // Every case warms up before the first is timed: the first renders of
  // multi-megabyte texts grow the heap, and whichever case ran first would pay.
  for (const [, graph, table] of cases) for (let i = 0; i < 3; i++) global.QuarnChart.render(graph, table);
  const charts = {};
  for (const [name, graph, table, n] of cases) {
    const times = [];
    for (let i = 0; i < n; i++) {
      const t0 = now();
      global.QuarnChart.render(graph, table);
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    charts[name] = times[Math.floor(times.length / 2)];
  }
  return { starts, charts };
}

function report(where, { starts, charts }) {
  console.log(`-- ${where}`);
  for (const [name, ms] of Object.entries(starts)) console.log(`  ${name.padEnd(30)} script start to ready ${ms.toFixed(1).padStart(8)} ms`);
  for (const [name, ms] of Object.entries(charts)) console.log(`  ${name.padEnd(30)} render median        ${ms.toFixed(2).padStart(8)} ms`);
}

// The page side: the script texts come through XHR (the desktop program's
// scheme refuses fetch) and run by indirect eval, as a classic script would.
async function inPage(page, runs) {
  return page.evaluate(async ([source, files, count]) => {
    const list = [];
    for (const { file, global } of files) {
      const text = await new Promise((resolve, reject) => {
        const xhr = new XMLHttpRequest();
        xhr.open('GET', '/app/js/' + file);
        xhr.onload = () => resolve(xhr.responseText);
        xhr.onerror = reject;
        xhr.send();
      });
      list.push({ global, text });
    }
    const measureIn = (0, eval)('(' + source + ')');
    const load = (text) => (0, eval)(text);
    return measureIn(load, window, count, list);
  }, [measure.toString(), engines.map((e) => ({ file: e.file, global: e.global })), runs]);
}

async function main() {
  console.log('Engine scripts');
  for (const e of engines) {
    const raw = Buffer.byteLength(e.text);
    const brotli = zlib.brotliCompressSync(e.text).length;
    console.log(`  ${e.file.padEnd(14)} ${(raw / 1024).toFixed(0).padStart(6)} KB raw ${(brotli / 1024).toFixed(0).padStart(6)} KB Brotli`);
  }

  const context = vm.createContext({ console, TextDecoder, Buffer, performance: require('perf_hooks').performance });
  // Each script starts in a fresh context, as on a page; the renders are timed
  // through require, as Node's callers use them (every global lookup inside a
  // vm context goes through its interceptor, which no caller pays).
  const { starts } = await measure((text) => vm.runInContext(text, context), context, 1, engines);
  const required = { performance: require('perf_hooks').performance, QuarnChart: require(path.join(scripts, 'chart.js')).QuarnChart };
  const { charts } = await measure(() => {}, required, 15, []);
  report(`Node ${process.version}`, { starts, charts });

  const server = await startServer(web);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(server.url + '/assets/favicon.svg');
    report(`Chromium ${browser.version()}`, await inPage(page, 15));
  } finally {
    await browser.close();
    await server.close();
  }

  if (!fs.existsSync(desktop.PROGRAM) || build !== path.join(root, 'build')) {
    console.log('-- desktop program: not built (it embeds build/web)');
    return;
  }
  const xvfb = await desktop.startXvfb();
  const home = desktop.makeHome();
  const host = await desktop.launchHost({ display: xvfb.display, home });
  try {
    const page = await host.page();
    await page.waitForLoadState('load');
    // The workbench page's content security policy refuses eval: measure in
    // a document of the same origin without one.
    await page.goto(new URL('/assets/favicon.svg', page.url()).href);
    report('desktop program (Qt 6.4 web engine)', await inPage(page, 15));
  } finally {
    await host.stop();
    await xvfb.stop();
    desktop.removeHome(home);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
