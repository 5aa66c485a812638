'use strict';
// Benchmark, not a test: the workloads of large labs, in Chromium and in the
// desktop program side by side, each beside its floor measured in the same
// run. Figures are medians; on a shared machine they are upper bounds, so
// the load average is printed with them.
//   node e2e/bench/scale-bench.js [runs] [--only=graph,png,schematic,large,start]   (after `make`)
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, launchBrowser } = require('../lib/browser');
const desktop = require('../lib/desktop');

const RUNS = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a))) || 3;
// Sections to run (all when not named): graph, png, schematic, large, start.
const ONLY = (process.argv.find((a) => a.startsWith('--only=')) || '--only=').slice(7).split(',').filter(Boolean);
const want = (section) => !ONLY.length || ONLY.includes(section);
const DRAFT_MB = 60;

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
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
  const drawn = () => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = size.width;
      canvas.height = size.height;
      const context = canvas.getContext('2d');
      context.fillStyle = '#fff';
      context.fillRect(0, 0, size.width, size.height);
      context.drawImage(image, 0, 0, size.width, size.height);
      // The drawing is made when it is first read.
      context.getImageData(0, 0, size.width, size.height);
      resolve(canvas);
    };
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(unseen().svg);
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
    // As after opening a file: no text of the project written before.
    documentPartBlobs = new Map();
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
    const fileText = JSON.stringify(projectPayload(), null, 2);
    const parseStart = performance.now();
    JSON.parse(fileText);
    out.parse = performance.now() - parseStart;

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

async function inChromium(rows) {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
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

async function inDesktop(rows) {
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
  const rows = { graph10000: {}, graph100000: {}, png: {}, schematic: {} };
  const loadBefore = os.loadavg()[0];
  if (want('graph') || want('png') || want('schematic')) await inChromium(rows);
  await inDesktop(rows);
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
    for (const [name, label] of [['firstAutosave', 'first autosave (every text encoded)'], ['autosave', 'autosave after an edit'],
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
