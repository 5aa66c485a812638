'use strict';
// Benchmark, not a test: journal exports of the demonstration chart.
//  - TIFF and PNG at 600 dpi of the chart set 85 mm wide (8 pt text), in
//    Chromium, from the layout to the finished bytes (goal for TIFF: 500 ms);
//  - the vector PDF of the 760 × 520 chart printed by the desktop program's
//    own printer (build/native/bench/figure_pdf_print, offscreen), each print
//    from the SVG to the PDF bytes (goal: 300 ms); the first print also starts
//    the printer's web engine profile and is shown apart.
// Run after `make`: node e2e/bench/figure-export-bench.js [runs]
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { startServer, launchBrowser } = require('../lib/browser');

const RUNS = Number(process.argv[2]) || 7;
const PRINTER = path.resolve(__dirname, '..', '..', 'build', 'native', 'bench', 'figure_pdf_print');

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1).padStart(8) + ' ms';

// The web engine refuses to start as root unless its sandbox is off.
function printerEnv() {
  const env = Object.assign({}, process.env, { QT_QPA_PLATFORM: 'offscreen' });
  if (process.getuid && process.getuid() === 0) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
  return env;
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  const results = [];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-figure-bench-'));
  try {
    const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    await page.click('[data-graph-id="g_demo_1"]');
    const svg = await page.evaluate(() => state.chart.svg);
    fs.writeFileSync(path.join(dir, 'chart.svg'), svg);
    await page.evaluate(() => {
      state.project.graphs[0].exportSize = { preset: '85', widthMm: 85, fontPt: 8, dpi: 600 };
    });
    for (const [format, label] of [['tiff', 'TIFF 600 dpi, 85 mm chart'], ['png', 'PNG 600 dpi, 85 mm chart']]) {
      const times = [];
      let pixels = '';
      for (let run = 0; run < RUNS; run++) {
        const one = await page.evaluate((f) => {
          const start = performance.now();
          const layout = exportLayout();
          const made = f === 'tiff' ? rasterizeTiff(layout.figure, layout.scale, layout.dpi) : rasterizePng(layout.figure, layout.scale, layout.dpi);
          return made.then((bytes) => ({ time: performance.now() - start, pixels: rasterDescription(layout), bytes: bytes.length }));
        }, format);
        times.push(one.time);
        pixels = one.pixels + ', ' + Math.round(one.bytes / 1000) + ' kB';
      }
      results.push([label + ' (' + pixels + ')', median(times)]);
    }
  } finally {
    await browser.close();
    await server.close();
  }
  if (fs.existsSync(PRINTER)) {
    const out = execFileSync(PRINTER, [path.join(dir, 'chart.svg'), '193.04', '132.08', path.join(dir, 'chart.pdf'), String(RUNS + 1)],
      { encoding: 'utf8', env: printerEnv() });
    const times = [...out.matchAll(/print \d+: ([\d.]+) ms/g)].map((m) => Number(m[1]));
    results.push(['desktop vector PDF 760 × 520 chart, first print', times[0]]);
    results.push(['desktop vector PDF 760 × 520 chart, later prints', median(times.slice(1))]);
  } else {
    results.push(['desktop vector PDF: build/native/bench/figure_pdf_print missing', NaN]);
  }
  fs.rmSync(dir, { recursive: true, force: true });
  console.log(`journal figure exports (median of ${RUNS} runs)`);
  for (const [label, value] of results) console.log('  ' + label.padEnd(62) + ms(value));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
