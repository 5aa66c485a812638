'use strict';
// Benchmark, not a test: in Chromium, an inspector edit on a demonstration
// graph until the new chart is on screen (goal: one frame, 16 ms); a 4 × 25 000
// column-scatter graph drawn (renderer and DOM insertion timed apart); PNG
// (goal 300 ms) and PDF (goal 600 ms) export of a 760 × 520 chart, from the
// click to the bytes, with the download replaced by a recorder.
// Run after `make web`: node e2e/bench/graph-bench.js [runs]
const { startServer, launchBrowser } = require('../lib/browser');

const RUNS = Number(process.argv[2]) || 7;
const GROUP_SIZE = 25000;

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1).padStart(8) + ' ms';

function recordDownloads() {
  window.__done = [];
  window.showSaveFilePicker = undefined;
  // Keeps the bytes instead of offering a download; the export ends here.
  window.addEventListener('DOMContentLoaded', () => {
    window.downloadBlob = (data, mime, name) => { window.__done.push([name, performance.now()]); };
  });
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(recordDownloads);
  await page.goto(server.url + '/app/index.html');
  await page.waitForSelector('#gridWrap [contenteditable]');
  await page.click('[data-graph-id="g_demo_1"]');
  const results = [];
  try {
    // An edit: the input event on the Y-title box until the next frame.
    const edits = [];
    for (let run = 0; run < RUNS * 3; run++) {
      edits.push(await page.evaluate((n) => new Promise((resolve) => {
        const box = document.querySelector('#inspector [data-graph-field="yTitle"]');
        box.value = '转染效率 ' + n;
        const start = performance.now();
        box.dispatchEvent(new Event('input', { bubbles: true }));
        const handled = performance.now();
        requestAnimationFrame(() => setTimeout(() => resolve({ handled: handled - start, frame: performance.now() - start })));
      }), run));
    }
    results.push(['inspector edit → chart re-rendered (script)', median(edits.map((e) => e.handled))]);
    results.push(['inspector edit → next frame painted', median(edits.map((e) => e.frame))]);

    // A large column scatter: the renderer, then the view (render + insert).
    const large = [];
    for (let run = 0; run < Math.min(RUNS, 3); run++) {
      large.push(await page.evaluate((n) => new Promise((resolve) => {
        const values = (k) => Array.from({ length: n }, (_, i) => 10 + k * 15 + ((i * 7919) % 1000) / 100);
        const table = { id: 't_big', name: 'big', type: 'column', yLabel: 'Y', xLabel: '组别',
          columns: [0, 1, 2, 3].map((k) => ({ name: 'G' + k, values: values(k) })) };
        state.project.tables = state.project.tables.filter((t) => t.id !== 't_big').concat([table]);
        const graph = { id: 'g_big', name: 'big', tableId: 't_big', type: 'columnScatter' };
        state.project.graphs = state.project.graphs.filter((g) => g.id !== 'g_big').concat([graph]);
        state.activeGraphId = 'g_big';
        let t0 = performance.now();
        const figure = QuarnChart.render(graph, table);
        const render = performance.now() - t0;
        const stage = document.getElementById('chartStage');
        t0 = performance.now();
        stage.innerHTML = '<div class="figure-sheet">' + figure.svg + '</div>';
        const insert = performance.now() - t0;
        t0 = performance.now();
        renderGraphView();
        const view = performance.now() - t0;
        requestAnimationFrame(() => setTimeout(() => resolve({
          render, insert, view, frame: performance.now() - t0, bytes: figure.svg.length,
        })));
      }), GROUP_SIZE));
    }
    results.push([`4 × ${GROUP_SIZE} column scatter: QuarnChart.render`, median(large.map((l) => l.render))]);
    results.push(['  its SVG inserted into the page (innerHTML)', median(large.map((l) => l.insert))]);
    results.push(['  renderGraphView until the next frame', median(large.map((l) => l.frame))]);
    results.push(['  SVG text (kB, not ms)', large[0].bytes / 1000]);
    await page.evaluate(() => { state.activeGraphId = 'g_demo_1'; renderAll(); });

    // Exports of the 760 × 520 chart, from the click to the finished bytes.
    for (const [command, label] of [['exportPng', 'PNG export 760 × 520 at 3×'], ['exportPdf', 'PDF export 760 × 520 at 4×']]) {
      const times = [];
      for (let run = 0; run < RUNS; run++) {
        times.push(await page.evaluate((c) => {
          window.__done = [];
          const start = performance.now();
          runCommand(c);
          return new Promise((resolve) => {
            (function wait() {
              if (window.__done.length) resolve(window.__done[0][1] - start);
              else setTimeout(wait, 1);
            }());
          });
        }, command));
      }
      results.push([label, median(times)]);
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`graph view and figure export in Chromium (median of ${RUNS} runs or fewer)`);
  for (const [label, value] of results) console.log('  ' + label.padEnd(48) + ms(value));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
