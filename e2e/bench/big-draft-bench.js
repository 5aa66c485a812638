'use strict';
// Benchmark, not a test: a browser draft of 68 M characters written by the
// autosave, then the page reloaded and the draft restored, step by step, in
// Chromium. Two kinds of text: characters outside Latin-1 (about 200 MB as
// UTF-8, past what IndexedDB takes as one plain value) and plain ASCII, as
// a project of gel pictures (base64) is.
// Run after `make web`: node e2e/bench/big-draft-bench.js [millions of characters]
const { startServer, launchBrowser } = require('../lib/browser');

const MILLIONS = Number(process.argv[2]) || 68;

// Runs in the page before its own scripts: marks when the start-up's steps
// begin and end, in ms from the reload's start (the big draft's Blob read as
// text and parsed, the project installed and drawn).
function timeStartup() {
  window.__steps = {};
  const mark = (name, start) => {
    window.__steps[name] = Math.round(start) + '–' + Math.round(performance.now());
  };
  const blobText = Blob.prototype.text;
  Blob.prototype.text = function () {
    const start = performance.now();
    return blobText.call(this).then((text) => { if (this.size > 1e6) mark('draft Blob read', start); return text; });
  };
  const parse = JSON.parse;
  JSON.parse = function (text, reviver) {
    const start = performance.now();
    const value = parse(text, reviver);
    if (typeof text === 'string' && text.length > 1e6) mark('JSON.parse', start);
    return value;
  };
  document.addEventListener('DOMContentLoaded', () => {
    window.__steps['scripts loaded'] = Math.round(performance.now());
    ['readDraftText', 'installShownProject'].forEach((name) => {
      const real = window[name];
      window[name] = function (...args) {
        const start = performance.now();
        const answer = real.apply(this, args);
        mark(name, start);
        return answer;
      };
    });
  });
}

async function measure(page, kind) {
  const written = await page.evaluate(async ({ millions, kind }) => {
    const unit = kind === 'two-byte' ? '凝胶' : 'iVBORw0KGgoAAAANSUhEUg==';
    state.project.name = 'big ' + kind;
    state.project.tables[0].note = unit.repeat(Math.ceil(millions * 1024 * 1024 / unit.length));
    const t0 = performance.now();
    scheduleSave();
    const stored = await flushAutosave();
    return { stored, 'autosave write ms': Math.round(performance.now() - t0) };
  }, { millions: MILLIONS, kind });
  const t0 = Date.now();
  await page.reload({ waitUntil: 'commit', timeout: 600000 });
  await page.waitForFunction((name) => window.state && state.project && state.project.name === name &&
    document.querySelector('#navTables [data-table-id]'), 'big ' + kind, { timeout: 600000, polling: 100 });
  const restored = Date.now() - t0;
  const steps = await page.evaluate(() => Object.assign({ 'steps (ms from the reload)': '' }, window.__steps, {
    'JS heap MB': performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null
  }));
  return Object.assign(written, { 'reload to restored ms': restored }, steps);
}

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const kind of ['two-byte', 'ascii']) {
      const context = await browser.newContext();
      await context.addInitScript(timeStartup);
      const page = await context.newPage();
      await page.goto(server.url + '/app/index.html');
      await page.waitForSelector('#gridWrap [contenteditable]');
      const figures = await measure(page, kind);
      console.log('big draft (' + MILLIONS + ' M characters, ' + kind + '):', JSON.stringify(figures));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
})();
