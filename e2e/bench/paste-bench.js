'use strict';
// Benchmark, not a test: pastes a 10 000 × 10 block into a new table in
// Chromium and prints how long the grid takes to reach the screen, then
// scrolls half-way down, types into a cell there and checks that neither
// rebuilt the grid.
// Run after `make web`: node e2e/bench/paste-bench.js [runs]
const { startServer, launchBrowser } = require('../lib/browser');
const { median, openTimedPage, pasteText } = require('../lib/bench');

const ROWS = 10000;
const COLS = 10;
const RUNS = Number(process.argv[2]) || 3;

const ms = (x) => x.toFixed(0).padStart(6) + ' ms';

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  const text = pasteText(ROWS, COLS);
  const pastes = [];
  let typing;
  let scroll;
  let breakdown;
  try {
    for (let run = 0; run < RUNS; run++) {
      const { context, page, threadTime } = await openTimedPage(browser, server);
      await page.click('[data-cmd="addTable"]');
      await page.waitForSelector('#gridWrap [contenteditable][aria-label="第 1 行 A 组"]');
      // Script time (paste handler, parse, write, grid HTML, inspector) and
      // time until the next frame has been produced with the new grid.
      await page.evaluate((t) => { window.__block = t; }, text);
      const cpuBefore = await threadTime();
      const paste = await page.evaluate(() => new Promise((resolve) => {
        const t = window.__block;
        const box = document.querySelector('#gridWrap [contenteditable]');
        const data = new DataTransfer();
        data.setData('text/plain', t);
        const start = performance.now();
        box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        const handled = performance.now();
        requestAnimationFrame(() => setTimeout(() => resolve({
          handled: handled - start,
          onScreen: performance.now() - start,
          rows: document.querySelectorAll('#gridWrap .sheet-row[data-r]').length,
          cells: document.querySelectorAll('#gridWrap [contenteditable]').length,
        }), 0));
      }));
      paste.cpu = await threadTime() - cpuBefore;
      pastes.push(paste);

      // Where the time goes, on the pasted table: each step alone.
      if (run === 0) {
        breakdown = await page.evaluate((t) => {
          const table = activeTable();
          const steps = {};
          let t0 = performance.now();
          writeBlock(table, pasteBlock(t), 0, 0);
          steps['parse and write'] = performance.now() - t0;
          t0 = performance.now();
          renderGrid(table);
          steps['grid (frame and window)'] = performance.now() - t0;
          t0 = performance.now();
          document.body.offsetHeight;
          steps['layout'] = performance.now() - t0;
          t0 = performance.now();
          renderInspector();
          steps['inspector'] = performance.now() - t0;
          return steps;
        }, text);
      }

      if (run === 0) {
        // Scrolling half-way down redraws the window, not the grid.
        await page.evaluate(() => { document.querySelector('#gridWrap .sheet').__kept = true; });
        scroll = await page.evaluate(() => new Promise((resolve) => {
          const wrap = document.getElementById('gridWrap');
          const stage = wrap.closest('.stage');
          const above = wrap.querySelector('.sheet-space');
          const rowPx = parseFloat(getComputedStyle(wrap).getPropertyValue('--sheet-row-h'));
          const start = performance.now();
          stage.scrollTop += above.getBoundingClientRect().top - stage.getBoundingClientRect().top + 4990 * rowPx;
          requestAnimationFrame(() => setTimeout(() => resolve({
            onScreen: performance.now() - start,
            drawn: !!document.querySelector('#gridWrap [aria-label="第 5000 行 组 5"]'),
          }), 0));
        }));
        const box = page.getByRole('gridcell', { name: '第 5000 行 组 5', exact: true });
        await box.click();
        await page.keyboard.press('Control+A');
        const keys = '12345.6';
        const start = Date.now();
        await page.keyboard.type(keys);
        const typed = Date.now() - start;
        await page.waitForTimeout(400);
        const save = await page.evaluate(() => {
          const t0 = performance.now();
          writeAutosave();
          return performance.now() - t0;
        });
        typing = {
          keys: keys.length,
          typed,
          kept: await page.evaluate(() => document.querySelector('#gridWrap .sheet').__kept === true),
          focused: await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
          value: await page.evaluate(() => activeTable().columns[4].values[4999]),
          save,
          label: await page.locator('#saveState').innerText(),
        };
      }
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log('paste ' + ROWS + ' × ' + COLS + ' (' + (text.length / 1e6).toFixed(1) + ' MB of text), ' + RUNS + ' runs');
  pastes.forEach((p, i) => console.log('  run ' + (i + 1) + ': handled ' + ms(p.handled) + ', on screen ' + ms(p.onScreen) +
    ', main-thread CPU ' + ms(p.cpu) +
    '  (' + p.rows + ' rows, ' + p.cells + ' boxes)'));
  console.log('  median on screen: ' + ms(median(pastes.map((p) => p.onScreen))) +
    ', median main-thread CPU: ' + ms(median(pastes.map((p) => p.cpu))));
  console.log('  steps (first run, again on the same table): ' +
    Object.entries(breakdown).map(([k, v]) => k + ' ' + v.toFixed(0) + ' ms').join(', '));
  console.log('scroll to row 5000: window redrawn and on screen in ' + ms(scroll.onScreen) + ', row drawn: ' + scroll.drawn);
  console.log('typing ' + typing.keys + ' keys into row 5000: ' + ms(typing.typed) + ' for all keys (driver included)');
  console.log('  grid kept (not rebuilt by the scroll or the typing): ' + typing.kept + ', cell value: ' + typing.value +
    ', focus in "' + typing.focused + '"');
  console.log('  autosave write of the whole project: ' + ms(typing.save) + ', label "' + typing.label + '"');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
