'use strict';
// Benchmark, not a test: a browser draft of 68 M characters outside Latin-1
// (about 136 MB as one value, past what IndexedDB takes as a plain string)
// written, read back and installed in Chromium, step by step, and the
// renderer's heap after it.
// Run after `make web`: node e2e/bench/big-draft-bench.js [millions of characters]
const { startServer, launchBrowser } = require('../lib/browser');

const MILLIONS = Number(process.argv[2]) || 68;

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    const figures = await page.evaluate(async (millions) => {
      const out = {};
      let t0 = performance.now();
      const lap = (name) => { out[name] = Math.round(performance.now() - t0); t0 = performance.now(); };
      state.project.tables[0].note = '凝胶'.repeat(millions * 1024 * 1024 / 2);
      const text = autosaveText();
      lap('stringify ms');
      const stored = await writeIndexedDraft(storeKey(), text);
      lap('IndexedDB write ms');
      const found = await readIndexedDraft(storeKey());
      lap('IndexedDB read ms');
      const draft = readDraftText(found.text, 0);
      lap('parse ms');
      installShownProject(draft.project);
      lap('install ms');
      out.stored = stored;
      out['characters'] = text.length;
      out['JS heap MB'] = performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null;
      return out;
    }, MILLIONS);
    console.log('big draft (' + MILLIONS + ' M characters):', JSON.stringify(figures));
  } finally {
    await browser.close();
    server.close();
  }
})();
