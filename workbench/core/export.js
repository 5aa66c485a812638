// Export building blocks shared by every figure and result export: bytes to
// base64, browser downloads and the browser's save dialog, the host's save
// commands with their download fallback, rasterising an SVG figure and the
// one-page PDF around a JPEG. Also the table CSV.

// ---- bytes

// The standard base64 alphabet with "=" padding and no line breaks.
function bytesToBase64(bytes) {
  var chunk = 0x8000;
  var binary = '';
  for (var i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

function blobToBase64(blob) {
  return blob.arrayBuffer().then(function (buffer) { return bytesToBase64(new Uint8Array(buffer)); });
}

// Offers bytes (a Blob, a byte array or a text) under a file name through
// the web view's download mechanism.
function downloadBlob(data, mime, fileName) {
  var url = URL.createObjectURL(new Blob([data], { type: mime }));
  var link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.parentNode.removeChild(link);
  setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
}

// ---- saving

// Desktop: hands the bytes to one of the host's save commands ("save_svg"
// takes the text as `content`, the others base64 as `data`). A path answer
// is toasted after `donePrefix`; no path (cancelled) says nothing; a failed
// write says why; a host that cannot run the command makes it a download.
// Resolves to the path or null.
function saveOnDesktop(command, fileName, mime, data, donePrefix) {
  var isText = typeof data === 'string';
  // Bytes at hand are encoded as they are: a Blob made of them would only
  // be read back again.
  var payload = isText ? Promise.resolve(data) : data instanceof Blob ? blobToBase64(data) :
    Promise.resolve().then(function () { return bytesToBase64(data instanceof Uint8Array ? data : new Uint8Array(data)); });
  return payload.then(function (encoded) {
    var args = { defaultName: fileName };
    args[isText ? 'content' : 'data'] = encoded;
    return hostInvoke(command, args);
  }).then(function (path) {
    if (!path) return null;
    toast(donePrefix + path);
    return path;
  }, function (error) {
    if (hostCannotRun(error)) downloadBlob(data, mime, fileName);
    else toast('导出失败：' + errorText(error));
    return null;
  });
}

// "174 × 119 mm": a page size as the toast tells it.
function pageDescription(widthMm, heightMm) {
  return Math.round(widthMm) + ' × ' + Math.round(heightMm) + ' mm';
}

// Desktop: the host's vector PDF. Resolves to the path, null when nothing
// was written (cancelled, the print failed, or the write failed and said
// why), or false when the host has no such command (an older host).
function saveVectorPdf(fileName, svg, widthMm, heightMm) {
  var args = { defaultName: fileName, svg: svg, widthMm: roundTo(widthMm, 2), heightMm: roundTo(heightMm, 2) };
  return hostInvoke('save_pdf_vector', args).then(function (path) {
    if (!path) return null;
    toast('已导出 PDF（矢量，' + pageDescription(args.widthMm, args.heightMm) + '）：' + path);
    return path;
  }, function (error) {
    if (hostCannotRun(error)) return false;
    toast('导出失败：' + errorText(error));
    return null;
  });
}

// Browser: the save dialog where the browser has one, else a download.
// `produce` makes the bytes once the place is known and resolves to them,
// or to null when it has already told the user why there are none.
function saveInBrowser(fileName, ext, mime, produce, doneMessage) {
  function download() {
    return Promise.resolve().then(produce).then(function (data) {
      if (data == null) return;
      downloadBlob(data, mime, fileName);
      toast(doneMessage);
    });
  }
  if (typeof window.showSaveFilePicker !== 'function') return download();
  var accept = {};
  accept[mime] = ['.' + ext];
  var picked;
  try {
    picked = window.showSaveFilePicker({
      suggestedName: fileName,
      types: [{ description: interfaceText(ext.toUpperCase() + ' 文件'), accept: accept }]
    });
  } catch (e) {
    picked = Promise.reject(e);
  }
  return picked.then(function (handle) {
    return Promise.resolve().then(produce).then(function (data) {
      if (data == null) return;
      return handle.createWritable().then(function (stream) {
        return stream.write(new Blob([data], { type: mime })).then(function () { return stream.close(); });
      }).then(function () {
        toast('已导出：' + fileName);
      }, function () {
        toast('导出失败，请重试');
      });
    });
  }, function (error) {
    if (error && error.name === 'AbortError') return;
    return download();
  });
}

// ---- rasters

// The largest canvas the web engine allocates: 32767 pixels a side and
// 2^28 pixels in all. A bigger raster is refused before any drawing.
var CANVAS_MAX_SIDE = 32767;
var CANVAS_MAX_AREA = 268435456;

function rasterSize(width, height, scale) {
  return {
    width: Math.floor((Number(width) || 760) * scale + 0.5),
    height: Math.floor((Number(height) || 520) * scale + 0.5)
  };
}

function rasterFits(size) {
  return size.width >= 1 && size.height >= 1 && size.width <= CANVAS_MAX_SIDE &&
    size.height <= CANVAS_MAX_SIDE && size.width * size.height <= CANVAS_MAX_AREA;
}

function rasterError(reason) {
  var error = new Error(reason === 'size' ? 'raster too large' : 'SVG not loadable');
  error.reason = reason;
  return error;
}

// Draws a figure ({ svg, width, height }, size in pixels, 760 × 520 when
// absent) at `scale` on white. Resolves to the canvas; rejects with
// `reason` "load" when the SVG does not load as an image and "size" when
// the raster is beyond the canvas.
function rasterCanvas(figure, scale) {
  var svg = figure.svg;
  return new Promise(function (resolve, reject) {
    var image = new Image();
    image.onload = function () {
      var size = rasterSize(figure.width, figure.height, scale);
      if (!rasterFits(size)) {
        reject(rasterError('size'));
        return;
      }
      var canvas = document.createElement('canvas');
      canvas.width = size.width;
      canvas.height = size.height;
      var context = canvas.getContext('2d');
      if (!context) {
        reject(rasterError('size'));
        return;
      }
      context.fillStyle = '#fff';
      context.fillRect(0, 0, size.width, size.height);
      context.drawImage(image, 0, 0, size.width, size.height);
      resolve(canvas);
    };
    image.onerror = function () { reject(rasterError('load')); };
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
  });
}

// The figure's raster encoded (`type` "image/png" or "image/jpeg" with
// `quality`). Resolves to the encoded Blob, or null when the encoder gives
// nothing; rejects as rasterCanvas does.
function rasterizeFigure(figure, scale, type, quality) {
  return rasterCanvas(figure, scale).then(function (canvas) {
    return new Promise(function (resolve) { canvas.toBlob(resolve, type, quality); });
  });
}

// The figure's raster as a TIFF tagged with `dpi` (bytes); rejects as
// rasterCanvas does.
function rasterizeTiff(figure, scale, dpi) {
  return rasterCanvas(figure, scale).then(function (canvas) {
    var pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return tiffBytes(pixels.data, canvas.width, canvas.height, dpi);
  });
}

// The figure's raster as a PNG carrying `dpi` in its pHYs chunk (bytes),
// or null when the encoder gives nothing.
function rasterizePng(figure, scale, dpi) {
  return rasterizeFigure(figure, scale, 'image/png').then(function (png) {
    if (!png) return null;
    return png.arrayBuffer().then(function (buffer) { return pngWithDpi(new Uint8Array(buffer), dpi); });
  });
}

// A figure as a one-page PDF: its raster at `scale` as a JPEG of quality
// 0.94 on a 300 dpi page. Resolves to the PDF bytes, or null when the
// encoder gives nothing; rejects as rasterizeFigure does.
function figurePdfBytes(figure, scale) {
  return rasterizeFigure(figure, scale, 'image/jpeg', 0.94).then(function (jpeg) {
    if (!jpeg) return null;
    var size = rasterSize(figure.width, figure.height, scale);
    return jpeg.arrayBuffer().then(function (buffer) {
      return jpegToPdfBytes(new Uint8Array(buffer), size.width, size.height);
    });
  });
}

// ---- PDF

// Page size in points at 300 pixels per inch, rounded to 0.01 and written
// in its shortest form (3040 px give 729.6).
function pdfPoints(pixels) {
  return String(Math.floor(pixels * 24 + 0.5) / 100);
}

// One page holding the JPEG stretched over it; every object's offset is
// listed in the cross-reference table.
function jpegToPdfBytes(jpeg, pixelWidth, pixelHeight) {
  if (!(jpeg instanceof Uint8Array)) jpeg = new Uint8Array(jpeg);
  var w = pdfPoints(pixelWidth);
  var h = pdfPoints(pixelHeight);
  var content = 'q\n' + w + ' 0 0 ' + h + ' 0 0 cm\n/Im0 Do\nQ\n';
  var parts = [];
  var length = 0;
  var offsets = [];
  function add(part) {
    var bytes = typeof part === 'string' ? asciiBytes(part) : part;
    parts.push(bytes);
    length += bytes.length;
  }
  function object(number, body) {
    offsets[number] = length;
    add(number + ' 0 obj\n' + body);
  }
  add('%PDF-1.4\n');
  object(1, '<< /Type /Catalog /Pages 2 0 R >>\nendobj\n');
  object(2, '<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n');
  object(3, '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ' + w + ' ' + h +
    '] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>\nendobj\n');
  object(4, '<< /Type /XObject /Subtype /Image /Width ' + pixelWidth + ' /Height ' + pixelHeight +
    ' /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length ' + jpeg.length + ' >>\nstream\n');
  add(jpeg);
  add('\nendstream\nendobj\n');
  object(5, '<< /Length ' + content.length + ' >>\nstream\n' + content + 'endstream\nendobj\n');
  var xref = length;
  var table = 'xref\n0 6\n0000000000 65535 f \n';
  for (var i = 1; i <= 5; i++) table += ('000000000' + offsets[i]).slice(-10) + ' 00000 n \n';
  add(table + 'trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n' + xref + '\n%%EOF\n');
  var out = new Uint8Array(length);
  var at = 0;
  parts.forEach(function (bytes) {
    out.set(bytes, at);
    at += bytes.length;
  });
  return out;
}

function asciiBytes(text) {
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// ---- table CSV

// A cell as its shortest round-trip text (exponent below 1e-6 and from 1e21
// up, as 1e-7 and 1e+21); blank and non-numeric cells stay empty.
function csvNumber(value) {
  if (typeof value !== 'number' || !isFinite(value)) return '';
  return Object.is(value, -0) ? '-0' : String(value);
}

function csvQuoted(text) {
  return '"' + (text == null ? '' : String(text)).replace(/"/g, '""') + '"';
}

// The names in quotes, then one line per row of the longest column; LF
// between lines, none after the last, and a byte order mark in front.
function tableCsvText(table) {
  var columns = Array.isArray(table.columns) ? table.columns.filter(Boolean) : [];
  var valuesOf = function (column) { return Array.isArray(column.values) ? column.values : []; };
  var rows = columns.reduce(function (most, column) { return Math.max(most, valuesOf(column).length); }, 0);
  var lines = [columns.map(function (column) { return csvQuoted(column.name); }).join(',')];
  for (var r = 0; r < rows; r++) {
    lines.push(columns.map(function (column) { return csvNumber(valuesOf(column)[r]); }).join(','));
  }
  return '\ufeff' + lines.join('\n');
}

var CSV_MIME = 'text/csv;charset=utf-8';

// The desktop asks where to put it, like the figures; a browser downloads it.
function exportCsvTable() {
  var table = currentRecord('table');
  if (!table) return;
  var text = tableCsvText(table);
  var fileName = safeName(table.name) + '.csv';
  if (isDesktop()) return saveOnDesktop('save_csv', fileName, CSV_MIME, text, '已导出 CSV：');
  downloadBlob(text, CSV_MIME, fileName);
  toast('已导出 CSV');
}
