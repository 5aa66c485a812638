// Export of the current figure (state.chart: the chart, blot figure or
// schematic last drawn) as SVG, PNG and PDF, and a PNG copy on the
// clipboard. Each export takes the figure and its name when it starts.

var NO_FIGURE = '当前没有可导出的图表';
var FIGURE_TOO_LARGE = '图表尺寸过大，无法生成 PNG / PDF 位图，请改用 SVG 导出';

var FIGURE_SCALE = { pdf: 4, clipboard: 2 };

function currentFigure() {
  var figure = state.chart;
  return figure && typeof figure.svg === 'string' && figure.svg ? figure : null;
}

// Named after the blot or schematic shown in its view, else the graph.
function figureName() {
  var record = null;
  if (state.view === 'blot') record = currentRecord('blot');
  else if (state.view === 'schematic') record = currentRecord('schematic');
  if (!record) record = currentRecord('graph');
  return safeName(record ? record.name : '');
}

// The figure to export at `scale`, or null after telling the user why
// there is none: no figure, or a raster beyond what a canvas holds.
function figureForRaster(scale) {
  var figure = currentFigure();
  if (!figure) {
    toast(NO_FIGURE);
    return null;
  }
  if (!rasterFits(rasterSize(figure.width, figure.height, scale))) {
    toast(FIGURE_TOO_LARGE);
    return null;
  }
  return figure;
}

// The export layout for a bitmap, or null after telling the user why there
// is none.
function layoutForRaster() {
  var layout = exportLayout();
  if (!layout) {
    toast(NO_FIGURE);
    return null;
  }
  if (!rasterFits(rasterPixels(layout))) {
    toast(FIGURE_TOO_LARGE);
    return null;
  }
  return layout;
}

function rasterPixels(layout) {
  return rasterSize(layout.figure.width, layout.figure.height, layout.scale);
}

// "2280 × 1560 像素，300 dpi": what the toast says of a bitmap.
function rasterDescription(layout) {
  var size = rasterPixels(layout);
  return size.width + ' × ' + size.height + ' 像素，' + layout.dpi + ' dpi';
}

// A raster's failure as its message; the bytes are then null.
function rasterFailure(loadMessage) {
  return function (error) {
    toast(error && error.reason === 'size' ? FIGURE_TOO_LARGE : loadMessage);
    return null;
  };
}

function exportSvg() {
  var figure = currentFigure();
  if (!figure) {
    toast(NO_FIGURE);
    return Promise.resolve();
  }
  var svg = figure.svg;
  var fileName = figureName() + '.svg';
  if (isDesktop()) return saveOnDesktop('save_svg', fileName, 'image/svg+xml;charset=utf-8', svg, '已导出 SVG：');
  return saveInBrowser(fileName, 'svg', 'image/svg+xml', function () { return svg; }, '已导出 SVG 矢量图');
}

// PNG and TIFF: the figure at its export size (or three times its pixels),
// tagged with its dpi.
var BITMAP_FORMATS = {
  png: { ext: 'png', mime: 'image/png', command: 'save_png', label: 'PNG', make: function (layout) {
    return rasterizePng(layout.figure, layout.scale, layout.dpi);
  } },
  tiff: { ext: 'tif', mime: 'image/tiff', command: 'save_tiff', label: 'TIFF', make: function (layout) {
    return rasterizeTiff(layout.figure, layout.scale, layout.dpi);
  } }
};

function exportBitmap(format) {
  var layout = layoutForRaster();
  if (!layout) return Promise.resolve();
  var fileName = figureName() + (layout.sized || format.ext !== 'png' ? '.' : '@3x.') + format.ext;
  var done = '已导出 ' + format.label + '（' + rasterDescription(layout) + '）';
  function produce() {
    return format.make(layout).catch(rasterFailure('导出失败，请改用 SVG'));
  }
  if (!isDesktop()) return saveInBrowser(fileName, format.ext, format.mime, produce, done);
  return produce().then(function (bytes) {
    if (bytes) return saveOnDesktop(format.command, fileName, format.mime, bytes, done + '：');
  });
}

function exportPng() {
  return exportBitmap(BITMAP_FORMATS.png);
}

function exportTiff() {
  return exportBitmap(BITMAP_FORMATS.tiff);
}

// PDF: on the desktop the host prints the SVG as vector paths and text on a
// page of the figure's printed size; in a browser, and when the host
// cannot, the bitmap PDF.
function exportPdf() {
  if (!isDesktop()) return exportPdfRaster();
  var layout = exportLayout();
  if (!layout) {
    toast(NO_FIGURE);
    return Promise.resolve();
  }
  return saveVectorPdf(figureName() + '.pdf', layout.figure.svg, layout.widthMm, layout.heightMm).then(function (answer) {
    return answer === false ? exportPdfRaster() : answer;
  });
}

// The PDF that wraps one JPEG of the figure, as it always was.
function exportPdfRaster() {
  var figure = figureForRaster(FIGURE_SCALE.pdf);
  if (!figure) return Promise.resolve();
  var fileName = figureName() + '.pdf';
  function produce() {
    return figurePdfBytes(figure, FIGURE_SCALE.pdf).catch(rasterFailure('导出失败，请改用 PNG 或 SVG'));
  }
  if (!isDesktop()) return saveInBrowser(fileName, 'pdf', 'application/pdf', produce, '已导出 PDF（位图）');
  return produce().then(function (pdf) {
    if (pdf) return saveOnDesktop('save_pdf', fileName, 'application/pdf', pdf, '已导出 PDF（位图）：');
  });
}

function clipboardTakesImages() {
  return typeof navigator !== 'undefined' && !!navigator.clipboard &&
    typeof navigator.clipboard.write === 'function' && typeof ClipboardItem === 'function';
}

function copyChart() {
  var figure = figureForRaster(FIGURE_SCALE.clipboard);
  if (!figure) return Promise.resolve();
  if (!clipboardTakesImages()) {
    toast('当前浏览器不支持复制图片，请用导出按钮');
    return Promise.resolve();
  }
  return rasterizeFigure(figure, FIGURE_SCALE.clipboard, 'image/png').catch(rasterFailure('导出失败，请改用 SVG'))
    .then(function (png) {
      if (!png) return;
      return navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).then(function () {
        toast('图表已复制，可粘贴到 Word / PPT');
      }, function () {
        toast('浏览器未允许写剪贴板，请用导出按钮');
      });
    });
}
