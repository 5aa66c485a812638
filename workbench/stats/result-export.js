// Exports of the shown result: the plain text on the clipboard, the first
// table as CSV, and the page as a PNG or a one-page PDF. The images are the
// page markup inside an SVG foreignObject with a style sheet of their own,
// rasterised and saved through the shared export blocks.

var RESULT_EXPORT_WIDTH = 900;
var RESULT_PNG_SCALE = 2.5;
var RESULT_PDF_SCALE = 3;
var RESULT_PAGE_WIDTH_MM = 190;
var RESULT_EXPORT_FAILED = '导出失败，请改用导出 CSV';

// The page box of the image; its font size and line height are fixed so
// the page measures the same in the workbench and inside the image.
var RESULT_EXPORT_BOX = 'width:900px;padding:46px 52px;box-sizing:border-box;background:#fff;' +
  "font-family:-apple-system, BlinkMacSystemFont, 'Segoe UI', 'PingFang SC', 'Microsoft YaHei', sans-serif;" +
  'color:#1d2433;font-size:14px;line-height:1.5';

var RESULT_EXPORT_RULES = [
  ['*', 'box-sizing:border-box'],
  ['.rp-head', 'display:flex;align-items:flex-start;justify-content:space-between;gap:20px;' +
    'border-bottom:1px solid #e6e9ef;padding-bottom:14px;margin-bottom:18px'],
  ['.rp-kicker', 'font-size:11px;letter-spacing:.08em;text-transform:uppercase;color:#8b93a7;margin-bottom:6px'],
  ['.rp-head h2', 'margin:0;font-size:21px;line-height:1.35;color:#1d2433;font-weight:650'],
  ['.rp-sub', 'font-size:12px;color:#7d8598;margin-top:6px;white-space:nowrap'],
  ['.rp-section', 'margin:0 0 18px'],
  ['.rp-section h3', 'margin:0 0 8px;font-size:13px;color:#3a4356;font-weight:600'],
  ['.rp-table', 'width:100%;border-collapse:collapse;font-size:12.5px;color:#2a3242'],
  ['.rp-table th', 'background:#f5f7fb;border:1px solid #e3e7ef;padding:7px 10px;text-align:left;font-weight:600;color:#4a5366'],
  ['.rp-table td', 'border:1px solid #e8ecf2;padding:7px 10px'],
  ['.rp-table td.sig', 'color:#c0392b;font-weight:700'],
  ['.rp-note', 'font-size:12px;line-height:1.75;color:#5b6478;background:#f8f9fc;border-radius:8px;padding:10px 12px;margin:0 0 12px'],
  ['.rp-meta', 'display:flex;justify-content:space-between;gap:16px;border-top:1px dashed #dfe4ec;' +
    'padding-top:12px;margin-top:20px;font-size:11px;color:#a0a7b8']
];

// The export style sheet; `scope` prefixes every selector (for measuring
// inside the workbench page without touching its own result view).
function resultExportCss(scope) {
  return RESULT_EXPORT_RULES.map(function (rule) {
    return (scope ? scope + ' ' : '') + rule[0] + '{' + rule[1] + '}';
  }).join('');
}

// The page's height under the export style sheet, laid out off screen.
function measureResultPage(markup) {
  var box = document.createElement('div');
  box.className = 'rp-measure';
  box.setAttribute('aria-hidden', 'true');
  // Measured in the language the result was built in, as it is exported.
  box.setAttribute('data-no-i18n', '');
  box.style.cssText = 'position:absolute;left:-10000px;top:0;visibility:hidden;' + RESULT_EXPORT_BOX;
  box.innerHTML = '<style>' + resultExportCss('.rp-measure') + '</style>' + markup;
  document.body.appendChild(box);
  var height = Math.ceil(box.getBoundingClientRect().height);
  box.parentNode.removeChild(box);
  return height;
}

// Characters an XML document cannot hold (control characters, unpaired
// surrogates); a name carrying one would keep the image from loading.
var NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

// The result's page as an export figure: { svg, width, height }. The texts
// are the stored ones, whatever the interface language.
function resultExportFigure(r) {
  var markup = resultPaperInner(r).replace(NOT_XML, '');
  var height = measureResultPage(markup);
  var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + RESULT_EXPORT_WIDTH + '" height="' + height + '">' +
    '<foreignObject width="100%" height="100%"><div xmlns="http://www.w3.org/1999/xhtml" style="' + RESULT_EXPORT_BOX + '">' +
    '<style>' + resultExportCss('') + '</style>' + markup + '</div></foreignObject></svg>';
  return { svg: svg, width: RESULT_EXPORT_WIDTH, height: height };
}

// The page rasterised at `scale` and encoded (`type`, `quality`). Resolves
// to the encoded bytes, or null: silently when the encoder gives nothing,
// after the toast when the image cannot be made.
function resultCanvas(r, scale, type, quality) {
  return rasterizeFigure(resultExportFigure(r), scale, type, quality).catch(function () {
    toast(RESULT_EXPORT_FAILED);
    return null;
  });
}

function shownResult() {
  return currentRecord('result');
}

function exportResultPng() {
  var r = shownResult();
  if (!r) {
    toast('请先选择一条分析结果');
    return Promise.resolve();
  }
  var fileName = safeName(r.name) + '.png';
  // 900 pixels at 2.5 make 2250 at 300 dpi: the page prints 190 mm wide.
  return rasterizePng(resultExportFigure(r), RESULT_PNG_SCALE, 300).catch(function () {
    toast(RESULT_EXPORT_FAILED);
    return null;
  }).then(function (png) {
    if (!png) return undefined;
    if (isDesktop()) return saveOnDesktop('save_png', fileName, 'image/png', png, '已导出 PNG：');
    downloadBlob(png, 'image/png', fileName);
    toast('已导出 PNG 图片');
    return undefined;
  });
}

function exportResultPdf() {
  var r = shownResult();
  if (!r) {
    toast('请先选择一条分析结果');
    return Promise.resolve();
  }
  var fileName = safeName(r.name) + '.pdf';
  if (isDesktop()) {
    // Vector on the desktop: the 900-pixel page printed 190 mm wide (A4 less its margins).
    var page = resultExportFigure(r);
    var heightMm = RESULT_PAGE_WIDTH_MM * page.height / page.width;
    return saveVectorPdf(fileName, page.svg, RESULT_PAGE_WIDTH_MM, heightMm).then(function (answer) {
      if (answer === false) return exportResultPdfRaster(r, fileName);
    });
  }
  return exportResultPdfRaster(r, fileName);
}

function exportResultPdfRaster(r, fileName) {
  return figurePdfBytes(resultExportFigure(r), RESULT_PDF_SCALE).catch(function () {
    toast(RESULT_EXPORT_FAILED);
    return null;
  }).then(function (pdf) {
    if (!pdf) return undefined;
    if (isDesktop()) return saveOnDesktop('save_pdf', fileName, 'application/pdf', pdf, '已导出 PDF：');
    downloadBlob(pdf, 'application/pdf', fileName);
    toast('已导出分析结果 PDF');
    return undefined;
  });
}

function resultCellText(cell) {
  if (isRecord(cell)) return cell.t == null ? '' : String(cell.t);
  return cell == null ? '' : String(cell);
}

function resultRows(section) {
  return (Array.isArray(section.rows) ? section.rows : []).map(function (row) {
    return (Array.isArray(row) ? row : []).map(resultCellText);
  });
}

function resultHead(section) {
  return (Array.isArray(section.head) ? section.head : []).map(resultCellText);
}

function resultToText(r) {
  var lines = [recordName(r), r.subtitle || '', r.date || '', ''];
  (Array.isArray(r.sections) ? r.sections : []).filter(isRecord).forEach(function (section) {
    var title = resultCellText(section.title);
    lines.push(resultLanguage(r) === 'en' ? '[' + title + ']' : '【' + title + '】');
    if (section.type !== 'text') {
      lines.push(resultHead(section).join('\t'));
      resultRows(section).forEach(function (cells) { lines.push(cells.join('\t')); });
    }
    lines.push('');
  });
  if (r.note) lines.push(noteText(r.note));
  return lines.join('\n');
}

function copyResult() {
  var r = shownResult();
  if (!r) return Promise.resolve();
  var clipboard = typeof navigator !== 'undefined' ? navigator.clipboard : null;
  if (!clipboard || typeof clipboard.writeText !== 'function') {
    toast('当前浏览器不支持剪贴板接口');
    return Promise.resolve();
  }
  return Promise.resolve().then(function () {
    return clipboard.writeText(resultToText(r));
  }).then(function () {
    toast('结果已复制到剪贴板');
  }, function () {
    toast('复制失败，请手动选择文本');
  });
}

// The first table of the result: the head as it is, every cell quoted.
function resultCsvText(section) {
  var lines = [resultHead(section).join(',')];
  resultRows(section).forEach(function (cells) {
    lines.push(cells.map(function (cell) { return '"' + cell.replace(/"/g, '""') + '"'; }).join(','));
  });
  return '\ufeff' + lines.join('\n');
}

// The result's first table, the one its CSV holds; null for a result of text only.
function resultTableSection(r) {
  var sections = r && Array.isArray(r.sections) ? r.sections : [];
  return sections.filter(function (s) { return isRecord(s) && s.type !== 'text'; })[0] || null;
}

// Resolves to the written path on the desktop (null when nothing was written).
function exportResultCsv() {
  var r = shownResult();
  if (!r) return Promise.resolve(null);
  var section = resultTableSection(r);
  if (!section) {
    toast('该结果没有表格');
    return Promise.resolve(null);
  }
  var text = resultCsvText(section);
  var fileName = safeName(r.name) + '.csv';
  if (isDesktop()) return saveOnDesktop('save_csv', fileName, CSV_MIME, text, '已导出结果 CSV：');
  downloadBlob(text, CSV_MIME, fileName);
  toast('已导出结果 CSV');
  return Promise.resolve(null);
}
