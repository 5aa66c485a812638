'use strict';
// Benchmark, not a test: an ANOVA over 6 × 200 000 values in Chromium. A
// value of the table changes, and the figure is the time from the end of the
// 320 ms typing pause (the rebuild timer firing) to the next frame with the
// rebuilt result page on screen; beside it the statistics alone, and the
// page's main-thread CPU time for the whole change (which other work on a
// shared machine disturbs less than the wall clock).
// Run after `make web`: node e2e/bench/result-rebuild-bench.js [runs]
const { startServer, launchBrowser } = require('../lib/browser');
const { median, openTimedPage } = require('../lib/bench');

const GROUPS = 6;
const VALUES = 200000;
const RUNS = Number(process.argv[2]) || 5;
// The autosave of the big table follows each change; it is left to finish
// before the next run.
const SETTLE_MS = 1500;

const ms = (x) => x.toFixed(1).padStart(7) + ' ms';

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page, threadTime } = await openTimedPage(browser, server);
    await page.evaluate(({ groups, values }) => {
      const table = createTable('column', '大表');
      table.columns = [];
      for (let g = 0; g < groups; g++) {
        const column = new Array(values);
        for (let i = 0; i < values; i++) column[i] = 50 + g + ((i * 7919 + g * 104729) % 1000) / 50;
        table.columns.push({ name: '组 ' + (g + 1), values: column });
      }
      state.project.tables.push(table);
      state.activeTableId = table.id;
      runAnalysis('anova', { kind: 'anova' });
    }, { groups: GROUPS, values: VALUES });
    if ((await page.evaluate(() => state.view)) !== 'result') throw new Error('the ANOVA did not run');

    const onScreen = [];
    const rebuilt = [];
    const statistics = [];
    const cpu = [];
    for (let run = 0; run < RUNS; run++) {
      await page.waitForTimeout(SETTLE_MS);
      const cpuBefore = await threadTime();
      const figures = await page.evaluate((run) => new Promise((resolve) => {
        const table = activeTable();
        const rebuild = window.refreshResults;
        window.refreshResults = (id) => {
          const fired = performance.now();
          window.refreshResults = rebuild;
          const count = rebuild(id);
          const rebuilt = performance.now() - fired;
          requestAnimationFrame(() => setTimeout(() => resolve({ count, rebuilt, onScreen: performance.now() - fired })));
          return count;
        };
        table.columns[0].values[run] = 1000 + run;
        restartStatTimer(table.id);
      }), run);
      cpu.push(await threadTime() - cpuBefore);
      if (figures.count !== 1) throw new Error('no rebuild');
      onScreen.push(figures.onScreen);
      rebuilt.push(figures.rebuilt);
      statistics.push(await page.evaluate(() => {
        const groups = activeTable().columns.map((c) => ({ name: c.name, values: c.values }));
        const start = performance.now();
        QuarnStats.anova1(groups);
        return performance.now() - start;
      }));
    }
    console.log('ANOVA over ' + GROUPS + ' × ' + VALUES + ' values, median of ' + RUNS + ' runs:');
    console.log('  rebuild timer fired → result page on screen ' + ms(median(onScreen)) + '   (goal ≤ 60 ms)');
    console.log('  of which refreshResults (result and page)    ' + ms(median(rebuilt)));
    console.log('  the statistics alone (QuarnStats.anova1)     ' + ms(median(statistics)));
    console.log('  main-thread CPU time of the whole change     ' + ms(median(cpu)));
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
