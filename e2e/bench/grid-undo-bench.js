'use strict';
// Benchmark, not a test: the grid as a spreadsheet and its undo history on a
// 10 000 × 10 table, in Chromium and in the desktop program (under Xvfb)
// side by side. Times run from the key's event to the frame after it was
// painted (requestAnimationFrame, then a task); on a shared machine they are
// upper bounds, so the load average is printed with them.
//   node e2e/bench/grid-undo-bench.js [runs]      (after `make`)
const fs = require('fs');
const os = require('os');
const { startServer, launchBrowser } = require('../lib/browser');
const desktop = require('../lib/desktop');

const RUNS = Number(process.argv[2]) || 3;
const ROWS = 10000;
const COLS = 10;
const GOALS = { typing: 16, selectCopy: 150, undoPaste: 50, memory: 2 };

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x == null ? '—' : x.toFixed(1) + ' ms');

function block() {
  const lines = [];
  for (let r = 0; r < ROWS; r++) {
    const cells = [];
    for (let c = 0; c < COLS; c++) cells.push(((r * 7 + c * 13) % 1000) / 10 + 0.01);
    lines.push(cells.join('\t'));
  }
  return lines.join('\n');
}

// In the page: a promise for the time from the next `type` event to the frame
// after the one its handlers changed.
function armPaintTimer(type) {
  window.__benchPaint = new Promise((resolve) => {
    document.addEventListener(type, function once(event) {
      document.removeEventListener(type, once, true);
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
    }, true);
  });
}

// In the page: the script time of the next key in a cell, from its keydown
// to the end of its input event's handlers (the document's listener runs
// last, after the grid's own).
function armScriptTimer() {
  window.__benchScript = new Promise((resolve) => {
    let start = 0;
    document.addEventListener('keydown', () => { start = performance.now(); }, { capture: true, once: true });
    document.addEventListener('input', () => resolve(performance.now() - start), { once: true });
  });
}

// Clicks the centre of the first element `selector` finds. (Locator clicks
// need a newer engine than the desktop program's.)
async function clickAt(page, selector) {
  const box = await page.evaluate((s) => {
    const el = document.querySelector(s);
    el.scrollIntoView({ block: 'center' });
    const r = el.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector);
  await page.mouse.click(box.x, box.y);
}

// Waits until the results, the group overview and the autosave that follow
// an edit have run, so they do not fall into the next measurement.
async function settle(page) {
  await page.waitForFunction(() => !state._statTimer && !state.saveTimer &&
    !document.getElementById('saveState').classList.contains('saving'), null, { timeout: 60000 });
  await page.waitForTimeout(300);
}

async function timedKey(page, key, type = 'keydown') {
  await page.evaluate(armPaintTimer, type);
  await page.keyboard.press(key);
  return page.evaluate(() => window.__benchPaint);
}

// A new table with the block pasted into its first cell, the way the grid's
// paste handler receives it; the page settles (results, autosave) afterwards.
async function pasteBigTable(page, text) {
  await page.evaluate(() => addTable());
  await page.waitForFunction(() => document.querySelector('#gridWrap [contenteditable]'));
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    const box = document.querySelector('#gridWrap [contenteditable]');
    box.focus();
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await page.waitForFunction((n) => activeTable().columns[0].values.length >= n, ROWS);
  await settle(page);
}

async function measureTimes(page, text) {
  const out = {
    typing: [], typingFirst: [], typingScript: [], floor: [], selectAll: [], copy: [], copyHandled: [], undo: [], undoScript: [], undoOver: [], undoOverScript: [],
  };
  for (let run = 0; run < RUNS; run++) {
    await pasteBigTable(page, text);
    // Typing into a cell of the big table: the first key replaces, the others add.
    const cell = '#gridWrap .sheet-row[data-r="4"] > .sheet-cell:nth-child(5)';
    await clickAt(page, cell);
    await settle(page);
    out.typingFirst.push(await timedKey(page, '7'));
    for (const key of ['2', '.', '5', '4']) {
      await page.waitForTimeout(100);
      await page.evaluate(armScriptTimer);
      out.typing.push(await timedKey(page, key));
      out.typingScript.push(await page.evaluate(() => window.__benchScript));
    }
    await page.keyboard.press('Enter');
    await settle(page);

    // The floor: a key that changes nothing, from its event to the next
    // painted frame, on this machine at this moment.
    await page.evaluate(() => document.activeElement.blur());
    for (let n = 0; n < 3; n++) out.floor.push(await timedKey(page, 'Shift'));

    // Ctrl+A, then the copy of the whole table.
    await clickAt(page, cell);
    await settle(page);
    out.selectAll.push(await timedKey(page, 'Control+a'));
    const copied = await page.evaluate(() => {
      const data = new DataTransfer();
      const start = performance.now();
      document.activeElement.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
      const handled = performance.now() - start;
      return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve({
        handled, painted: performance.now() - start, length: data.getData('text/plain').length,
      }), 0)));
    });
    if (copied.length < ROWS * COLS) throw new Error('the copy held ' + copied.length + ' characters');
    out.copy.push(copied.painted);
    out.copyHandled.push(copied.handled);

    // Undo of the typing, then of the paste itself (Ctrl+Z each).
    await page.keyboard.press('Escape');
    await page.evaluate(() => document.activeElement.blur());
    await timedKey(page, 'Control+z');
    await settle(page);
    const before = await page.evaluate(() => activeTable().columns[0].values.length);
    out.undo.push(await timedKey(page, 'Control+z'));
    const after = await page.evaluate(() => activeTable().columns[0].values.filter((v) => v !== null).length);
    if (before < ROWS || after !== 0) throw new Error(`the undo left ${after} cells (of ${before} rows)`);
    // The history's own share: redo and undo again, script only.
    out.undoScript.push(await page.evaluate(() => {
      redoStep();
      const start = performance.now();
      moveHistory(projectHistory.at - 1);
      return performance.now() - start;
    }));
    await page.evaluate(() => renderAll());

    // The same block pasted over a filled table: its undo writes back every cell.
    await pasteBigTable(page, text);
    await page.evaluate((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t.replace(/1/g, '2'));
      const box = document.querySelector('#gridWrap [contenteditable]');
      box.focus();
      box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      box.blur();
    }, text);
    await settle(page);
    out.undoOver.push(await timedKey(page, 'Control+z'));
    if (await page.evaluate(() => activeTable().columns[0].values[1]) !== 0.7 + 0.01) throw new Error('the undo over a table did not restore it');
    out.undoOverScript.push(await page.evaluate(() => {
      redoStep();
      const start = performance.now();
      moveHistory(projectHistory.at - 1);
      return performance.now() - start;
    }));
    await page.evaluate(() => renderAll());
    await settle(page);
  }
  return out;
}

// Heap of the page after a full garbage collection, in bytes: the least of
// three readings, as other work of the page (timers, the autosave) may
// hold passing garbage at any one of them.
async function heap(cdp) {
  let least = Infinity;
  for (let n = 0; n < 3; n++) {
    await cdp.send('HeapProfiler.collectGarbage');
    least = Math.min(least, (await cdp.send('Runtime.getHeapUsage')).usedSize);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return least;
}

// A 10 000 × 10 table's own heap, and what a hundred steps of typed cells
// in it add to the history (its first snapshot included).
async function measureMemory(page, cdp) {
  // Only the new table's history is measured: the project's other steps go.
  await page.evaluate(() => { window.__benchTable = null; resetHistory(); });
  const empty = await heap(cdp);
  await page.evaluate(({ rows, cols }) => {
    const table = createTable('column', 'memory');
    table.columns = Array.from({ length: cols }, (_, c) => ({
      name: 'c' + c, values: Array.from({ length: rows }, (_, r) => ((r * 7 + c * 13) % 1000) / 10 + 0.01),
    }));
    window.__benchTable = table;
  }, { rows: ROWS, cols: COLS });
  const withTable = await heap(cdp);
  await page.evaluate(() => {
    // Only this table's history: the project holds it alone.
    state.project.tables.push(window.__benchTable);
    resetHistory();
  });
  const first = await heap(cdp);
  const cells = await page.evaluate(() => {
    const table = window.__benchTable;
    for (let i = 0; i < 100; i++) {
      table.columns[i % 10].values[(i * 997) % 10000] = -i - 1;
      recordStep('输入');
    }
    const seen = new Set();
    let count = 0;
    const walk = (value) => {
      if (!value || typeof value !== 'object' || seen.has(value)) return;
      seen.add(value);
      if (Array.isArray(value)) {
        if (value.every((v) => typeof v !== 'object' || v === null)) count += value.length;
        value.forEach(walk);
        return;
      }
      Object.values(value).forEach(walk);
    };
    projectHistory.states.forEach((s) => walk(s.tables[s.tables.length - 1]));
    return { count, steps: projectHistory.steps.length };
  });
  const hundred = await heap(cdp);
  return {
    table: withTable - empty,
    firstSnapshot: first - withTable,
    history: hundred - withTable,
    cells: cells.count,
    steps: cells.steps,
  };
}

async function inChromium(text) {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
    const page = await context.newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    const times = await measureTimes(page, text);
    await settle(page);
    const cdp = await context.newCDPSession(page);
    const memory = await measureMemory(page, cdp);
    return { times, memory };
  } finally {
    await browser.close();
    await server.close();
  }
}

async function inDesktop(text) {
  if (!fs.existsSync(desktop.PROGRAM)) return null;
  const x = await desktop.startXvfb();
  const home = desktop.makeHome();
  try {
    const host = await desktop.launchHost({ display: x.display, home });
    try {
      const page = await host.page();
      await page.waitForFunction(() => typeof state === 'object' && state && state.project, null, { timeout: 120000 });
      await page.waitForFunction(() => document.querySelector('#gridWrap [contenteditable]'));
      const times = await measureTimes(page, text);
      await settle(page);
      const cdp = await page.context().newCDPSession(page);
      const memory = await measureMemory(page, cdp);
      return { times, memory };
    } finally {
      await host.stop();
    }
  } finally {
    await x.stop();
    desktop.removeHome(home);
  }
}

function report(name, result) {
  if (!result) {
    console.log(`${name}: not measured (the desktop program is not built)`);
    return;
  }
  const t = result.times;
  const m = result.memory;
  const mb = (bytes) => (bytes / 1048576).toFixed(1) + ' MB';
  console.log(`${name}:`);
  console.log(`  typing to painted cell (10 000 × 10 table): first key ${ms(median(t.typingFirst))}, ` +
    `next keys median ${ms(median(t.typing))}, worst ${ms(Math.max(...t.typing))}, their script ${ms(median(t.typingScript))}; ` +
    `floor (a key that changes nothing) ${ms(median(t.floor))}  (goal ≤ ${GOALS.typing} ms)`);
  console.log(`  select-all + copy of 10 000 × 10: Ctrl+A to painted ${ms(median(t.selectAll))} + copy ${ms(median(t.copy))} ` +
    `(handler ${ms(median(t.copyHandled))}) = ${ms(median(t.selectAll) + median(t.copy))}  (goal ≤ ${GOALS.selectCopy} ms)`);
  console.log(`  undo of a 10 000 × 10 paste: into a new table, Ctrl+Z to painted ${ms(median(t.undo))} (history restore ` +
    `alone ${ms(median(t.undoScript))}); over a filled table ${ms(median(t.undoOver))} (history restore ` +
    `alone ${ms(median(t.undoOverScript))})  (goal ≤ ${GOALS.undoPaste} ms)`);
  console.log(`  memory: table ${mb(m.table)}, history of ${m.steps} typed steps ${mb(m.history)} ` +
    `(first snapshot ${mb(m.firstSnapshot)}) = ${(m.history / m.table).toFixed(2)}× the table; ` +
    `${m.cells} cells held for the table's 100 000  (goal ≤ ${GOALS.memory}×)`);
}

async function main() {
  const text = block();
  const load = os.loadavg().map((x) => x.toFixed(2)).join(' ');
  console.log(`grid and undo history, ${RUNS} runs, medians; load average ${load} on ${os.cpus().length} cores ` +
    '(a shared machine: upper bounds)');
  report('Chromium', await inChromium(text));
  report('desktop program', await inDesktop(text));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
