'use strict';
// Vector PDF as the desktop program prints it: the page's figures (the
// demonstration chart, a blot with a cropped strip, a schematic, a result
// page, a chart at each journal width) printed by the program's own printer
// (build/native/bench/figure_pdf_print, offscreen), then read back with
// qpdf, pdfinfo, pdffonts, pdftotext, pdfimages and pdftoppm.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { useBrowserSession } = require('./lib/browser');

const session = useBrowserSession();
const PRINTER = path.resolve(__dirname, '..', 'build', 'native', 'bench', 'figure_pdf_print');
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-vector-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

const MM_PER_PT = 25.4 / 72;

function printerEnv() {
  const env = Object.assign({}, process.env, { QT_QPA_PLATFORM: 'offscreen' });
  if (process.getuid && process.getuid() === 0) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
  return env;
}

// Prints `svg` on a page of widthMm × heightMm; the PDF's path.
function printPdf(name, svg, widthMm, heightMm) {
  const svgFile = path.join(dir, name + '.svg');
  const pdfFile = path.join(dir, name + '.pdf');
  fs.writeFileSync(svgFile, svg);
  execFileSync(PRINTER, [svgFile, String(widthMm), String(heightMm), pdfFile], { env: printerEnv(), stdio: 'ignore' });
  return pdfFile;
}

function run(tool, args) {
  return execFileSync(tool, args, { encoding: 'utf8' });
}

// What the reading tools say of a printed PDF.
function pdfReading(file) {
  const info = run('pdfinfo', [file]);
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
  const fonts = run('pdffonts', [file]).split('\n').slice(2).filter(Boolean).map((line) => {
    const cols = line.trim().split(/\s+/);
    return { name: cols[0], type: cols.slice(1, cols.length - 6).join(' '), embedded: cols[cols.length - 5], subset: cols[cols.length - 4] };
  });
  return {
    check: /No syntax or stream encoding errors found/.test(run('qpdf', ['--check', file])),
    pages: Number(/Pages:\s+(\d+)/.exec(info)[1]),
    mm: [Number(size[1]) * MM_PER_PT, Number(size[2]) * MM_PER_PT],
    fonts,
    text: run('pdftotext', ['-raw', file, '-']),
    images: run('pdfimages', ['-list', file]).split('\n').slice(2).filter(Boolean).map((line) => line.trim().split(/\s+/)),
  };
}

// The printed page rendered at `pixelWidth` against the browser's own
// bitmap of the SVG at the same size: ImageMagick's normalised RMSE.
function pixelDifference(pdfFile, referencePng, pixelWidth, widthMm) {
  const dpi = pixelWidth / (widthMm / 25.4);
  const base = path.join(dir, path.basename(pdfFile, '.pdf') + '-page');
  execFileSync('pdftoppm', ['-png', '-r', dpi.toFixed(4), '-singlefile', pdfFile, base]);
  const size = run('identify', ['-format', '%w %h', referencePng]).split(' ');
  const rendered = base + '-fit.png';
  execFileSync('convert', [base + '.png', '-resize', size[0] + 'x' + size[1] + '!', '-flatten', rendered]);
  let out;
  try {
    out = execFileSync('compare', ['-metric', 'RMSE', rendered, referencePng, 'null:'], { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
  } catch (error) {
    out = error.stderr.toString(); // compare exits 1 when the images differ at all
  }
  return Number(/\(([\d.e-]+)\)/.exec(out)[1]);
}

async function referenceBitmap(page, svg, width, height, name) {
  const base64 = await page.evaluate(({ svg, width, height }) => rasterizeFigure({ svg, width, height }, 1, 'image/png')
    .then((blob) => blob.arrayBuffer()).then((b) => bytesToBase64(new Uint8Array(b))), { svg, width, height });
  const file = path.join(dir, name + '-reference.png');
  fs.writeFileSync(file, Buffer.from(base64, 'base64'));
  return file;
}

function assertVectorPage(reading, label) {
  assert.ok(reading.check, label + ': qpdf --check');
  assert.strictEqual(reading.pages, 1, label + ': one page');
  assert.ok(reading.fonts.length > 0, label + ': fonts listed');
  // The web engine embeds TrueType faces as subsets and OpenType CFF faces
  // (the CJK ones here) as Type 3 glyph procedures; all carry Unicode.
  for (const font of reading.fonts) {
    assert.strictEqual(font.embedded, 'yes', label + ': ' + font.name + ' embedded');
    if (font.type.startsWith('CID TrueType')) assert.strictEqual(font.subset, 'yes', label + ': ' + font.name + ' a subset');
  }
  assert.ok(reading.fonts.some((font) => font.type.startsWith('CID TrueType')), label + ': a TrueType subset');
}

test('figures print as one vector page each: fonts embedded, text found, the page close to the SVG', { timeout: 240000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.click('[data-graph-id="g_demo_1"]');
  const chart = await page.evaluate(() => state.chart);
  const chartPdf = printPdf('chart', chart.svg, 193.04, 132.08);
  const reading = pdfReading(chartPdf);
  assertVectorPage(reading, 'chart');
  // The web engine sets the page in whole units of its own: a few tenths of a millimetre.
  assert.ok(Math.abs(reading.mm[0] - 193.04) < 0.25 && Math.abs(reading.mm[1] - 132.08) < 0.25, 'chart page ' + reading.mm);
  assert.deepStrictEqual(reading.images, [], 'a chart holds no picture');
  const words = await page.evaluate(() => {
    const g = state.project.graphs.find((x) => x.id === 'g_demo_1');
    return [g.title, g.yTitle || ''].concat(Array.from(document.querySelectorAll('#chartStage svg text')).map((t) => t.textContent));
  });
  for (const word of words.filter((w) => w && w.trim())) {
    assert.ok(reading.text.replace(/\s+/g, '').includes(word.replace(/\s+/g, '')), 'pdftotext finds "' + word + '"');
  }
  const reference = await referenceBitmap(page, chart.svg, chart.width, chart.height, 'chart');
  const difference = pixelDifference(chartPdf, reference, chart.width, 193.04);
  assert.ok(difference < 0.06, 'chart differs from its SVG by ' + difference);

  // A blot with a cropped strip: the strip stays a picture of its own pixels.
  const blot = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 360;
    canvas.height = 48;
    const g = canvas.getContext('2d');
    g.fillStyle = '#eee';
    g.fillRect(0, 0, 360, 48);
    g.fillStyle = '#222';
    for (let i = 0; i < 5; i++) g.fillRect(20 + i * 70, 18, 40, 12);
    const record = { id: 'b_strip', name: '条带', lanes: ['siNC', 'si1'], meta: {},
      rows: [{ id: 'r1', antibody: 'p-ERK1/2', height: 46, image: canvas.toDataURL('image/jpeg', 0.9) }] };
    return QuarnBlot.render(record);
  });
  const blotPdf = printPdf('blot', blot.svg, 190, 190 * blot.height / blot.width);
  const blotReading = pdfReading(blotPdf);
  assertVectorPage(blotReading, 'blot');
  const blotText = blotReading.text.replace(/\s+/g, '');
  assert.ok(blotText.includes('p-ERK1/2') && blotText.includes('siNC'), blotReading.text);
  assert.deepStrictEqual(blotReading.images.map((cols) => [Number(cols[3]), Number(cols[4])]), [[360, 48]], 'the strip at its own size');

  // A schematic and a result page (HTML inside the SVG).
  await page.click('[data-schematic-id]');
  const schematic = await page.evaluate(() => state.chart);
  const schematicReading = pdfReading(printPdf('schematic', schematic.svg, 174, 174 * schematic.height / schematic.width));
  assertVectorPage(schematicReading, 'schematic');
  const result = await page.evaluate(() => {
    const figure = resultExportFigure(state.project.results[0]);
    return { svg: figure.svg, width: figure.width, height: figure.height, name: state.project.results[0].name };
  });
  const resultReading = pdfReading(printPdf('result', result.svg, 190, 190 * result.height / result.width));
  assertVectorPage(resultReading, 'result');
  assert.ok(resultReading.text.includes(result.name), 'the result title is text');
  await context.close();
});

test('journal widths × text sizes: the page in mm, the base text in points', { timeout: 240000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.click('[data-graph-id="g_demo_1"]');
  for (const [preset, widthMm] of [['85', 85], ['114', 114], ['174', 174]]) {
    for (const fontPt of [7, 9]) {
      const label = `${widthMm} mm, ${fontPt} pt`;
      const layout = await page.evaluate((size) => {
        state.project.graphs.find((g) => g.id === 'g_demo_1').exportSize = size;
        const l = exportLayout();
        return { svg: l.figure.svg, widthMm: l.widthMm, heightMm: l.heightMm, width: l.figure.width };
      }, { preset, widthMm, fontPt, dpi: 300 });
      const file = printPdf(`size-${widthMm}-${fontPt}`, layout.svg, layout.widthMm, layout.heightMm);
      const reading = pdfReading(file);
      assert.ok(reading.check, label);
      assert.ok(Math.abs(reading.mm[0] - widthMm) < 0.25, label + ': width ' + reading.mm[0]);
      assert.ok(Math.abs(reading.mm[1] - widthMm * 520 / 760) < 0.25, label + ': height ' + reading.mm[1]);
      // The tick labels are the base text: their glyph box is about their point size high.
      const bbox = run('pdftotext', ['-bbox', file, '-']);
      const heights = [...bbox.matchAll(/yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">\d+<\/word>/g)]
        .map((m) => Number(m[2]) - Number(m[1]));
      assert.ok(heights.length > 0, label + ': tick labels found');
      const tick = heights.sort((a, b) => a - b)[0];
      assert.ok(tick > fontPt * 0.9 && tick < fontPt * 1.4, `${label}: tick label box ${tick.toFixed(2)} pt`);
    }
  }
  await context.close();
});
