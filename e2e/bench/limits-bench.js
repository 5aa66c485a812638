'use strict';
// Benchmark, not a test: projects at the workbench's limits (and one past
// them) opened from a file in Chromium, then switched between views, with
// the renderer's memory after each. Times run from the file chooser's change
// to the frame after the open (or the switch). On a shared machine they are
// upper bounds; the load average is printed with them.
//   node e2e/bench/limits-bench.js            (after `make web`)
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, launchBrowser } = require('../lib/browser');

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

// Resident memory of this run's renderer processes, in MB: Chromium is
// started by this process, its renderers are its descendants.
function rendererRssMb() {
  const parent = new Map();
  const renderers = [];
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) renderers.push(Number(pid));
    } catch (e) { /* gone meanwhile */ }
  }
  const ours = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 10; p = parent.get(p), hops++) if (p === process.pid) return true;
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

// In the page: marks the chooser's change and the first frame after the
// opening toast.
function watchOpen() {
  window.__open = null;
  document.getElementById('fileProject').addEventListener('change', () => {
    const start = performance.now();
    const toast = document.getElementById('toast');
    const seen = new MutationObserver(() => {
      if (!/^(已打开项目|Project opened)/.test(toast.textContent)) return;
      seen.disconnect();
      requestAnimationFrame(() => setTimeout(() => { window.__open = Math.round(performance.now() - start); }, 0));
    });
    seen.observe(toast, { childList: true, characterData: true, subtree: true });
  }, true);
}

// In the page: one click on a navigation entry, timed to the frame after it.
function switchTo(selector) {
  const target = document.querySelector(selector);
  if (!target) return null;
  const start = performance.now();
  target.click();
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(Math.round(performance.now() - start)), 0)));
}

const SWITCHES = [
  ['another table', '#navTables li:nth-child(2) [data-table-id]'],
  ['a graph', '#navGraphs [data-graph-id]'],
  ['the blot', '#navBlots [data-blot-id]'],
  ['the first table', '#navTables [data-table-id]'],
];

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    console.log('load average', os.loadavg().map((x) => x.toFixed(1)).join(' '));
    for (const [label, project] of Object.entries(projects())) {
      const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
      const page = await context.newPage();
      await page.goto(server.url + '/app/index.html');
      await page.waitForSelector('#gridWrap [contenteditable]');
      await page.evaluate(watchOpen);
      const buffer = Buffer.from(JSON.stringify({ app: 'Quarn', version: 1, project }));
      const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-limits-')), 'limits.quarn');
      fs.writeFileSync(file, buffer);
      await page.setInputFiles('#fileProject', file);
      await page.waitForFunction(() => window.__open !== null, null, { timeout: 600000, polling: 100 });
      const figures = { 'file MB': +(buffer.length / 1048576).toFixed(1), 'open ms': await page.evaluate(() => window.__open) };
      for (const [name, selector] of SWITCHES) {
        const ms = await page.evaluate(switchTo, selector);
        if (ms !== null) figures['to ' + name + ' ms'] = ms;
      }
      figures['JS heap MB'] = await page.evaluate(() => (performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null));
      figures['renderer RSS MB'] = rendererRssMb();
      figures.toast = (await page.evaluate(() => document.getElementById('toast').textContent)).replace(/P{20,}/, 'P…').slice(0, 160);
      console.log(label + ':', JSON.stringify(figures));
      fs.rmSync(path.dirname(file), { recursive: true, force: true });
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
})();
