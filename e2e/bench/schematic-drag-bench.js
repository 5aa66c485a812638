'use strict';
// Benchmark, not a test: in Chromium, one item dragged with the pointer
// across a 300-item schematic (components of every category, a tenth of them
// linked by arrows that follow their ends). For each pointer move it prints
// the handling (the engine's render and the canvas replaced) and the
// browser's work to show it; goal: every move within one frame, 16 ms.
// Run after `make web`: node e2e/bench/schematic-drag-bench.js [moves]
const { startServer, launchBrowser } = require('../lib/browser');

const MOVES = Number(process.argv[2]) || 120;
const ITEMS = 300;

const sorted = (xs) => xs.slice().sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const worst = (xs) => sorted(xs)[xs.length - 1];
const ms = (x) => x.toFixed(2).padStart(8) + ' ms';

// A 1600 × 1000 schematic of `count` items laid out on a grid, every tenth
// item linked to the next; the first item is selected.
function buildSchematic(count) {
  const keys = [];
  for (const category of QuarnSchematic.library()) for (const entry of category.items) keys.push(entry.key);
  const doc = QuarnSchematic.newDoc('drag bench', 1600, 1000);
  const columns = 20;
  for (let i = 0; keys.length && doc.items.length < count * 0.9; i++) {
    const x = 40 + (i % columns) * 78;
    const y = 40 + Math.floor(i / columns) * 66;
    QuarnSchematic.addItem(doc, keys[i % keys.length], x, y, { scale: 0.45, label: i % 3 ? '' : 'item ' + i });
  }
  const ends = doc.items.slice();
  for (let i = 0; i + 1 < ends.length && doc.items.length < count; i += 9) {
    QuarnSchematic.addLink(doc, 'arrow', ends[i].id, ends[i + 1].id);
  }
  state.project.schematics.push(doc);
  state.activeSchematicId = doc.id;
  state.schemSel = doc.items[0].id;
  state.view = 'schematic';
  renderAll();
  return { items: doc.items.length, x: doc.items[0].x, y: doc.items[0].y };
}

// Times every pointer move: its handling (from dispatch to the end of the
// stage's handler), then the browser's own work on the next frame (style,
// layout and paint, from the frame's start to the first task after it); the
// wait for the frame clock in between is not counted.
function watchMoves() {
  window.__moves = [];
  let start = 0;
  window.addEventListener('pointermove', () => { start = performance.now(); }, true);
  document.addEventListener('pointermove', () => {
    const handled = performance.now() - start;
    window.__lastFrame = new Promise((resolve) => requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => {
        const drawn = performance.now() - frame;
        window.__moves.push({ handled, drawn, repaint: handled + drawn });
        resolve();
      });
    }));
  });
}

async function main() {
  const server = await startServer();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  let report;
  try {
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#navSchematics [data-schematic-id]');
    const built = await page.evaluate(buildSchematic, ITEMS);
    await page.evaluate(watchMoves);
    const geometry = await page.evaluate(() => {
      const svg = document.querySelector('#schemStage svg');
      const r = svg.getBoundingClientRect();
      return { left: r.left, top: r.top, k: r.width / Number(svg.getAttribute('width')) };
    });
    const at = (x, y) => [geometry.left + x * geometry.k, geometry.top + y * geometry.k];
    await page.mouse.move(...at(built.x, built.y));
    await page.mouse.down();
    await page.evaluate(() => { window.__moves = []; });
    for (let i = 1; i <= MOVES; i++) {
      // Across the canvas and back down, one step per move.
      await page.mouse.move(...at(built.x + i * 1400 / MOVES, built.y + i * 900 / MOVES));
      await page.evaluate(() => window.__lastFrame);
    }
    await page.mouse.up();
    const moves = await page.evaluate(() => window.__moves);
    const moved = await page.evaluate(() => currentRecord('schematic').items[0].x);
    report = { built, moves, moved };
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`schematic drag in Chromium: ${report.built.items} items, ${report.moves.length} pointer moves ` +
    `(item moved to x ${report.moved}); goal: every repaint within 16 ms`);
  const rows = [
    ['handled (engine render, canvas groups replaced)', 'handled'],
    ['browser style, layout and paint of the frame', 'drawn'],
    ['repaint per pointer move (both)', 'repaint'],
  ];
  for (const [label, key] of rows) {
    const xs = report.moves.map((m) => m[key]);
    console.log('  ' + label.padEnd(50) + 'median' + ms(median(xs)) + '   worst' + ms(worst(xs)));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
