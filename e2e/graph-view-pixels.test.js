'use strict';
// The graph view shows a chart with many points as layers (its SVG cut
// around the points, the points painted on canvases). On screen it must look
// like the figure the exports write: for every chart type at 100, 10 000
// and 100 000 points, the view is compared pixel by pixel with the figure's
// own SVG put into the same sheet, at one device pixel per CSS pixel, and at
// two up to 10 000 points (the reference, 100 000 SVG elements in the page,
// takes Chromium tens of seconds to paint at two; QUARN_PIXELS_ALL=1 adds it).
// Charts of many groups, whose points are painted on one canvas above every
// group's other marks, are compared too.
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launchBrowser } = require('./lib/browser');

const TYPES = ['columnScatter', 'bar', 'box', 'xy', 'corr', 'dose'];
const SIZES = [100, 10000, 100000];
// Many groups: [type, points, groups].
const GROUPED = [['columnScatter', 2400, 40], ['bar', 6000, 60]];

// A large table and a graph of `type` on it, shown in the graph view.
function showLargeGraph({ type, points, groups = 4 }) {
  const xy = ['xy', 'corr', 'dose'].includes(type);
  // Deterministic values that spread over the plot and overlap.
  const wave = (i, k) => 20 + k * 12 + ((i * 7919 + k * 104729) % 1000) / 40;
  let columns;
  if (xy) {
    const x = Array.from({ length: points }, (_, i) => (type === 'dose' ? 0.01 * Math.pow(10, (i % 997) / 200) : (i % 1009) / 10));
    const y = x.map((v, i) => (type === 'dose' ? 10 + 80 / (1 + Math.pow(0.5 / v, 1.2)) + ((i * 31) % 17) - 8 : wave(i, 0) + v / 3));
    columns = [{ name: 'X', isX: true, values: x }, { name: 'Y', values: y }];
  } else {
    const per = Math.ceil(points / groups);
    columns = Array.from({ length: groups }, (_, k) => ({ name: 'G' + k, values: Array.from({ length: per }, (_, i) => wave(i, k % 4)) }));
  }
  const table = { id: 't_px', name: 'px', type: xy ? 'xy' : 'column', yLabel: 'Y', xLabel: 'X', columns };
  const graph = {
    id: 'g_px', name: 'px', tableId: 't_px', type, theme: 'journal', errorBars: 'sem', showPoints: true,
    jitter: 0.34, showError: true, showLegend: true, showGrid: false, xTitle: 'X', yTitle: 'Y', title: 'T', width: 760, height: 520,
  };
  if (type === 'dose') graph.fit = 'fourpl';
  if (type === 'corr') graph.fit = 'linear';
  state.project.tables = state.project.tables.filter((t) => t.id !== 't_px').concat([table]);
  state.project.graphs = state.project.graphs.filter((g) => g.id !== 'g_px').concat([graph]);
  state.activeGraphId = 'g_px';
  state.view = 'graph';
  // The view area alone: the navigation, inspector and autosave of a
  // 100 000-row table are not what is compared here.
  renderView();
  return {
    layered: !!document.querySelector('#chartStage .figure-stack canvas'),
    canvases: document.querySelectorAll('#chartStage .figure-stack canvas').length,
    dots: (state.chart.svg.match(/<circle /g) || []).length,
  };
}

// Per-channel differences between two PNG screenshots of the same size.
async function compare(page, a, b) {
  return page.evaluate(async ([one, two]) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = 'data:image/png;base64,' + data;
    });
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const [x, y] = (await Promise.all([load(one), load(two)])).map(pixels);
    if (x.length !== y.length) return { sizes: [x.length, y.length] };
    let sum = 0;
    let far = 0;
    for (let i = 0; i < x.length; i++) {
      const d = Math.abs(x[i] - y[i]);
      sum += d;
      if (d > 24) far++;
    }
    return { mean: sum / x.length, far: far / x.length };
  }, [a.toString('base64'), b.toString('base64')]);
}

let server;
let browser;
test.before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const ALL = process.env.QUARN_PIXELS_ALL === '1';

for (const scale of [1, 2]) {
  test(`the graph view looks like the exported figure at ${scale}× device pixels`, async () => {
    const context = await browser.newContext({ viewport: { width: 1600, height: 1000 }, deviceScaleFactor: scale });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url + '/app/index.html');
    await page.waitForSelector('#gridWrap [contenteditable]');
    const failures = [];
    // The view against the figure's own SVG in the same sheet.
    const compareShown = async (label) => {
      // Clipped page pictures: an element's own screenshot waits for frames
      // that a page holding 100 000 SVG elements is slow to give.
      const clip = await page.locator('#chartStage .figure-sheet').boundingBox();
      const view = await page.screenshot({ clip });
      await page.evaluate(() => { document.querySelector('#chartStage .figure-sheet').innerHTML = state.chart.svg; });
      const exported = await page.screenshot({ clip, timeout: 120000 });
      await page.evaluate(() => { document.querySelector('#chartStage .figure-sheet').textContent = ''; });
      const difference = await compare(page, view, exported);
      if (process.env.QUARN_PIXEL_LOG) console.log(scale, label, JSON.stringify(difference));
      if (difference.sizes || difference.mean > 0.5 || difference.far > 0.0005) failures.push(`${label}: ${JSON.stringify(difference)}`);
    };
    const cases = TYPES.flatMap((type) => SIZES.map((points) => [type, points, 4])).concat(GROUPED);
    for (const [type, points, groups] of cases) {
      if (scale === 2 && points > 10000 && !ALL) continue;
      const shown = await page.evaluate(showLargeGraph, { type, points, groups });
      // Few points stay one SVG; many become layers.
      if (shown.layered !== (shown.dots >= 2000)) failures.push(`${type} ${points}: layered ${shown.layered} with ${shown.dots} marks`);
      if (points >= 10000 && shown.dots < points * 0.9) failures.push(`${type} ${points}: only ${shown.dots} marks drawn`);
      if (groups > 6 && shown.canvases !== 1) failures.push(`${type} ${groups} groups: ${shown.canvases} canvases`);
      await compareShown(`${type} ${points} in ${groups} groups`);
    }
    // A large chart drawn over another one reuses its canvases: nothing of
    // the earlier points may stay.
    await page.evaluate(showLargeGraph, { type: 'columnScatter', points: 10000 });
    await page.evaluate(showLargeGraph, { type: 'corr', points: 10000 });
    await compareShown('corr 10000 drawn over columnScatter 10000');
    assert.deepStrictEqual(errors, []);
    assert.deepStrictEqual(failures, []);
    await context.close();
  });
}
