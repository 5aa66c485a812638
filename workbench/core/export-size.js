// The printed size of a figure: a width in millimetres (a journal's column
// or a free width), the size in points its base text takes, and the dpi of
// its bitmaps. Stored on the graph, blot or schematic as `exportSize`;
// without one a figure exports as before (PNG three times its pixels, at
// 300 dpi, so one figure pixel is a hundredth of an inch).

var EXPORT_PRESETS = [
  ['85', '单栏 85 mm', 85],
  ['114', '1.5 栏 114 mm', 114],
  ['174', '双栏 174 mm', 174]
];
var EXPORT_DPIS = [300, 600];
var EXPORT_FONT_PT = 8;
var EXPORT_WIDTH_MM = { min: 20, max: 500 };
var EXPORT_FONT_RANGE = { min: 4, max: 24 };
var MM_PER_INCH = 25.4;
var POINTS_PER_INCH = 72;
// An unsized figure: 300 dpi at three bitmap pixels per figure pixel.
var SCREEN_PIXELS_PER_INCH = 100;

// The text of each figure kind that takes the chosen point size: the tick
// and legend labels of a chart, the antibody names of a blot. Other texts
// keep their proportion to it.
var BASE_TEXT_PX = { graph: 11.5, blot: 12 };

function inRange(value, range) {
  return typeof value === 'number' && isFinite(value) && value >= range.min && value <= range.max;
}

// The record's export size, completed, or null when it has none (or one no
// export can use, as an older or damaged file may hold).
function exportSizeOf(record) {
  var size = record && isRecord(record.exportSize) ? record.exportSize : null;
  if (!size || !inRange(size.widthMm, EXPORT_WIDTH_MM)) return null;
  return {
    preset: typeof size.preset === 'string' ? size.preset : 'free',
    widthMm: size.widthMm,
    fontPt: inRange(size.fontPt, EXPORT_FONT_RANGE) ? size.fontPt : EXPORT_FONT_PT,
    dpi: EXPORT_DPIS.indexOf(size.dpi) >= 0 ? size.dpi : EXPORT_DPIS[0]
  };
}

// Which record kind each drawn figure came from, so that an export from
// another view still lays out the right record again.
var figureKinds = typeof WeakMap === 'function' ? new WeakMap() : null;

function noteFigureKind(figure, kind) {
  if (figureKinds && figure && typeof figure === 'object') figureKinds.set(figure, kind);
}

// The figure's kind and record: the view's own when a figure view is shown,
// else the one the current figure was drawn from.
function figureSource() {
  var figure = currentFigure();
  if (!figure) return null;
  var view = state.view;
  var kind = view === 'graph' || view === 'blot' || view === 'schematic' ? view : (figureKinds && figureKinds.get(figure));
  var record = kind ? currentRecord(kind) : null;
  return { figure: figure, kind: record ? kind : null, record: record };
}

function roundTo(value, decimals) {
  var factor = Math.pow(10, decimals);
  return Math.round(value * factor) / factor;
}

// The figure drawn for its printed size: charts and blots are laid out
// again at the pixel width in which their base text, set at `widthMm`,
// measures `fontPt`; a schematic is scaled as it is drawn.
function figureAtSize(kind, record, size, fallback) {
  var base = BASE_TEXT_PX[kind];
  if (!base) return fallback;
  var width = roundTo(base * (size.widthMm / MM_PER_INCH * POINTS_PER_INCH) / size.fontPt, 2);
  if (kind === 'graph') {
    var table = graphTable(record);
    if (!table) return fallback;
    var aspect = (Number(record.height) || 520) / (Number(record.width) || 760);
    var graph = Object.assign({}, record, { width: width, height: roundTo(width * aspect, 2) });
    return QuarnChart.render(graph, table);
  }
  return QuarnBlot.render(Object.assign({}, record, { width: width }));
}

// What an export writes: the figure to draw, its printed size in mm and
// the dpi and pixel scale of its bitmaps. `sized` tells whether the record
// chose the size. Null when there is no figure.
function exportLayout() {
  var layout = chosenExportLayout();
  return layout && renderDpi ? layoutAtDpi(layout, renderDpi) : layout;
}

// The resolution a command-line render asks of every bitmap (--dpi), or null.
var renderDpi = null;

function layoutAtDpi(layout, dpi) {
  return Object.assign({}, layout, { dpi: dpi, scale: layout.scale * dpi / layout.dpi });
}

function chosenExportLayout() {
  var source = figureSource();
  if (!source) return null;
  var size = source.record ? exportSizeOf(source.record) : null;
  var figure = source.figure;
  if (!size) {
    var width = Number(figure.width) || 760;
    var height = Number(figure.height) || 520;
    return {
      figure: figure, sized: false, dpi: 300, scale: 3, fontPt: null,
      widthMm: width / SCREEN_PIXELS_PER_INCH * MM_PER_INCH,
      heightMm: height / SCREEN_PIXELS_PER_INCH * MM_PER_INCH
    };
  }
  try {
    figure = figureAtSize(source.kind, source.record, size, figure) || figure;
  } catch (error) {
    figure = source.figure;
  }
  var figureWidth = Number(figure.width) || 760;
  var figureHeight = Number(figure.height) || 520;
  var pixelWidth = Math.round(size.widthMm / MM_PER_INCH * size.dpi);
  return {
    figure: figure, sized: true, dpi: size.dpi, scale: pixelWidth / figureWidth,
    fontPt: BASE_TEXT_PX[source.kind] ? size.fontPt : null,
    widthMm: size.widthMm, heightMm: size.widthMm * figureHeight / figureWidth
  };
}

// ---- inspector

function exportOptions(options, selected) {
  return options.map(function (option) {
    return '<option value="' + esc(option[0]) + '"' + (option[0] === selected ? ' selected' : '') + '>' + esc(option[1]) + '</option>';
  }).join('');
}

var EXPORT_FONT_CHOICES = [6, 7, 8, 9, 10, 12];

// The "导出尺寸" group of the graph, blot and schematic inspectors.
function exportSizeControls(record, kind) {
  var size = exportSizeOf(record);
  var preset = size ? (EXPORT_PRESETS.some(function (p) { return p[0] === size.preset; }) ? size.preset : 'free') : '';
  var presets = [['', '屏幕尺寸']].concat(EXPORT_PRESETS.map(function (p) { return [p[0], p[1]]; }), [['free', '自定义宽度']]);
  var html = inspectorRow('尺寸', '<select class="insp-input" data-export-field="preset">' + exportOptions(presets, preset) + '</select>');
  if (size) {
    if (preset === 'free') {
      html += inspectorRow('宽度 mm', '<input class="insp-input" type="number" min="' + EXPORT_WIDTH_MM.min + '" max="' +
        EXPORT_WIDTH_MM.max + '" step="1" data-export-field="widthMm" value="' + esc(String(size.widthMm)) + '">');
    }
    if (BASE_TEXT_PX[kind]) {
      var fonts = EXPORT_FONT_CHOICES.indexOf(size.fontPt) >= 0 ? EXPORT_FONT_CHOICES : EXPORT_FONT_CHOICES.concat([size.fontPt]);
      html += inspectorRow('字号', '<select class="insp-input" data-export-field="fontPt">' +
        exportOptions(fonts.map(function (pt) { return [String(pt), pt + ' pt']; }), String(size.fontPt)) + '</select>');
    }
    html += inspectorRow('分辨率', '<select class="insp-input" data-export-field="dpi">' +
      exportOptions(EXPORT_DPIS.map(function (dpi) { return [String(dpi), dpi + ' dpi']; }), String(size.dpi)) + '</select>');
    if (BASE_TEXT_PX[kind]) {
      html += '<label class="insp-row insp-check-row"><span class="insp-label">按导出尺寸预览</span>' +
        '<input type="checkbox" class="insp-check" data-export-field="preview"' + (state.previewAtSize ? ' checked' : '') + '></label>';
    } else {
      html += '<p class="insp-muted">示意图按画布等比缩放到该宽度，文字随之缩放。</p>';
    }
  }
  html += '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small desktop-only" data-cmd="exportPdf">PDF</button>' +
    '<button type="button" class="btn btn-small" data-cmd="exportPdfRaster">PDF（位图）</button>' +
    '<button type="button" class="btn btn-small" data-cmd="exportTiff">TIFF</button>' +
    '<button type="button" class="btn btn-small" data-cmd="exportPng">PNG</button>' +
    '<button type="button" class="btn btn-small" data-cmd="exportSvg">SVG</button></div>';
  return html;
}

// The record whose export size the inspector shows.
function exportSizeRecord() {
  var view = state.view;
  return view === 'graph' || view === 'blot' || view === 'schematic' ? currentRecord(view) : null;
}

// An edit of the export size group; true when the field was one of it.
function editExportSize(field) {
  var name = field.getAttribute('data-export-field');
  var record = exportSizeRecord();
  if (!name || !record) return false;
  if (name === 'preview') {
    state.previewAtSize = !!field.checked;
    renderView();
    return true;
  }
  var size = exportSizeOf(record);
  var next = size ? Object.assign({}, size) : { preset: 'free', widthMm: EXPORT_PRESETS[0][2], fontPt: EXPORT_FONT_PT, dpi: 300 };
  if (name === 'preset') {
    if (field.value === '') next = null;
    else {
      var preset = EXPORT_PRESETS.filter(function (p) { return p[0] === field.value; })[0];
      next.preset = preset ? preset[0] : 'free';
      if (preset) next.widthMm = preset[2];
    }
  } else if (name === 'widthMm') {
    var width = Number(field.value);
    if (!inRange(width, EXPORT_WIDTH_MM)) return true;
    next.widthMm = width;
  } else if (name === 'fontPt') {
    next.fontPt = Number(field.value);
  } else if (name === 'dpi') {
    next.dpi = Number(field.value);
  }
  if (next) record.exportSize = next;
  else delete record.exportSize;
  // A typed width is one step however many keys it took.
  if (typeof recordStep === 'function') recordStep('导出尺寸', name === 'widthMm' ? { merge: 'exportSize:' + record.id } : undefined);
  // A typed width keeps its field (and the caret) in place.
  if (name !== 'widthMm') renderInspector();
  renderView();
  scheduleSave();
  return true;
}

// The figure a view shows: the record's own drawing, or, when the user asks
// to see it at its printed size, the drawing for that size set in mm.
function previewFigureHtml(kind, record, figure) {
  var size = state.previewAtSize ? exportSizeOf(record) : null;
  if (!size) return figure.svg;
  var drawn = figure;
  try {
    drawn = figureAtSize(kind, record, size, figure) || figure;
  } catch (error) {
    drawn = figure;
  }
  var heightMm = size.widthMm * (Number(drawn.height) || 520) / (Number(drawn.width) || 760);
  return '<div class="figure-at-size" style="width:' + roundTo(size.widthMm, 2) + 'mm;height:' + roundTo(heightMm, 2) + 'mm">' +
    drawn.svg.replace(/^<svg /, '<svg style="width:100%;height:100%" ') + '</div>';
}
