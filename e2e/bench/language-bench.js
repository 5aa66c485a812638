'use strict';
// Benchmark, not a test: switching the interface language in Chromium,
// Chinese → English and back, on the demonstration project with the data
// view shown and on a 10 000-row table. Each figure is the time from the
// call to the laid-out page (the switch itself plus the style and layout
// work it causes), the time to the next frame on screen, and the page's
// main-thread CPU time for the switch up to that frame (which other work on
// a shared machine disturbs less than the wall clock).
// Goal: at most 50 ms each way.
// Run after `make web`: node e2e/bench/language-bench.js [runs]
const { startServer, launchBrowser } = require('../lib/browser');
const { median, openTimedPage } = require('../lib/bench');

const RUNS = Number(process.argv[2]) || 15;
const ROWS = 10000;

const worst = (xs) => Math.max(...xs);
const ms = (x) => x.toFixed(1).padStart(7) + ' ms';

// One switch in the page: resolves to { laidOut, frame } in milliseconds.
function switchTo(page, lang) {
  return page.evaluate((next) => new Promise((resolve) => {
    const start = performance.now();
    QuarnI18n.setLang(next);
    void document.body.offsetHeight;
    const laidOut = performance.now() - start;
    requestAnimationFrame(() => setTimeout(() => resolve({ laidOut, frame: performance.now() - start })));
  }), lang);
}

async function measure(page, threadTime, label) {
  const way = (to) => ({ to, laidOut: [], frame: [], cpu: [] });
  const ways = { 'zh → en': way('en'), 'en → zh': way('zh') };
  for (let run = 0; run < RUNS; run++) {
    for (const w of Object.values(ways)) {
      const cpuBefore = await threadTime();
      const figures = await switchTo(page, w.to);
      w.cpu.push(await threadTime() - cpuBefore);
      w.laidOut.push(figures.laidOut);
      w.frame.push(figures.frame);
    }
  }
  const texts = await page.evaluate(() => document.body.querySelectorAll('*').length);
  console.log(`${label} (${texts} elements, ${RUNS} runs each way)`);
  for (const [name, w] of Object.entries(ways)) {
    console.log(`  ${name}: laid out median ${ms(median(w.laidOut))}, worst ${ms(worst(w.laidOut))};` +
      ` next frame median ${ms(median(w.frame))}, worst ${ms(worst(w.frame))};` +
      ` CPU median ${ms(median(w.cpu))}, worst ${ms(worst(w.cpu))}`);
  }
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { context, page, threadTime } = await openTimedPage(browser, server);
    await page.evaluate(() => { const w = document.getElementById('welcome'); if (w) w.remove(); });
    await measure(page, threadTime, 'demonstration project, data view');

    await page.evaluate((rows) => {
      const table = createTable('column', '一万行');
      table.columns = ['对照', '低剂量', '中剂量', '高剂量'].map((name, c) => ({
        name,
        values: Array.from({ length: rows }, (_, i) => 10 + c * 5 + ((i * 7919 + c * 104729) % 1000) / 100),
      }));
      state.project.tables.push(table);
      state.activeTableId = table.id;
      state.view = 'data';
      renderAll();
    }, ROWS);
    await page.waitForFunction((rows) => activeTable().columns[0].values.length === rows, ROWS);
    await measure(page, threadTime, `${ROWS}-row table, data view`);
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
