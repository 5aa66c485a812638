'use strict';
// Figure export in Chromium against build/web: SVG, PNG and PDF through
// browser downloads and through the browser's save dialog, the desktop path
// through a fake host bridge (a path, a cancelled dialog, a rejected
// command), the native menu's export actions, the clipboard, the table CSV
// and the refusal of rasters beyond a canvas.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();
const TOO_LARGE = '图表尺寸过大，无法生成 PNG / PDF 位图，请改用 SVG 导出';

// The fake host records every command and answers from window.__answers:
// { value } resolves, { reject } rejects; no entry answers null.
function installFakeHost() {
  window.__calls = [];
  window.__answers = {};
  window.quarnHost = {
    invoke(command, args) {
      window.__calls.push([command, JSON.parse(JSON.stringify(args === undefined ? null : args))]);
      const answer = window.__answers[command];
      if (answer && 'reject' in answer) return Promise.reject(new Error(answer.reject));
      return Promise.resolve(answer ? answer.value : null);
    },
  };
}

function withoutSavePicker() {
  window.showSaveFilePicker = undefined;
}

// A save dialog stand-in that keeps the name, type and first bytes of
// what was written.
function fakeSavePicker() {
  window.__picked = [];
  window.showSaveFilePicker = (options) => Promise.resolve({
    createWritable: () => Promise.resolve({
      write: (blob) => blob.arrayBuffer().then((b) => { window.__picked.push([options.suggestedName, blob.type, Array.from(new Uint8Array(b, 0, 24))]); }),
      close: () => Promise.resolve(),
    }),
  });
}

function openWorkbench(init = []) {
  return session.openWorkbench({ init });
}

async function showGraph(page, id) {
  await page.click('[data-graph-id="' + id + '"]');
}

function tmpFile(name) {
  return path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-e2e-')), name);
}

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.strictEqual(bytes.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// The names of a PNG's chunks, in order.
function pngChunks(bytes) {
  const names = [];
  for (let at = 8; at < bytes.length; at += 12 + bytes.readUInt32BE(at)) names.push(bytes.toString('latin1', at + 4, at + 8));
  return names;
}

// The JPEG inside the PDF: a baseline frame (SOF0) of three components.
function pdfJpegFrame(pdf) {
  const start = pdf.indexOf('stream\n', pdf.indexOf('4 0 obj')) + 7;
  const jpeg = pdf.subarray(start, pdf.indexOf('\nendstream', start));
  assert.deepStrictEqual([...jpeg.subarray(0, 2)], [0xff, 0xd8]);
  const sof = jpeg.indexOf(Buffer.from([0xff, 0xc0]));
  assert.ok(sof > 0 && jpeg.indexOf(Buffer.from([0xff, 0xc2])) < 0, 'a baseline JPEG');
  return { height: jpeg.readUInt16BE(sof + 5), width: jpeg.readUInt16BE(sof + 7), components: jpeg[sof + 9] };
}

// Page size, page count, qpdf's verdict and the embedded image's size.
function pdfFacts(file) {
  const info = execFileSync('pdfinfo', [file]).toString();
  const image = execFileSync('pdfimages', ['-list', file]).toString().split('\n')[2].trim().split(/\s+/);
  return {
    page: /Page size:\s+(.+) pts/.exec(info)[1],
    pages: Number(/Pages:\s+(\d+)/.exec(info)[1]),
    check: /No syntax or stream encoding errors found/.test(execFileSync('qpdf', ['--check', file]).toString()),
    image: [Number(image[3]), Number(image[4]), image[2], image[5], image[6]],
  };
}

async function download(page, selector) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const saved = tmpFile(file.suggestedFilename());
  await file.saveAs(saved);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(saved), file: saved };
}

// Waits until the toast shows exactly this message.
function toastShows(page, message) {
  return page.waitForFunction((m) => {
    const el = document.getElementById('toast');
    return el.classList.contains('is-shown') && el.textContent === m;
  }, message);
}

const button = (cmd) => '#viewGraph [data-cmd="' + cmd + '"]';
// TIFF, with the other journal formats, sits in the chart's export settings.
const inspectorButton = (cmd) => '#inspector [data-cmd="' + cmd + '"]';

// ImageMagick's reading of a bitmap: width, height and dpi.
function bitmapFacts(file) {
  return execFileSync('identify', ['-units', 'PixelsPerInch', '-format', '%w %h %x', file]).toString()
    .split(' ').map((v) => Math.round(Number(v)));
}

test('browser downloads: SVG text unchanged, PNG and TIFF at 3x tagged 300 dpi, the bitmap PDF at 4x on a 300 dpi page', { timeout: 120000 }, async () => {
  const { context, page } = await openWorkbench([withoutSavePicker]);
  await showGraph(page, 'g_demo_1');
  const svg = await page.evaluate(() => state.chart.svg);

  const svgFile = await download(page, button('exportSvg'));
  assert.strictEqual(svgFile.name, '转染效率 · 柱状散点.svg');
  assert.strictEqual(svgFile.bytes.toString('utf8'), svg);
  assert.strictEqual(await toastText(page), '已导出 SVG 矢量图');

  const png = await download(page, button('exportPng'));
  assert.strictEqual(await toastText(page), '已导出 PNG（2280 × 1560 像素，300 dpi）');
  assert.strictEqual(png.name, '转染效率 · 柱状散点@3x.png');
  assert.deepStrictEqual(pngSize(png.bytes), [2280, 1560]);
  assert.ok(pngChunks(png.bytes).includes('pHYs'), 'a resolution field');
  assert.deepStrictEqual(bitmapFacts(png.file), [2280, 1560, 300]);

  const tiff = await download(page, inspectorButton('exportTiff'));
  assert.strictEqual(await toastText(page), '已导出 TIFF（2280 × 1560 像素，300 dpi）');
  assert.strictEqual(tiff.name, '转染效率 · 柱状散点.tif');
  assert.deepStrictEqual(bitmapFacts(tiff.file), [2280, 1560, 300]);

  // In a browser the PDF is the bitmap one, and its button says so.
  assert.strictEqual(await page.isVisible(button('exportPdf')), false);
  assert.strictEqual(await page.textContent(button('exportPdfRaster')), '导出 PDF（位图）');
  const pdf = await download(page, button('exportPdfRaster'));
  assert.strictEqual(await toastText(page), '已导出 PDF（位图）');
  assert.strictEqual(pdf.name, '转染效率 · 柱状散点.pdf');
  assert.deepStrictEqual(pdfFacts(pdf.file), { page: '729.6 x 499.2', pages: 1, check: true, image: [3040, 2080, 'image', 'rgb', '3'] });
  assert.deepStrictEqual(pdfJpegFrame(pdf.bytes), { width: 3040, height: 2080, components: 3 });

  // The wide canvas gives the larger page.
  await page.click('#inspector [data-size="900"]');
  const wide = await download(page, button('exportPdfRaster'));
  assert.deepStrictEqual(pdfFacts(wide.file).page, '864 x 576');
  assert.deepStrictEqual(pdfFacts(wide.file).image.slice(0, 2), [3600, 2400]);
  assert.deepStrictEqual(pngSize((await download(page, button('exportPng'))).bytes), [2700, 1800]);
  await context.close();
});

test('the browser save dialog writes the bytes and names the file', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench([fakeSavePicker]);
  await showGraph(page, 'g_demo_2');
  await page.click(button('exportPng'));
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('已导出：'));
  assert.strictEqual(await toastText(page), '已导出：剂量-反应曲线@3x.png');
  const [[name, type, bytes]] = await page.evaluate(() => window.__picked);
  assert.deepStrictEqual([name, type], ['剂量-反应曲线@3x.png', 'image/png']);
  assert.deepStrictEqual(pngSize(Buffer.from(bytes)), [2280, 1560]);
  await context.close();
});

test('desktop: the host saves; a cancel says nothing; a failed write says why; an older host gets a download', { timeout: 120000 }, async () => {
  const { context, page } = await openWorkbench([installFakeHost]);
  await showGraph(page, 'g_demo_3');
  const answer = (a) => page.evaluate((x) => { window.__answers = x; window.__calls = []; }, a);
  const calls = () => page.evaluate(() => window.__calls.filter((c) => c[0].startsWith('save_')));

  await answer({ save_svg: { value: '/home/u/相关性散点.svg' }, save_png: { value: '/home/u/a@3x.png' }, save_pdf: { value: '/home/u/a.pdf' },
    save_pdf_vector: { value: '/home/u/v.pdf' } });
  await page.click(button('exportSvg'));
  await toastShows(page, '已导出 SVG：/home/u/相关性散点.svg');
  const [[, svgArgs]] = await calls();
  assert.deepStrictEqual(svgArgs, { defaultName: '相关性散点.svg', content: await page.evaluate(() => state.chart.svg) });

  await page.click(button('exportPng'));
  await page.waitForFunction(() => window.__calls.filter((c) => c[0].startsWith('save_')).length === 2);
  const png = (await calls())[1][1];
  assert.strictEqual(png.defaultName, '相关性散点@3x.png');
  assert.deepStrictEqual(pngSize(Buffer.from(png.data, 'base64')), [2280, 1560]);
  await toastShows(page, '已导出 PNG（2280 × 1560 像素，300 dpi）：/home/u/a@3x.png');

  // The native menu's PDF is the host's vector print of the SVG at its printed size.
  await page.evaluate(() => quarnMenu('export-pdf'));
  await page.waitForFunction(() => window.__calls.filter((c) => c[0].startsWith('save_')).length === 3);
  const vector = (await calls())[2];
  assert.deepStrictEqual(vector, ['save_pdf_vector', { defaultName: '相关性散点.pdf', svg: await page.evaluate(() => state.chart.svg),
    widthMm: 193.04, heightMm: 132.08 }]);
  await toastShows(page, '已导出 PDF（矢量，193 × 132 mm）：/home/u/v.pdf');

  // "PDF（位图）" keeps the JPEG page.
  await page.evaluate(() => { window.__calls = []; quarnMenu('export-pdf-raster'); });
  await page.waitForFunction(() => window.__calls.filter((c) => c[0].startsWith('save_')).length === 1);
  const pdf = (await calls())[0][1];
  assert.strictEqual(pdf.defaultName, '相关性散点.pdf');
  await toastShows(page, '已导出 PDF（位图）：/home/u/a.pdf');
  const pdfFile = tmpFile('a.pdf');
  fs.writeFileSync(pdfFile, Buffer.from(pdf.data, 'base64'));
  assert.deepStrictEqual(pdfFacts(pdfFile).page, '729.6 x 499.2');

  // Cancelled dialogs: no message, no download.
  await answer({});
  await page.evaluate(() => { document.getElementById('toast').classList.remove('is-shown'); });
  let downloads = 0;
  page.on('download', () => { downloads++; });
  for (const action of ['export-svg', 'export-png', 'export-pdf']) await page.evaluate((a) => quarnMenu(a), action);
  await page.waitForFunction(() => window.__calls.filter((c) => c[0].startsWith('save_')).length === 3);
  await page.waitForTimeout(300);
  assert.strictEqual(await toastText(page), '');
  assert.strictEqual(downloads, 0);

  // A failed write says why, and nothing is downloaded behind the user's back.
  await answer({ save_png: { reject: '磁盘空间不足' } });
  await page.click(button('exportPng'));
  await toastShows(page, '导出失败：磁盘空间不足');
  assert.strictEqual(downloads, 0);

  // A host that does not know the command: the same bytes are downloaded, without a message.
  await page.evaluate(() => { document.getElementById('toast').classList.remove('is-shown'); });
  await answer({ save_png: { reject: '未知命令：save_png' } });
  const rejected = await download(page, button('exportPng'));
  assert.strictEqual(rejected.name, '相关性散点@3x.png');
  assert.deepStrictEqual(pngSize(rejected.bytes), [2280, 1560]);
  assert.strictEqual(await toastText(page), '');
  await context.close();
});

test('no figure, and a figure too large for a bitmap', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench([installFakeHost]);
  // Nothing drawn yet: the data view is shown at start.
  for (const action of ['export-svg', 'export-png', 'export-pdf']) {
    await page.evaluate((a) => quarnMenu(a), action);
    assert.strictEqual(await toastText(page), '当前没有可导出的图表', action);
  }
  assert.deepStrictEqual(await page.evaluate(() => window.__calls.filter((c) => c[0].startsWith('save_'))), []);

  await showGraph(page, 'g_demo_1');
  await page.evaluate(() => { const g = state.project.graphs[0]; g.width = 4000; g.height = 12000; renderGraphView(); });
  for (const selector of [button('exportPng'), inspectorButton('exportTiff')]) {
    await page.click(selector);
    assert.strictEqual(await toastText(page), TOO_LARGE, selector);
  }
  await page.evaluate(() => quarnMenu('export-pdf-raster'));
  assert.strictEqual(await toastText(page), TOO_LARGE, 'export-pdf-raster');
  await page.evaluate(() => { window.__answers = { save_svg: { value: '/x.svg' } }; });
  await page.click(button('exportSvg'));
  await page.waitForFunction(() => window.__calls.some((c) => c[0] === 'save_svg'));
  assert.strictEqual(await toastText(page), '已导出 SVG：/x.svg');
  assert.deepStrictEqual(await page.evaluate(() => window.__calls.filter((c) => c[0] === 'save_png' || c[0] === 'save_pdf')), []);
  await context.close();
});

test('copying the chart: written to the clipboard, or refused', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
  await showGraph(page, 'g_demo_1');
  await page.click(button('copyChart'));
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('图表已复制'));
  const copied = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    const blob = await item.getType('image/png');
    const head = new DataView(await blob.slice(0, 24).arrayBuffer());
    return [item.types, head.getUint32(16), head.getUint32(20)];
  });
  assert.deepStrictEqual(copied, [['image/png'], 1520, 1040]);

  await page.evaluate(() => { navigator.clipboard.write = () => Promise.reject(new DOMException('denied', 'NotAllowedError')); });
  await page.click(button('copyChart'));
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('浏览器未允许'));
  await page.evaluate(() => { window.ClipboardItem = undefined; });
  await page.click(button('copyChart'));
  assert.strictEqual(await toastText(page), '当前浏览器不支持复制图片，请用导出按钮');
  await context.close();
});

test('table CSV from the data inspector', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench();
  await page.evaluate(() => {
    const t = state.project.tables[0];
    t.columns[0].name = 'say "hi"';
    t.columns[1].values = [1e-7, null, 1e21];
    renderAll();
  });
  const csv = await download(page, '#inspector [data-cmd="exportCsvTable"]');
  assert.strictEqual(csv.name, '转染效率 · 四组.csv');
  assert.strictEqual(csv.bytes.toString('utf8'),
    '\ufeff"say ""hi""","低剂量","中剂量","高剂量"\n12.1,1e-7,38.2,55.1\n12.8,,40.1,57.2\n11.6,1e+21,37.4,54.3\n12.9,,39.6,56.8\n12.5,,38.9,55.4');
  assert.strictEqual(await toastText(page), '已导出 CSV');
  await context.close();
});
