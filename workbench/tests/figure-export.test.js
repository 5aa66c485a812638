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
      for (const action of ['exportSvg', 'exportPng', 'exportPdf', 'copyChart']) {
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
      toast: '已导出 PNG（约 300 dpi）：/out/file', raster: [['raster', 3, 'image/png', undefined]] },
    { action: 'exportPdf', host: ['save_pdf', { defaultName: 'IL-6_ 24h_48h.pdf', data: b64('PDF 3040x2080') }],
      toast: '已导出 PDF：/out/file', raster: [['raster', 4, 'image/jpeg', 0.94]] },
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
    ['exportPdf', 'load', [['toast', '导出失败，请改用 PNG 或 SVG']]],
    ['exportPng', 'size', [['toast', TOO_LARGE]]],
    ['exportPdf', 'size', [['toast', TOO_LARGE]]],
    ['exportPng', null, []],
    ['exportPdf', null, []],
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
  const cases = [['exportPng', huge], ['exportPdf', huge], ['copyChart', { svg: FIGURE.svg, width: 17000, height: 500 }]];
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
  await wide.ctx.exportPdf();
  assert.deepStrictEqual(wide.seen, [['toast', TOO_LARGE]]);
});

test('browser exports: file names, types and success messages', async () => {
  const cases = [
    ['exportSvg', 'image/svg+xml', 'IL-6_ 24h_48h.svg', '已导出 SVG 矢量图'],
    ['exportPng', 'image/png', 'IL-6_ 24h_48h@3x.png', '已导出 PNG（约 300 dpi）'],
    ['exportPdf', 'application/pdf', 'IL-6_ 24h_48h.pdf', '已导出 PDF 文档'],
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
