'use strict';
// Exports of the current figure on the desktop and in a browser, with the
// rasteriser replaced by a stand-in (the real one runs in the browser tests).
const test = require('node:test');
const assert = require('node:assert');
const { loadCore, plain } = require('./load-core');

const FIGURE = { svg: '<svg xmlns="http://www.w3.org/2000/svg" width="760" height="520"></svg>', width: 760, height: 520 };
const NO_FIGURE = '当前没有可导出的图表';
const TOO_LARGE = '图表尺寸过大，无法生成 PNG / PDF 位图，请改用 SVG 导出';

// The page with the chart scripts; `raster` answers rasterizeFigure
// (bytes, null, or an Error reason), the host answers every command with
// `hostAnswer`.
function figurePage({ desktop = true, hostAnswer = () => Promise.resolve('/out/file'), raster = 'RASTER', chart = FIGURE } = {}) {
  const seen = [];
  const window = {};
  if (desktop) {
    window.quarnHost = { invoke: (command, args) => { seen.push(['host', command, plain(args)]); return hostAnswer(command, args); } };
  }
  const ctx = loadCore({ window, Blob, btoa, setTimeout, clearTimeout }, ['chart']);
  ctx.toast = (text) => seen.push(['toast', text]);
  ctx.downloadBlob = (data, mime, name) => seen.push(['download', mime, name]);
  ctx.rasterizeFigure = (figure, scale, type, quality) => {
    seen.push(['raster', scale, type, quality]);
    if (raster === 'load' || raster === 'size') {
      const error = new Error(raster);
      error.reason = raster;
      return Promise.reject(error);
    }
    return Promise.resolve(raster === null ? null : new Blob([raster], { type }));
  };
  ctx.rasterizeTiff = (figure, scale, dpi) => {
    seen.push(['raster', scale, 'image/tiff', dpi]);
    if (raster === 'load' || raster === 'size') {
      const error = new Error(raster);
      error.reason = raster;
      return Promise.reject(error);
    }
    return Promise.resolve(raster === null ? null : Buffer.from('TIFF ' + figure.width + 'x' + figure.height));
  };
  ctx.jpegToPdfBytes = (jpeg, w, h) => new Uint8Array(Buffer.from('PDF ' + w + 'x' + h));
  ctx.state.project = { tables: [], graphs: [{ id: 'g1', name: 'IL-6: 24h/48h' }],
    blots: [{ id: 'b1', name: 'WB 1' }], schematics: [{ id: 's1', name: 'Pathway' }] };
  ctx.state.activeGraphId = 'g1';
  ctx.state.view = 'graph';
  ctx.state.chart = chart;
  return { ctx, seen };
}

const b64 = (text) => Buffer.from(text).toString('base64');

test('figure names: the blot or schematic its view shows, else the graph, else quarn', () => {
  const cases = [
    ['graph', {}, 'IL-6_ 24h_48h'],
    ['data', {}, 'IL-6_ 24h_48h'],
    ['blot', { activeBlotId: 'b1' }, 'WB 1'],
    ['schematic', { activeSchematicId: 's1' }, 'Pathway'],
    ['blot', { activeBlotId: 'gone' }, 'WB 1'],
    ['blot', { noBlots: true }, 'IL-6_ 24h_48h'],
    ['graph', { noGraphs: true }, 'quarn'],
  ];
  for (const [view, extra, name] of cases) {
    const { ctx } = figurePage();
    ctx.state.view = view;
    Object.assign(ctx.state, extra);
    if (extra.noGraphs) ctx.state.project.graphs = [];
    if (extra.noBlots) ctx.state.project.blots = [];
    assert.strictEqual(ctx.figureName(), name, view + ' ' + JSON.stringify(extra));
  }
});

test('without a figure every export and the copy say so and write nothing', async () => {
  for (const chart of [null, { svg: '' }, { width: 760 }]) {
    for (const desktop of [true, false]) {
      for (const action of ['exportSvg', 'exportPng', 'exportTiff', 'exportPdf', 'exportPdfRaster', 'copyChart']) {
        const { ctx, seen } = figurePage({ chart, desktop });
        await ctx[action]();
        assert.deepStrictEqual(seen, [['toast', NO_FIGURE]], action + ' ' + JSON.stringify(chart));
      }
    }
  }
});

test('desktop exports: the host command, its file name and its bytes', async () => {
  const cases = [
    { action: 'exportSvg', host: ['save_svg', { defaultName: 'IL-6_ 24h_48h.svg', content: FIGURE.svg }],
      toast: '已导出 SVG：/out/file', raster: [] },
    { action: 'exportPng', host: ['save_png', { defaultName: 'IL-6_ 24h_48h@3x.png', data: b64('RASTER') }],
      toast: '已导出 PNG（2280 × 1560 像素，300 dpi）：/out/file', raster: [['raster', 3, 'image/png', undefined]] },
    { action: 'exportTiff', host: ['save_tiff', { defaultName: 'IL-6_ 24h_48h.tif', data: b64('TIFF 760x520') }],
      toast: '已导出 TIFF（2280 × 1560 像素，300 dpi）：/out/file', raster: [['raster', 3, 'image/tiff', 300]] },
    { action: 'exportPdfRaster', host: ['save_pdf', { defaultName: 'IL-6_ 24h_48h.pdf', data: b64('PDF 3040x2080') }],
      toast: '已导出 PDF（位图）：/out/file', raster: [['raster', 4, 'image/jpeg', 0.94]] },
    // An unsized 760 × 520 figure prints at a hundredth of an inch a pixel.
    { action: 'exportPdf', host: ['save_pdf_vector', { defaultName: 'IL-6_ 24h_48h.pdf', svg: FIGURE.svg, widthMm: 193.04, heightMm: 132.08 }],
      toast: '已导出 PDF（矢量，193 × 132 mm）：/out/file', raster: [] },
  ];
  for (const c of cases) {
    const { ctx, seen } = figurePage();
    await ctx[c.action]();
    assert.deepStrictEqual(seen, [...c.raster, ['host', ...c.host], ['toast', c.toast]], c.action);
  }
});

test('desktop exports: cancel says nothing, a failed write says why, a host without the command downloads the bytes', async () => {
  const cases = [
    ['exportSvg', 'image/svg+xml;charset=utf-8', 'IL-6_ 24h_48h.svg'],
    ['exportPng', 'image/png', 'IL-6_ 24h_48h@3x.png'],
    ['exportTiff', 'image/tiff', 'IL-6_ 24h_48h.tif'],
    ['exportPdfRaster', 'application/pdf', 'IL-6_ 24h_48h.pdf'],
    ['exportPdf', 'application/pdf', 'IL-6_ 24h_48h.pdf'],
  ];
  for (const [action, mime, name] of cases) {
    const cancelled = figurePage({ hostAnswer: () => Promise.resolve(null) });
    await cancelled.ctx[action]();
    assert.deepStrictEqual(cancelled.seen.filter((s) => s[0] === 'toast' || s[0] === 'download'), [], action);
    const failed = figurePage({ hostAnswer: () => Promise.reject('没有写入权限') });
    await failed.ctx[action]();
    assert.deepStrictEqual(failed.seen.filter((s) => s[0] === 'toast' || s[0] === 'download'), [['toast', '导出失败：没有写入权限']], action);
    const rejected = figurePage({ hostAnswer: () => Promise.reject(new Error('未知命令：' + action)) });
    await rejected.ctx[action]();
    assert.deepStrictEqual(rejected.seen.filter((s) => s[0] === 'toast' || s[0] === 'download'), [['download', mime, name]], action);
  }
});

test('raster failures: their messages, and an empty encoder ends silently', async () => {
  const cases = [
    ['exportPng', 'load', [['toast', '导出失败，请改用 SVG']]],
    ['exportPdfRaster', 'load', [['toast', '导出失败，请改用 PNG 或 SVG']]],
    ['exportPng', 'size', [['toast', TOO_LARGE]]],
    ['exportTiff', 'load', [['toast', '导出失败，请改用 SVG']]],
    ['exportTiff', null, []],
    ['exportPdfRaster', 'size', [['toast', TOO_LARGE]]],
    ['exportPng', null, []],
    ['exportPdfRaster', null, []],
  ];
  for (const [action, raster, after] of cases) {
    for (const desktop of [true, false]) {
      const { ctx, seen } = figurePage({ raster, desktop });
      await ctx[action]();
      assert.deepStrictEqual(seen.filter((s) => s[0] !== 'raster'), after, action + ' ' + raster + (desktop ? ' desktop' : ''));
    }
  }
});

test('a figure too large for a canvas is refused before any raster, naming SVG', async () => {
  const huge = { svg: FIGURE.svg, width: 4000, height: 12000 };
  const cases = [['exportPng', huge], ['exportTiff', huge], ['exportPdfRaster', huge], ['copyChart', { svg: FIGURE.svg, width: 17000, height: 500 }]];
  for (const [action, chart] of cases) {
    const { ctx, seen } = figurePage({ chart });
    await ctx[action]();
    assert.deepStrictEqual(seen, [['toast', TOO_LARGE]], action);
  }
  // The vector export still works.
  const { ctx, seen } = figurePage({ chart: huge });
  await ctx.exportSvg();
  assert.deepStrictEqual(seen.at(-1), ['toast', '已导出 SVG：/out/file']);
  // 8000 × 4000 fits at 2 (the clipboard) but not at 4 (the PDF).
  const wide = figurePage({ chart: { svg: FIGURE.svg, width: 8000, height: 4000 } });
  await wide.ctx.exportPdfRaster();
  assert.deepStrictEqual(wide.seen, [['toast', TOO_LARGE]]);
});

test('browser exports: file names, types and success messages', async () => {
  const cases = [
    ['exportSvg', 'image/svg+xml', 'IL-6_ 24h_48h.svg', '已导出 SVG 矢量图'],
    ['exportPng', 'image/png', 'IL-6_ 24h_48h@3x.png', '已导出 PNG（2280 × 1560 像素，300 dpi）'],
    ['exportTiff', 'image/tiff', 'IL-6_ 24h_48h.tif', '已导出 TIFF（2280 × 1560 像素，300 dpi）'],
    ['exportPdf', 'application/pdf', 'IL-6_ 24h_48h.pdf', '已导出 PDF（位图）'],
    ['exportPdfRaster', 'application/pdf', 'IL-6_ 24h_48h.pdf', '已导出 PDF（位图）'],
  ];
  for (const [action, mime, name, message] of cases) {
    const { ctx, seen } = figurePage({ desktop: false });
    await ctx[action]();
    assert.deepStrictEqual(seen.filter((s) => s[0] !== 'raster'), [['download', mime, name], ['toast', message]], action);
  }
});

test('copying: written as one PNG item, refused, or not supported', async () => {
  const cases = [
    { label: 'accepted', write: () => Promise.resolve(), toast: '图表已复制，可粘贴到 Word / PPT', items: 1 },
    { label: 'refused', write: () => Promise.reject(new Error('NotAllowedError')), toast: '浏览器未允许写剪贴板，请用导出按钮', items: 1 },
    { label: 'no image support', write: null, toast: '当前浏览器不支持复制图片，请用导出按钮', items: 0 },
  ];
  for (const c of cases) {
    const { ctx, seen } = figurePage({ desktop: false });
    const written = [];
    ctx.navigator = { clipboard: c.write ? { write: (items) => { written.push(...items); return c.write(); } } : {} };
    ctx.ClipboardItem = function (parts) { this.types = Object.keys(parts); this.parts = parts; };
    await ctx.copyChart();
    assert.deepStrictEqual(seen.at(-1), ['toast', c.toast], c.label);
    assert.strictEqual(written.length, c.items, c.label);
    if (c.items) {
      assert.deepStrictEqual([...written[0].types], ['image/png'], c.label);
      assert.deepStrictEqual(seen[0], ['raster', 2, 'image/png', undefined], c.label);
    }
  }
});

// A stand-in chart engine that draws at the size it is given, so a test can
// read the layout width the export chose.
function sizedPage(record, kind) {
  const page = figurePage();
  const { ctx } = page;
  ctx.QuarnChart = { render: (graph) => ({ svg: '<svg/>', width: graph.width, height: graph.height }) };
  ctx.QuarnBlot = { render: (blot) => ({ svg: '<svg/>', width: blot.width, height: 150 }) };
  ctx.state.project.tables = [{ id: 't1', columns: [] }];
  Object.assign(ctx.state.project[kind + 's'][0], record);
  ctx.state.view = kind;
  return page;
}

test('export sizes: presets × font sizes give the page in mm, the text in points and the bitmap in pixels', () => {
  const cases = [];
  for (const [preset, widthMm] of [['85', 85], ['114', 114], ['174', 174]]) {
    for (const fontPt of [7, 8]) cases.push({ preset, widthMm, fontPt, dpi: fontPt === 8 ? 300 : 600 });
  }
  for (const c of cases) {
    for (const kind of ['graph', 'blot']) {
      const { ctx } = sizedPage({ tableId: 't1', width: 760, height: 520, exportSize: { preset: c.preset, widthMm: c.widthMm, fontPt: c.fontPt, dpi: c.dpi } }, kind);
      const layout = ctx.exportLayout();
      const label = kind + ' ' + JSON.stringify(c);
      assert.strictEqual(layout.sized, true, label);
      assert.strictEqual(layout.widthMm, c.widthMm, label);
      // The base text (11.5 px in a chart, 12 px in a blot) measures fontPt at the printed width.
      const base = kind === 'graph' ? 11.5 : 12;
      const textPt = base / layout.figure.width * (c.widthMm / 25.4 * 72);
      assert.ok(Math.abs(textPt - c.fontPt) < 0.01, label + ' text ' + textPt);
      if (kind === 'graph') assert.ok(Math.abs(layout.heightMm - c.widthMm * 520 / 760) < 0.05, label + ' keeps the aspect');
      const pixels = ctx.rasterPixels(layout);
      assert.strictEqual(pixels.width, Math.round(c.widthMm / 25.4 * c.dpi), label);
    }
  }
});

test('export sizes: an absent or unusable size exports as before, the schematic is scaled as drawn', () => {
  for (const exportSize of [undefined, null, 'x', { widthMm: 5 }, { widthMm: '85' }]) {
    const { ctx } = sizedPage({ tableId: 't1', exportSize }, 'graph');
    const layout = ctx.exportLayout();
    assert.strictEqual(layout.sized, false, JSON.stringify(exportSize));
    assert.strictEqual(layout.scale, 3);
    assert.strictEqual(layout.dpi, 300);
  }
  const { ctx } = sizedPage({ exportSize: { widthMm: 85, fontPt: 99, dpi: 123 } }, 'schematic');
  ctx.state.chart = { svg: '<svg/>', width: 960, height: 620 };
  const layout = ctx.exportLayout();
  assert.deepStrictEqual([layout.widthMm, layout.dpi, layout.fontPt, layout.figure.width], [85, 300, null, 960]);
  assert.ok(Math.abs(layout.heightMm - 85 * 620 / 960) < 1e-9);
});

test('a sized TIFF and PNG: the bitmap at the printed width and dpi, named without @3x', async () => {
  const { ctx, seen } = sizedPage({ tableId: 't1', exportSize: { preset: '85', widthMm: 85, fontPt: 8, dpi: 600 } }, 'graph');
  await ctx.exportTiff();
  await ctx.exportPng();
  const hosts = seen.filter((s) => s[0] === 'host').map((s) => s[2].defaultName);
  assert.deepStrictEqual(hosts, ['IL-6_ 24h_48h.tif', 'IL-6_ 24h_48h.png']);
  const toasts = seen.filter((s) => s[0] === 'toast').map((s) => s[1]);
  assert.match(toasts[0], /^已导出 TIFF（2008 × 1374 像素，600 dpi）：/);
  assert.match(toasts[1], /^已导出 PNG（2008 × 1374 像素，600 dpi）：/);
});

test('vector PDF: a cancel says nothing, a refused command falls back to the bitmap PDF, a large figure needs no raster', async () => {
  const cancelled = figurePage({ hostAnswer: () => Promise.resolve(null) });
  await cancelled.ctx.exportPdf();
  assert.deepStrictEqual(cancelled.seen.map((s) => s[0]), ['host']);
  const refused = figurePage({ hostAnswer: (command) => (command === 'save_pdf_vector' ? Promise.reject(new Error('未知命令：save_pdf_vector')) : Promise.resolve('/out/r.pdf')) });
  await refused.ctx.exportPdf();
  assert.deepStrictEqual(refused.seen.map((s) => s[0] === 'host' ? s[1] : s[0]), ['save_pdf_vector', 'raster', 'save_pdf', 'toast']);
  assert.deepStrictEqual(refused.seen.at(-1), ['toast', '已导出 PDF（位图）：/out/r.pdf']);
  const huge = figurePage({ chart: { svg: FIGURE.svg, width: 4000, height: 12000 } });
  await huge.ctx.exportPdf();
  assert.deepStrictEqual(huge.seen.map((s) => s[0] === 'host' ? s[1] : s[0]), ['save_pdf_vector', 'toast']);
  const sized = sizedPage({ tableId: 't1', exportSize: { preset: '174', widthMm: 174, fontPt: 7, dpi: 300 } }, 'graph');
  await sized.ctx.exportPdf();
  const args = sized.seen.find((s) => s[0] === 'host')[2];
  assert.deepStrictEqual([args.widthMm, args.heightMm], [174, 119.05]);
});
