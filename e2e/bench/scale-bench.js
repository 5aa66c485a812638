'use strict';
// Benchmark, not a test: the workloads of large labs, in Chromium and in the
// desktop program side by side, each beside its floor measured in the same
// run. Figures are medians; on a shared machine they are upper bounds, so
// the load average is printed with them.
//   node e2e/bench/scale-bench.js [runs] [--only=graph,png,schematic,large,start,paste,import,scroll]   (after `make`)
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, launchBrowser } = require('../lib/browser');
const desktop = require('../lib/desktop');
const { median, pasteText } = require('../lib/bench');

const RUNS = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a))) || 3;
// Sections to run (all when not named): graph, png, schematic, large, start,
// paste, import, scroll.
const ONLY = (process.argv.find((a) => a.startsWith('--only=')) || '--only=').slice(7).split(',').filter(Boolean);
const want = (section) => !ONLY.length || ONLY.includes(section);
const DRAFT_MB = 60;
const PASTE_ROWS = 10000;
const PASTE_COLS = 10;
const IMPORT_ROWS = 100000;
// Files of two columns (the size of the first measurements) and of ten.
const IMPORT_COLS = [2, 10];
// The scrolling passes the whole table in steps of this many rows a frame.
const SCROLL_ROWS_PER_FRAME = 200;

// A floor of a few milliseconds keeps its tenths.
const fine = (x) => (x < 10 ? x.toFixed(1) + ' ms' : cell(x).trim());
const cell = (x) => (x == null ? '—' : x >= 1000 ? (x / 1000).toFixed(2) + ' s' : x.toFixed(0) + ' ms').padStart(10);

// In the page: a column table of `points` values in four groups and a column
// scatter of it, shown; then `runs` edits of its Y title until the next frame,
// with the engine's own render of the same figure as the floor.
function graphEdit({ points, runs }) {
  const wave = (i, k) => 20 + k * 12 + ((i * 7919 + k * 104729) % 1000) / 40;
  const id = 'b' + points;
  const columns = [0, 1, 2, 3].map((k) => ({ name: 'G' + k, values: Array.from({ length: points / 4 }, (_, i) => wave(i, k)) }));
  const table = { id: 't_' + id, name: id, type: 'column', yLabel: 'Y', xLabel: 'X', columns };
  state.project.tables.push(table);
  const graph = {
    id: 'g_' + id, name: id, tableId: table.id, type: 'columnScatter', theme: 'journal', errorBars: 'sem', showPoints: true,
    jitter: 0.34, showError: true, showLegend: false, showGrid: false, xTitle: 'X', yTitle: 'Y', title: '', width: 760, height: 520,
  };
  state.project.graphs.push(graph);
  state.activeGraphId = graph.id;
  state.view = 'graph';
  renderAll();
  const edits = [];
  const floors = [];
  const one = (n) => new Promise((resolve) => {
    const box = document.querySelector('#inspector [data-graph-field="yTitle"]');
    box.value = 'Y ' + n;
    const start = performance.now();
    box.dispatchEvent(new Event('input', { bubbles: true }));
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
  });
  return (async () => {
    for (let n = 0; n < runs; n++) {
      edits.push(await one(n));
      const t0 = performance.now();
      QuarnChart.render(graph, table);
      floors.push(performance.now() - t0);
    }
    const mid = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    return { value: mid(edits), floor: mid(floors) };
  })();
}

// In the page: the PNG export of the demonstration chart (760 × 520 at three
// times its pixels, 300 dpi) up to the bytes the save takes: the raster, its
// encoding and the pHYs chunk, and on the desktop the base64 the host's save
// command carries, then that text through the bridge to the host and back
// (a command that answers at once, in place of the save dialog). Floors in
// the same run: the SVG drawn on the canvas and read back, the canvas's encoder on
// that drawn canvas, and its pixels read back (where an encoder of our own
// would start: the desktop's engine reads them back slower than its own
// encoder writes the PNG).
function pngExport({ runs }) {
  state.activeGraphId = state.project.graphs[0].id;
  state.view = 'graph';
  renderAll();
  const mid = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const layout = exportLayout();
  const figure = layout.figure;
  const size = rasterSize(figure.width, figure.height, layout.scale);
  const desktop = isDesktop();
  // Each run draws an SVG the page has not loaded yet, as after an edit (a
  // comment changes no pixel).
  let fresh = 0;
  const unseen = () => Object.assign({}, figure, { svg: figure.svg.replace('</svg>', `<!-- ${++fresh} --></svg>`) });
  // The export's own drawing; it is made when the canvas is first read.
  const drawn = () => rasterCanvas(unseen(), layout.scale).then((canvas) => {
    canvas.getContext('2d').getImageData(0, 0, size.width, size.height);
    return canvas;
  });
  const encoded = (canvas) => new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return (async () => {
    const t = { value: [], draw: [], read: [], encode: [], bridge: [] };
    let bytes = 0;
    let base64 = '';
    // The export's own figures first: the floors' full reads leave garbage behind.
    for (let n = 0; n < runs; n++) {
      const t0 = performance.now();
      const png = await rasterizePng(unseen(), layout.scale, layout.dpi);
      if (desktop) base64 = bytesToBase64(png);
      t.value.push(performance.now() - t0);
      bytes = png.length;
    }
    for (let n = 0; desktop && n < runs; n++) {
      const t0 = performance.now();
      await quarnHost.invoke('project_file_exists', { path: '/nonexistent/' + base64 }).catch(() => null);
      t.bridge.push(performance.now() - t0);
    }
    for (let n = 0; n < runs; n++) {
      let t0 = performance.now();
      const canvas = await drawn();
      t.draw.push(performance.now() - t0);
      t0 = performance.now();
      canvas.getContext('2d').getImageData(0, 0, size.width, size.height);
      t.read.push(performance.now() - t0);
      t0 = performance.now();
      await encoded(canvas);
      t.encode.push(performance.now() - t0);
    }
    const out = { bytes, pixels: size.width + ' × ' + size.height };
    for (const key of Object.keys(t)) out[key] = t[key].length ? mid(t[key]) : null;
    return out;
  })();
}

// In the page: the demonstration schematic shown; `runs` times a component
// added as a palette click adds it, then undone, each until the next frame.
// Floors: the engine's drawing of the schematic, the undo snapshot's text
// written and read, and the page showing one changed word (the title above
// the canvas) in its next frame.
function schematicEdit({ runs }) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  const mid = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  state.activeSchematicId = state.project.schematics[0].id;
  state.view = 'schematic';
  state.schemSel = null;
  renderAll();
  const doc = currentRecord('schematic');
  const keys = QuarnSchematic.library().flatMap((category) => category.items.map((entry) => entry.key));
  return (async () => {
    await frame();
    const out = { items: doc.items.length, add: [], undo: [], render: [], snapshot: [], word: [] };
    const title = byId('schemTitle');
    const name = title.textContent;
    for (let n = 0; n < runs; n++) {
      let t0 = performance.now();
      addCompToSchematic(keys[n % keys.length]);
      await frame();
      out.add.push(performance.now() - t0);
      t0 = performance.now();
      QuarnSchematic.render(doc, { selectId: state.schemSel });
      out.render.push(performance.now() - t0);
      t0 = performance.now();
      JSON.parse(schemSnapshotText(doc));
      out.snapshot.push(performance.now() - t0);
      await frame();
      t0 = performance.now();
      undoSchem();
      await frame();
      out.undo.push(performance.now() - t0);
      t0 = performance.now();
      title.textContent = name + ' ' + n;
      await frame();
      out.word.push(performance.now() - t0);
      title.textContent = name;
      await frame();
    }
    const same = doc.items.length === out.items;
    return { items: out.items, same, add: mid(out.add), undo: mid(out.undo), render: mid(out.render), snapshot: mid(out.snapshot), word: mid(out.word) };
  })();
}

// In the desktop page: a project of about `mb` megabytes (fifty tables, blots
// whose strips carry pictures) autosaved for the first time (every text
// encoded), autosaved after an edit, saved into the projects folder and
// opened again, each with the longest gap between frames while it ran; then
// the bridge alone: a draft of that size as a ready Blob written, and read
// back as a text and as a document parsed by the worker. The idle page's
// longest frame over two seconds is the frames' floor; JSON.parse of the
// document on the page's thread is timed too.
function largeProject({ mb }) {
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  let worst = 0;
  let last = performance.now();
  let running = true;
  (function tick() {
    const now = performance.now();
    worst = Math.max(worst, now - last);
    last = now;
    if (running) requestAnimationFrame(tick);
  })();
  const timed = async (work) => {
    await sleep(300);
    // Only gaps inside the work count: the page's thread is free right now.
    worst = 0;
    last = performance.now();
    const t0 = performance.now();
    const value = await work();
    const took = performance.now() - t0;
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    return { value, ms: took, frame: worst };
  };
  return (async () => {
    const out = {};
    out.idle = (await timed(() => sleep(2000))).frame;
    // Pictures as a file's base64 arrives: one flat text each, read from JSON.
    const picture = (n) => 'data:image/png;base64,' + String.fromCharCode(65 + (n % 26)).repeat(1e6 - 30);
    const tables = Array.from({ length: 50 }, (_, t) => ({
      id: 't' + t, name: '表 ' + t, type: 'column', yLabel: 'Y', xLabel: '组别',
      columns: [0, 1, 2, 3].map((k) => ({ name: 'G' + k, values: Array.from({ length: 200 }, (_, i) => ((i * 7 + k * 13 + t) % 97) / 3) })),
    }));
    const blots = Array.from({ length: Math.ceil(mb / 4) }, (_, b) => ({
      id: 'b' + b, name: '印迹 ' + b, width: 760, labelW: 94, meta: {}, lanes: ['1', '2', '3', '4', '5'],
      rows: [0, 1, 2, 3].map((r) => ({ id: `row${b}_${r}`, antibody: 'A' + r, height: 46, image: picture(b * 4 + r), bands: [] })),
    }));
    applyProject(JSON.parse(JSON.stringify({ name: '大项目', tables, graphs: [], results: [], blots, schematics: [] })));
    clearTimeout(state.saveTimer);
    state.saveTimer = null;
    await flushAutosave();
    const fileText = JSON.stringify(projectPayload(), null, 2);
    await sleep(300);
    const parseStart = performance.now();
    JSON.parse(fileText);
    out.parse = performance.now() - parseStart;
    // As after a project built in this session: no text of it written before.
    documentPartBlobs = new WeakMap();
    out.firstAutosave = await timed(() => { scheduleSave(); return flushAutosave(); });
    out.autosave = await timed(() => {
      state.project.tables[0].columns[0].values[0] = 42;
      scheduleSave();
      return flushAutosave();
    });
    out.save = await timed(() => saveProjectFile(false));
    const path = out.save.value;
    clearTimeout(state.saveTimer);
    state.saveTimer = null;
    await flushAutosave();
    out.open = await timed(() => openProjectByPath(path));
    out.opened = state.filePath === path && state.project.blots.length === blots.length;
    clearTimeout(state.saveTimer);
    state.saveTimer = null;
    await flushAutosave();

    const text = JSON.stringify({ app: 'Quarn', version: 1, project: { name: 'x', blots } });
    const blob = new Blob([text]);
    out.bytes = blob.size;
    out.upload = await timed(() => quarnHost.invoke('write_draft', { content: blob }));
    out.download = await timed(() => quarnHost.invoke('read_draft', {}));
    out.same = out.download.value.content.length === text.length;
    out.download.value = null;
    out.parsedDownload = await timed(async () => {
      const answer = await quarnHost.invoke('read_draft', {}, { beside: true });
      return readBesideDocument(answer.content);
    });
    out.parsedSame = out.parsedDownload.value.project.blots.length === blots.length;
    out.parsedDownload.value = null;
    running = false;
    return out;
  })();
}

// A CSV file as R's write.csv(row.names = FALSE) writes one: a header of
// quoted names, then numbers.
function csvText(rows, cols) {
  const lines = [Array.from({ length: cols }, (_, c) => `"V${c + 1}"`).join(',')];
  for (let r = 0; r < rows; r++) {
    const cells = [];
    for (let c = 0; c < cols; c++) cells.push(((r * 7919 + c * 104729) % 100000) / 100);
    lines.push(cells.join(','));
  }
  return lines.join('\n') + '\n';
}

// R's read.csv of the same file, timed inside one R process (its start-up
// left out): the median of `runs` reads, in ms.
function readCsvInR(file, runs) {
  const script = `t <- sapply(1:${runs}, function(i) system.time(read.csv(${JSON.stringify(file)}))[["elapsed"]]); ` +
    'cat(median(t) * 1000)';
  return Number(execFileSync('Rscript', ['-e', script], { encoding: 'utf8' }).trim());
}

// In the page, around one paste of the text into the first cell of a new
// table: pasteSetup makes the table; pasteOnce pastes, from the paste event
// until the next frame, with the time the event itself took; pasteAfter
// takes the longest frame while the deferred work (results, autosave) runs,
// counts the numbers that arrived, reads the same text with split and
// Number() (the floor) and removes the table.
function pasteSetup() {
  return (async () => {
    addTable();
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    await flushAutosave();
    await new Promise((resolve) => setTimeout(resolve, 200));
  })();
}

function pasteOnce() {
  const box = document.querySelector('#gridWrap .sheet-rows [contenteditable]');
  const data = new DataTransfer();
  data.setData('text/plain', window.__benchText);
  return new Promise((resolve) => {
    const start = performance.now();
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    const handled = performance.now() - start;
    requestAnimationFrame(() => setTimeout(() => resolve({ shown: performance.now() - start, handled }), 0));
  });
}

function pasteAfter() {
  const text = window.__benchText;
  return (async () => {
    let after = 0;
    let last = performance.now();
    const end = last + 1500;
    while (performance.now() < end) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = performance.now();
      after = Math.max(after, now - last);
      last = now;
    }
    const table = activeTable();
    const cells = table.columns.reduce((sum, column) => sum + column.values.filter((v) => typeof v === 'number').length, 0);
    const t0 = performance.now();
    const read = text.split('\n').map((line) => line.split('\t').map(Number));
    const floor = performance.now() - t0;
    if (read.length < 2) throw new Error('the floor read nothing');
    state.project.tables = state.project.tables.filter((t) => t !== table);
    state.activeTableId = state.project.tables.length ? state.project.tables[0].id : null;
    resetHistory();
    renderAll();
    await flushAutosave();
    return { after, cells, floor };
  })();
}

// In the page: the CSV text imported as a chosen file, from the call until
// the frame after the table is shown; the rows the table got.
function importOnce() {
  const before = state.project.tables.length;
  const file = new File([window.__benchText], 'bench.csv', { type: 'text/csv' });
  return (async () => {
    const start = performance.now();
    await importCsvFile(file);
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const shown = performance.now() - start;
    const table = state.project.tables.length > before ? state.project.tables[state.project.tables.length - 1] : null;
    clearTimeout(state.saveTimer);
    state.saveTimer = null;
    return { shown, rows: table ? table.columns[0].values.length : 0 };
  })();
}

// The newest imported table removed again.
function importRemove() {
  state.project.tables.pop();
  state.activeTableId = state.project.tables[0].id;
  resetHistory();
  renderAll();
  clearTimeout(state.saveTimer);
  state.saveTimer = null;
}

// In the page: the stage scrolled from the first row of the active table to
// its last, `step` rows a frame, each frame's interval taken. The floor: as
// many frames (at most 240) scrolled a row up and down, each bringing one
// new row into the window, nearly nothing for the page. Each step is
// taken in a task after a frame, as input is handled, so the page's scroll
// handler runs before the next frame is drawn. Also counted: frames drawn
// while the drawn rows did not cover the view.
function scrollFrames({ step }) {
  const longest = state.project.tables.reduce((a, b) => (tableRowCount(b) > tableRowCount(a) ? b : a));
  state.activeTableId = longest.id;
  state.view = 'data';
  renderAll();
  const sheet = currentSheet();
  const stage = sheet.closest('.stage');
  const px = sheetRowPx(sheet);
  const rows = tableRowCount(sheetTable(sheet));
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const stats = (gaps) => {
    const sorted = gaps.slice().sort((a, b) => a - b);
    const total = gaps.reduce((s, g) => s + g, 0);
    return {
      frames: gaps.length,
      median: sorted[Math.floor(sorted.length / 2)],
      p95: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))],
      fps: gaps.length / (total / 1000),
      slow: gaps.filter((g) => g > 1000 / 60 + 0.5).length,
    };
  };
  return (async () => {
    await frame();
    stage.scrollTop = 0;
    await frame();
    await frame();
    const gaps = [];
    let uncovered = 0;
    let last = await frame();
    const end = stage.scrollHeight - stage.clientHeight;
    const channel = new MessageChannel();
    const afterFrame = () => new Promise((resolve) => {
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
    while (stage.scrollTop < end) {
      await afterFrame();
      stage.scrollTop = Math.min(end, stage.scrollTop + step * px);
      const now = await frame();
      gaps.push(now - last);
      last = now;
      const drawn = drawnRows(sheetParts(sheet).rows);
      const view = sheetView(sheet, sheetParts(sheet).above);
      const top = Math.max(0, Math.floor(view.offset / px));
      const bottom = Math.min(rows - 1, Math.ceil((view.offset + view.height) / px) - 1);
      if (!drawn || drawn.first > top || drawn.last < bottom) uncovered++;
    }
    const lastDrawn = drawnRows(sheetParts(sheet).rows);
    const idle = [];
    stage.scrollTop = end - 20 * px;
    await new Promise((resolve) => setTimeout(resolve, 400));
    last = await frame();
    for (let n = 0; n < Math.min(240, gaps.length); n++) {
      await afterFrame();
      stage.scrollTop += (n % 2 ? -1 : 1) * px;
      const now = await frame();
      idle.push(now - last);
      last = now;
    }
    stage.scrollTop = 0;
    return { scroll: stats(gaps), idle: stats(idle), uncovered, rows, reachedLast: !!lastDrawn && lastDrawn.last === rows - 1 };
  })();
}

// Paste, import and scrolling in one page: `side` is 'chromium' or 'desktop'.
// Beside the wall clock, the page's main-thread CPU time of each paste and
// import (what other work on a shared machine disturbs less).
async function tableWork(page, rows, side, files) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const threadTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value * 1000;
  const timed = async (fn, arg) => {
    const before = await threadTime();
    const value = await page.evaluate(fn, arg);
    return Object.assign(value, { cpu: (await threadTime()) - before });
  };
  const medianOf = (list, key) => median(list.map((x) => x[key]));
  if (want('paste')) {
    await page.evaluate((t) => { window.__benchText = t; }, pasteText(PASTE_ROWS, PASTE_COLS));
    const runs = [];
    for (let n = 0; n < RUNS; n++) {
      await page.evaluate(pasteSetup);
      const pasted = await timed(pasteOnce);
      runs.push(Object.assign(pasted, await page.evaluate(pasteAfter)));
    }
    rows.paste[side] = {
      value: medianOf(runs, 'shown'), handled: medianOf(runs, 'handled'), cpu: medianOf(runs, 'cpu'),
      after: medianOf(runs, 'after'), floor: medianOf(runs, 'floor'), cells: runs[0].cells,
    };
  }
  if (want('import') || want('scroll')) {
    for (const cols of IMPORT_COLS) {
      const last = cols === IMPORT_COLS[IMPORT_COLS.length - 1];
      if (!want('import') && !last) continue;
      await page.evaluate((t) => { window.__benchText = t; }, fs.readFileSync(files[cols], 'utf8'));
      const runs = [];
      const count = want('import') ? RUNS : 1;
      for (let n = 0; n < count; n++) {
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
        runs.push(await timed(importOnce));
        // The last table of the widest file stays for the scrolling.
        if (!(want('scroll') && last && n === count - 1)) await page.evaluate(importRemove);
      }
      rows['import' + cols][side] = { value: medianOf(runs, 'shown'), cpu: medianOf(runs, 'cpu'), rows: runs[0].rows };
    }
    await page.evaluate(() => { delete window.__benchText; });
  }
  if (want('scroll')) rows.scroll[side] = await page.evaluate(scrollFrames, { step: SCROLL_ROWS_PER_FRAME });
}

// The disk's own speed for a file of that size, written and synced.
function diskFloor(mb) {
  const file = path.join(os.tmpdir(), `quarn-bench-${process.pid}.bin`);
  const bytes = Buffer.alloc(mb * 1e6, 97);
  const t0 = performance.now();
  const fd = fs.openSync(file, 'w');
  fs.writeSync(fd, bytes);
  fs.fsyncSync(fd);
  fs.closeSync(fd);
  const write = performance.now() - t0;
  const t1 = performance.now();
  fs.readFileSync(file);
  const read = performance.now() - t1;
  fs.rmSync(file);
  return { write, read };
}

// A project document of about `mb` megabytes: the workbench's blank shape
// with fifty tables and blots whose strips carry large pictures.
function bigDraft(mb) {
  const picture = 'data:image/png;base64,' + 'A'.repeat(1e6);
  const tables = Array.from({ length: 50 }, (_, t) => ({
    id: 't' + t, name: '表 ' + t, type: 'column', yLabel: 'Y', xLabel: '组别',
    columns: [0, 1, 2, 3].map((k) => ({ name: 'G' + k, values: Array.from({ length: 200 }, (_, i) => ((i * 7 + k * 13 + t) % 97) / 3) })),
  }));
  const strips = Math.max(1, Math.round(mb * 0.98));
  const blots = Array.from({ length: Math.ceil(strips / 4) }, (_, b) => ({
    id: 'b' + b, name: '印迹 ' + b, width: 760, labelW: 94, meta: {}, lanes: ['1', '2', '3', '4', '5'],
    rows: [0, 1, 2, 3].map((r) => ({ id: `row${b}_${r}`, antibody: 'A' + r, height: 46, image: picture, bands: [] })),
  }));
  const project = { name: '大项目', tables, graphs: [], results: [], blots, schematics: [] };
  return JSON.stringify({ app: 'Quarn', version: 1, savedAt: new Date().toISOString(), project });
}

// Seconds from the program's start to its page reporting the workbench started.
async function timedStart(session, home) {
  const t0 = performance.now();
  const host = await desktop.launchHost({ display: session.display, home, extraEnv: { QUARN_REPORT_PAGE_LOAD: '1' } });
  try {
    await desktop.waitFor(() => /page-started/.test(host.output()), { timeout: 300000, interval: 20, what: 'the start-up report' });
    return performance.now() - t0;
  } finally {
    await host.stop();
  }
}

async function inChromium(rows, files) {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    await tableWork(page, rows, 'chromium', files);
    if (want('schematic')) rows.schematic.chromium = await page.evaluate(schematicEdit, { runs: Math.max(RUNS, 5) });
    if (want('png')) rows.png.chromium = await page.evaluate(pngExport, { runs: RUNS });
    if (want('graph')) {
      for (const points of [10000, 100000]) rows['graph' + points].chromium = await page.evaluate(graphEdit, { points, runs: RUNS });
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

async function inDesktop(rows, files) {
  if (!fs.existsSync(desktop.PROGRAM)) return;
  const x = await desktop.startXvfb();
  const homes = [];
  const home = () => {
    const made = desktop.makeHome();
    homes.push(made);
    return made;
  };
  try {
    const host = await desktop.launchHost({ display: x.display, home: home() });
    try {
      const page = await host.page();
      await page.waitForFunction(() => typeof state === 'object' && state && state.project, null, { timeout: 120000 });
      await tableWork(page, rows, 'desktop', files);
      if (want('schematic')) rows.schematic.desktop = await page.evaluate(schematicEdit, { runs: Math.max(RUNS, 5) });
      if (want('png')) rows.png.desktop = await page.evaluate(pngExport, { runs: RUNS });
      if (want('graph')) {
        for (const points of [10000, 100000]) rows['graph' + points].desktop = await page.evaluate(graphEdit, { points, runs: RUNS });
      }
      if (want('large')) rows.large = await page.evaluate(largeProject, { mb: DRAFT_MB });
    } finally {
      await host.stop();
    }
    const blank = [];
    const loaded = [];
    const draft = bigDraft(DRAFT_MB);
    for (let n = 0; n < (want('start') ? RUNS : 0); n++) {
      blank.push(await timedStart(x, home()));
      const withDraft = home();
      const folder = path.join(withDraft, 'data', 'Vantri Quarn');
      fs.mkdirSync(folder, { recursive: true });
      fs.writeFileSync(path.join(folder, 'draft.json'), draft);
      loaded.push(await timedStart(x, withDraft));
    }
    if (blank.length) rows.start = { blank: median(blank), loaded: median(loaded), mb: draft.length / 1e6 };
  } finally {
    await x.stop();
    for (const made of homes) desktop.removeHome(made);
  }
}

async function main() {
  const rows = { graph10000: {}, graph100000: {}, png: {}, schematic: {}, paste: {}, scroll: {} };
  const files = {};
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-bench-'));
  for (const cols of IMPORT_COLS) {
    rows['import' + cols] = {};
    files[cols] = path.join(scratch, `rows${IMPORT_ROWS}x${cols}.csv`);
    fs.writeFileSync(files[cols], csvText(IMPORT_ROWS, cols));
  }
  const loadBefore = os.loadavg()[0];
  try {
    if (['graph', 'png', 'schematic', 'paste', 'import', 'scroll'].some(want)) await inChromium(rows, files);
    await inDesktop(rows, files);
    if (want('import')) for (const cols of IMPORT_COLS) rows['import' + cols].r = readCsvInR(files[cols], RUNS);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  const disk = diskFloor(DRAFT_MB);
  const loadAfter = os.loadavg()[0];

  console.log(`large projects, Chromium and the desktop program (median of ${RUNS}; load average ${loadBefore.toFixed(1)} → ${loadAfter.toFixed(1)} on ${os.cpus().length} cores)`);
  console.log('  ' + 'workload'.padEnd(46) + 'Chromium'.padStart(10) + 'desktop'.padStart(10) + '   floor in the same run');
  const line = (label, a, b, floor) => console.log('  ' + label.padEnd(46) + cell(a) + cell(b) + '   ' + floor);
  for (const points of [10000, 100000]) {
    const row = rows['graph' + points];
    const floor = [row.chromium, row.desktop].map((r) => (r ? cell(r.floor).trim() : '—')).join(' / ');
    line(`edit → chart on screen, ${points} points`, row.chromium && row.chromium.value, row.desktop && row.desktop.value,
      `engine render ${floor}`);
  }
  if (rows.start) {
    line(`start with a ${rows.start.mb.toFixed(0)} MB draft`, null, rows.start.loaded, `blank start ${cell(rows.start.blank).trim()}`);
  }
  if (rows.large) {
    const large = rows.large;
    const idle = `idle page's longest frame ${cell(large.idle).trim()}`;
    const floors = {
      firstAutosave: `disk write ${cell(disk.write).trim()}`,
      autosave: `disk write ${cell(disk.write).trim()}`,
      save: `disk write ${cell(disk.write).trim()}`,
      open: `disk read ${cell(disk.read).trim()}; JSON.parse on the page's thread ${cell(large.parse).trim()}`,
    };
    for (const [name, label] of [['firstAutosave', 'autosave, every text encoded'], ['autosave', 'autosave after an edit'],
      ['save', 'save into the projects folder'], ['open', 'open (read, parse, show)']]) {
      line(`${label}, ${DRAFT_MB} MB project`, null, large[name].ms, floors[name]);
      line('  longest frame while it ran', null, large[name].frame, idle);
    }
    const rate = (r) => `${(large.bytes / 1e6 / (r.ms / 1000)).toFixed(0)} MB/s`;
    line(`bridge page → host, ${(large.bytes / 1e6).toFixed(0)} MB draft (${rate(large.upload)})`, null, large.upload.ms,
      `disk write ${cell(disk.write).trim()} (${(DRAFT_MB / (disk.write / 1000)).toFixed(0)} MB/s)`);
    line('  longest frame while it ran', null, large.upload.frame, idle);
    line(`bridge host → page, ${(large.bytes / 1e6).toFixed(0)} MB draft (${rate(large.download)})`, null, large.download.ms,
      `disk read ${cell(disk.read).trim()}; ` + (large.same ? 'text came back unchanged' : 'TEXT CHANGED'));
    line('  longest frame while it ran', null, large.download.frame, idle);
    line(`  … read and parsed by the worker (${rate(large.parsedDownload)})`, null, large.parsedDownload.ms,
      `JSON.parse on the page's thread ${cell(large.parse).trim()}; ` + (large.parsedSame ? 'document came back whole' : 'DOCUMENT CHANGED'));
    line('  longest frame while it ran', null, large.parsedDownload.frame, idle);
    if (!large.opened) line('  the opened project was not the saved one', null, null, 'FAILED');
  }
  pngLines(line, rows);
  schematicLines(line, rows);
  tableLines(line, rows);
}

// Paste, import and scrolling.
function tableLines(line, rows) {
  if (want('paste')) {
    const row = rows.paste;
    const floor = [row.chromium, row.desktop].map((r) => (r ? cell(r.floor).trim() : '—')).join(' / ');
    line(`paste ${PASTE_ROWS} × ${PASTE_COLS} → grid on screen`, row.chromium && row.chromium.value, row.desktop && row.desktop.value,
      `text split and Number() ${floor}`);
    line('  of which the paste event', row.chromium && row.chromium.handled, row.desktop && row.desktop.handled,
      [row.chromium, row.desktop].map((r) => (r ? `${r.cells} cells` : '—')).join(' / '));
    line('  main-thread CPU, paste to frame', row.chromium && row.chromium.cpu, row.desktop && row.desktop.cpu, '—');
    line('  longest frame in the 1.5 s after (results, autosave)', row.chromium && row.chromium.after, row.desktop && row.desktop.after, '—');
  }
  if (want('import')) {
    for (const cols of IMPORT_COLS) {
      const row = rows['import' + cols];
      const ratio = [row.chromium, row.desktop].map((r) => (r && row.r ? (r.value / row.r).toFixed(1) + '×' : '—')).join(' / ');
      line(`CSV import ${IMPORT_ROWS} × ${cols} → table on screen`, row.chromium && row.chromium.value, row.desktop && row.desktop.value,
        `R read.csv ${cell(row.r).trim()} (${ratio} of it); rows read ` +
        [row.chromium, row.desktop].map((r) => (r ? r.rows : '—')).join(' / '));
      line('  main-thread CPU, call to frame', row.chromium && row.chromium.cpu, row.desktop && row.desktop.cpu,
        `(${[row.chromium, row.desktop].map((r) => (r && row.r ? (r.cpu / row.r).toFixed(1) + '×' : '—')).join(' / ')} of R)`);
    }
  }
  if (want('scroll')) {
    const row = rows.scroll;
    const of = (r, key) => r && r.scroll[key];
    const idle = (r) => (r && r.idle.frames ? `a row up and down ${r.idle.median.toFixed(1)} / ${r.idle.p95.toFixed(1)} ms, ${r.idle.fps.toFixed(0)} fps` : '—');
    const ms1 = (x) => (x == null ? '—' : x.toFixed(1) + ' ms').padStart(10);
    const plain = (x) => (x == null ? '—' : String(x)).padStart(10);
    const rowsOf = row.chromium || row.desktop;
    console.log('  ' + `scroll ${rowsOf ? rowsOf.rows : IMPORT_ROWS} rows, ${SCROLL_ROWS_PER_FRAME} a frame: frame median`.padEnd(46) +
      ms1(of(row.chromium, 'median')) + ms1(of(row.desktop, 'median')) + '   ' + [row.chromium, row.desktop].map(idle).join('; '));
    console.log('  ' + '  95th percentile frame'.padEnd(46) + ms1(of(row.chromium, 'p95')) + ms1(of(row.desktop, 'p95')));
    console.log('  ' + '  frames a second'.padEnd(46) + plain(of(row.chromium, 'fps') && of(row.chromium, 'fps').toFixed(0)) +
      plain(of(row.desktop, 'fps') && of(row.desktop, 'fps').toFixed(0)));
    console.log('  ' + '  frames over 16.7 ms / frames'.padEnd(46) +
      [row.chromium, row.desktop].map((r) => plain(r && `${r.scroll.slow}/${r.scroll.frames}`)).join('') +
      '   a row up and down: ' + [row.chromium, row.desktop].map((r) => (r ? `${r.idle.slow}/${r.idle.frames}` : '—')).join(' / '));
    console.log('  ' + '  frames showing undrawn rows'.padEnd(46) + [row.chromium, row.desktop].map((r) => plain(r && r.uncovered)).join('') +
      '   last row drawn at the end: ' + [row.chromium, row.desktop].map((r) => (r ? (r.reachedLast ? 'yes' : 'NO') : '—')).join(' / '));
  }
}

function pngLines(line, rows) {
  const { chromium, desktop } = rows.png;
  const any = chromium || desktop;
  if (!any) return;
  const pair = (name) => [chromium, desktop].map((r) => (r && r[name] != null ? fine(r[name]) : '—')).join(' / ');
  const at = (r, name) => r && r[name];
  line(`PNG export 760 × 520 → ${any.pixels}, 300 dpi`, at(chromium, 'value'), at(desktop, 'value'),
    `SVG drawn and read back ${pair('draw')}; canvas encoder ${pair('encode')}`);
  line('  (floor) the drawn pixels read back again', at(chromium, 'read'), at(desktop, 'read'), 'getImageData, where an own encoder starts');
  line('  its base64 through the bridge to the host', null, at(desktop, 'bridge'),
    `${(any.bytes / 1000).toFixed(0)} kB PNG; export + bridge ${desktop && desktop.bridge != null ? cell(desktop.value + desktop.bridge).trim() : '—'}`);
}

function schematicLines(line, rows) {
  const { chromium, desktop } = rows.schematic;
  const any = chromium || desktop;
  if (!any) return;
  const pair = (name) => [chromium, desktop].map((r) => (r ? fine(r[name]) : '—')).join(' / ');
  const count = `${any.items} items`;
  line(`add a schematic component (${count})`, chromium && chromium.add, desktop && desktop.add,
    `engine drawing ${pair('render')}`);
  line('  undo it', chromium && chromium.undo, desktop && desktop.undo, `undo snapshot written and read ${pair('snapshot')}`);
  line('  (floor) one word changed, until the next frame', chromium && chromium.word, desktop && desktop.word, 'the page\'s own frame');
  if ([chromium, desktop].some((r) => r && !r.same)) line('  undo did not give the schematic back', null, null, 'FAILED');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
