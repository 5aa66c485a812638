'use strict';
// Benchmark, not a test: projects at the workbench's limits (and one past
// them) opened from a file in Chromium and in the desktop program side by
// side, then switched between views, with the renderer's memory after each.
// Times run from the file chooser's change (Chromium) or the call that opens
// the file by its path (desktop) to the frame after the open, and from a
// click on a navigation entry to the frame after the switch. On a shared
// machine they are upper bounds; the load average is printed with them.
// A CSV file of 1 000 columns is imported the same way.
//   node e2e/bench/limits-bench.js [--only=chromium|desktop]   (after `make`)
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, launchBrowser } = require('../lib/browser');
const desktop = require('../lib/desktop');

const ONLY = (process.argv.find((a) => a.startsWith('--only=')) || '--only=').slice(7).split(',').filter(Boolean);
const want = (side) => !ONLY.length || ONLY.includes(side);

const NAME = 10000;

function column(name, n, seed) {
  return { name, values: Array.from({ length: n }, (_, i) => ((i * 7919 + seed * 104729) % 1000) / 10) };
}

function graph(id, tableId, name) {
  return {
    id, name, tableId, type: 'columnScatter', theme: 'journal', errorBars: 'sem', showPoints: true, jitter: 0.34,
    showError: true, showLegend: false, showGrid: false, xTitle: 'X', yTitle: 'Y', title: '', width: 760, height: 520,
  };
}

// The projects: name → project record.
function projects() {
  const out = {};
  const many = Array.from({ length: 10000 }, (_, i) => ({
    id: 't' + i, name: '数据表 ' + (i + 1), type: 'column', yLabel: 'Y', xLabel: 'X',
    columns: [column('对照', 8, i), column('低剂量', 8, i + 1), column('高剂量', 8, i + 2)],
  }));
  out['10 000 tables + 10 000 graphs'] = {
    name: 'many', tables: many, graphs: many.map((t, i) => graph('g' + i, t.id, '图表 ' + (i + 1))), results: [], blots: [], schematics: [],
  };
  out['1 000 × 1 000 cells'] = {
    name: 'wide', tables: [{ id: 'w', name: '宽表', type: 'column', yLabel: 'Y', xLabel: 'X',
      columns: Array.from({ length: 1000 }, (_, c) => column('组 ' + (c + 1), 1000, c)) }],
    graphs: [graph('gw', 'w', '宽表图')], results: [], blots: [], schematics: [],
  };
  const long = (word, i) => (word + i + ' ').repeat(NAME).slice(0, NAME);
  const named = Array.from({ length: 100 }, (_, i) => ({
    id: 'n' + i, name: long('表', i), type: 'column', yLabel: long('Y', i), xLabel: 'X',
    columns: [column(long('列', i), 8, i), column(long('列', i + 1), 8, i + 1)],
  }));
  out['names of 10 000 characters, 1 MB notes'] = {
    name: long('项目', 0), tables: named, graphs: named.map((t, i) => graph('gn' + i, t.id, long('图', i))), results: [],
    blots: [{ id: 'b', name: long('拼图', 0), width: 760, labelW: 120, lanes: ['1', '2', '3'],
      meta: { time: '24 h', cellLine: 'HeLa', leftTop: '注'.repeat(349000) }, rows: [] }],
    schematics: [],
  };
  const past = Array.from({ length: 12000 }, (_, i) => ({ id: 'p' + i, name: '表 ' + i, type: 'column', columns: [column('A', 3, i)] }));
  out['past the limits: a 50 M-character name, 12 000 tables'] = {
    name: 'P'.repeat(50 * 1024 * 1024), tables: past, graphs: [], results: [], blots: [], schematics: [],
  };
  return out;
}

// Resident memory of the renderer processes below process `root` (or in
// its process group: the desktop program's web engine forks them from a
// helper of its own), in MB; the largest one, the workbench page's.
function rendererRssMb(root) {
  const parent = new Map();
  const renderers = [];
  const group = new Set();
  const zygotes = new Set();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), Number(fields[1]));
      if (Number(fields[2]) === root) group.add(Number(pid));
      const line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (line.includes('--type=renderer')) renderers.push(Number(pid));
      if (line.includes('--type=zygote')) zygotes.add(Number(pid));
    } catch (e) { /* gone meanwhile */ }
  }
  // The desktop's web engine leaves its renderers the command line of the
  // helper they were forked from: a helper's child is a renderer.
  for (const [pid, up] of parent) if (zygotes.has(pid) && zygotes.has(up)) renderers.push(pid);
  const ours = (pid) => {
    if (group.has(pid)) return true;
    for (let p = pid, hops = 0; p > 1 && hops < 10; p = parent.get(p), hops++) if (p === root) return true;
    return false;
  };
  let kb = 0;
  for (const pid of renderers.filter(ours)) {
    try {
      const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) kb = Math.max(kb, Number(m[1]));
    } catch (e) { /* gone */ }
  }
  return Math.round(kb / 1024);
}

// In the page: from now on, window.__open is set to the time from
// window.__openStart to the first frame after the opening toast.
function watchOpen() {
  window.__open = null;
  window.__openStart = null;
  const toast = document.getElementById('toast');
  const seen = new MutationObserver(() => {
    if (!/^(已打开项目|Project opened|打开失败|Open failed)/.test(toast.textContent) || window.__openStart === null) return;
    seen.disconnect();
    requestAnimationFrame(() => setTimeout(() => { window.__open = Math.round(performance.now() - window.__openStart); }, 0));
  });
  seen.observe(toast, { childList: true, characterData: true, subtree: true });
  document.getElementById('fileProject').addEventListener('change', () => { window.__openStart = performance.now(); }, true);
}

// In the desktop page: opens the file by its path, as the recent menu does.
function openByPath(file) {
  window.__openStart = performance.now();
  openProjectByPath(file);
}

// In the page: the list scrolled into the panel as a user scrolls to it,
// then one click on an entry, timed to the frame after it.
async function switchTo([list, selector]) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const box = document.getElementById(list);
  if (!box) return null;
  box.scrollIntoView();
  await frame();
  const target = box.querySelector(selector);
  if (!target) return null;
  const start = performance.now();
  target.click();
  await frame();
  return Math.round(performance.now() - start);
}

// In the page: a CSV file of 1 000 columns × 1 000 rows imported as the
// file chooser imports it, timed to the frame after it is shown.
async function csvImport() {
  const lines = [Array.from({ length: 1000 }, (_, c) => 'G' + (c + 1)).join(',')];
  for (let r = 0; r < 1000; r++) lines.push(Array.from({ length: 1000 }, (_, c) => ((r * 7919 + c * 104729) % 1000) / 10).join(','));
  const file = new File([lines.join('\n')], 'wide.csv', { type: 'text/csv' });
  const start = performance.now();
  await importCsvFile(file);
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  return { 'open ms': Math.round(performance.now() - start), toast: document.getElementById('toast').textContent.slice(0, 100) };
}

const IMPORT = '1 000-column CSV import (1 000 rows)';

const SWITCHES = [
  ['another table', 'navTables', 'li:nth-child(2) [data-table-id]'],
  ['a graph', 'navGraphs', '[data-graph-id]'],
  ['the blot', 'navBlots', '[data-blot-id]'],
  ['the first table', 'navTables', '[data-table-id]'],
];

// Opens the project in `page` (already showing the workbench) with `open`,
// switches views; the figures.
async function measure(page, open, rssRoot) {
  await page.evaluate(watchOpen);
  await open();
  // Opened, refused, or a question in the way (which the figures then say).
  const asked = () => {
    const modal = document.querySelector('#modalRoot .modal');
    return modal && modal.getClientRects().length ? modal.textContent.trim() : null;
  };
  await page.waitForFunction(() => {
    const modal = document.querySelector('#modalRoot .modal');
    return window.__open !== null || !!(modal && modal.getClientRects().length);
  }, null, { timeout: 600000, polling: 100 });
  const question = await page.evaluate(asked);
  if (question && (await page.evaluate(() => window.__open)) === null) return { 'open ms': null, toast: 'asked: ' + question.slice(0, 100) };
  const said = await page.evaluate(() => document.getElementById('toast').textContent);
  if (/^(打开失败|Open failed)/.test(said)) return { 'open ms': null, toast: said.slice(0, 100) };
  const figures = { 'open ms': await page.evaluate(() => window.__open) };
  for (const [name, list, selector] of SWITCHES) {
    const ms = await page.evaluate(switchTo, [list, selector]);
    if (ms !== null) figures['to ' + name + ' ms'] = ms;
  }
  figures['JS heap MB'] = await page.evaluate(() => (performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null));
  figures['renderer RSS MB'] = rendererRssMb(rssRoot);
  figures.toast = (await page.evaluate(() => document.getElementById('toast').textContent)).replace(/P{20,}/, 'P…').slice(0, 100);
  return figures;
}

async function inChromium(files) {
  const out = {};
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const [label, file] of Object.entries(files)) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
      const page = await context.newPage();
      await page.goto(server.url + '/app/index.html');
      await page.waitForSelector('#gridWrap [contenteditable]');
      out[label] = await measure(page, () => page.setInputFiles('#fileProject', file), process.pid);
      console.log('Chromium, ' + label + ':', JSON.stringify(out[label]));
      await context.close();
    }
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
    const page = await context.newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    out[IMPORT] = await page.evaluate(csvImport);
    out[IMPORT]['renderer RSS MB'] = rendererRssMb(process.pid);
    console.log('Chromium, ' + IMPORT + ':', JSON.stringify(out[IMPORT]));
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
  return out;
}

// The desktop program started afresh for each project, so one project's
// memory does not stay in the next one's figure.
async function inDesktop(files) {
  const workbenchOf = async (host) => {
    const page = await host.page();
    await page.waitForFunction(() => typeof state === 'object' && state && state.project && document.querySelector('#gridWrap [contenteditable]'),
      null, { timeout: 120000 });
    return page;
  };
  const out = {};
  if (!fs.existsSync(desktop.PROGRAM)) return out;
  const x = await desktop.startXvfb();
  try {
    for (const [label, file] of Object.entries(files)) {
      const home = desktop.makeHome();
      const host = await desktop.launchHost({ display: x.display, home });
      try {
        const page = await workbenchOf(host);
        // The program reads files of its projects folder (and those picked
        // in its dialogs) only.
        const folder = desktop.projectsFolderOf(home);
        fs.mkdirSync(folder, { recursive: true });
        const copy = path.join(folder, path.basename(file));
        fs.copyFileSync(file, copy);
        out[label] = await measure(page, () => page.evaluate(openByPath, copy), host.child.pid).catch((error) => ({ toast: 'failed: ' + error.message.split('\n')[0] }));
        console.log('desktop, ' + label + ':', JSON.stringify(out[label]));
      } finally {
        await host.stop();
        desktop.removeHome(home);
      }
    }
    const home = desktop.makeHome();
    const host = await desktop.launchHost({ display: x.display, home });
    try {
      const page = await workbenchOf(host);
      out[IMPORT] = await page.evaluate(csvImport);
      out[IMPORT]['renderer RSS MB'] = rendererRssMb(host.child.pid);
      console.log('desktop, ' + IMPORT + ':', JSON.stringify(out[IMPORT]));
    } finally {
      await host.stop();
      desktop.removeHome(home);
    }
  } finally {
    await x.stop();
  }
  return out;
}

const cell = (x) => String(x == null ? '—' : x).padStart(12);

(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-limits-'));
  const files = {};
  const sizes = {};
  for (const [label, project] of Object.entries(projects())) {
    const buffer = Buffer.from(JSON.stringify({ app: 'Quarn', version: 1, project }));
    files[label] = path.join(folder, Object.keys(files).length + '.quarn');
    fs.writeFileSync(files[label], buffer);
    sizes[label] = (buffer.length / 1048576).toFixed(1);
  }
  const loadBefore = os.loadavg()[0];
  try {
    const chromium = want('chromium') ? await inChromium(files) : {};
    const program = want('desktop') ? await inDesktop(files) : {};
    console.log(`projects at the limits, Chromium and the desktop program (load average ${loadBefore.toFixed(1)} → ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores; times are upper bounds)`);
    console.log(''.padEnd(36) + cell('Chromium') + cell('desktop'));
    for (const label of Object.keys(files).concat([IMPORT])) {
      console.log(label === IMPORT ? `${label}, open = the import:` : `${label} (${sizes[label]} MB file):`);
      const a = chromium[label] || {};
      const b = program[label] || {};
      for (const key of Object.keys(Object.assign({}, a, b)).filter((k) => k !== 'toast')) {
        console.log('  ' + key.padEnd(34) + cell(a[key]) + cell(b[key]));
      }
      for (const [side, figures] of [['Chromium', a], ['desktop', b]]) {
        if (figures.toast) console.log(`  ${side} toast: ${figures.toast}`);
      }
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
})();
