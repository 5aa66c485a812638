'use strict';
// The workbench core with the statistics component as the page has it: the
// engine's QuarnStats (build/wasm/js/stats.js) and the page scripts of
// workbench/stats/, in one context with recorders in place of the page's
// renderers and toast.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { loadCore } = require('./load-core');

const statsDir = path.join(__dirname, '..', 'stats');
const engineScript = path.join(__dirname, '..', '..', 'build', 'wasm', 'js', 'stats.js');

function statsPageFiles() {
  return fs.readdirSync(statsDir).filter((f) => f.endsWith('.js')).sort().map((f) => path.join(statsDir, f));
}

function statsPageSource() {
  return statsPageFiles().map((f) => '\n' + fs.readFileSync(f, 'utf8')).join('');
}

const PAGE_CALLS = ['renderAll', 'renderNav', 'renderView', 'renderInspector', 'renderGrid', 'scheduleSave', 'toast'];

// keep: page functions left real. Timers are late-bound, so node:test's
// mocked timers reach the page.
function loadStatsPage({ keep = [] } = {}) {
  const { QuarnStats } = require(engineScript);
  const ctx = loadCore({
    QuarnStats,
    setTimeout: (...args) => globalThis.setTimeout(...args),
    clearTimeout: (...args) => globalThis.clearTimeout(...args),
  });
  new vm.Script(statsPageSource(), { filename: 'stats.js' }).runInContext(ctx);
  const calls = [];
  for (const name of PAGE_CALLS) {
    if (!keep.includes(name)) ctx[name] = (...args) => { calls.push([name, ...args]); };
  }
  const toasts = () => calls.filter((c) => c[0] === 'toast').map((c) => c[1]);
  return { ctx, calls, toasts };
}

// A page for editing sessions: every change becomes an undo step as the
// autosave makes it, dialogs confirm at once, and toasts collect in `toasts`.
function loadEditingPage() {
  const loaded = loadStatsPage({ keep: ['toast'] });
  const { ctx } = loaded;
  const toasts = [];
  ctx.toast = (message) => toasts.push(message);
  ctx.scheduleSave = () => ctx.noteProjectChange();
  ctx.openModal = (html, ok, action) => action();
  ctx.document = { activeElement: null, getElementById: () => null };
  return Object.assign(loaded, { toasts });
}

module.exports = { loadStatsPage, loadEditingPage, statsPageFiles, statsPageSource };
