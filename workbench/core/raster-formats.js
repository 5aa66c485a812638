// Raster files with their resolution: a PNG from the canvas encoder gets a
// pHYs chunk, and a TIFF (RGB, Deflate with horizontal prediction) is written
// from the canvas's pixels. A journal's system and layout programs read the
// printed size from these tags, so they must hold the dpi the user chose.

var CRC_TABLE = null;

function crc32(bytes, start, end) {
  if (!CRC_TABLE) {
    CRC_TABLE = new Uint32Array(256);
    for (var n = 0; n < 256; n++) {
      var c = n;
      for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      CRC_TABLE[n] = c >>> 0;
    }
  }
  var crc = 0xffffffff;
  for (var i = start; i < end; i++) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

var PNG_SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

function isPng(bytes) {
  if (!bytes || bytes.length < 33) return false;
  for (var i = 0; i < 8; i++) if (bytes[i] !== PNG_SIGNATURE[i]) return false;
  return true;
}

// The PNG with one pHYs chunk (pixels per metre, the unit PNG knows) right
// after IHDR; any pHYs it had is dropped. Bytes that are no PNG come back
// unchanged.
function pngWithDpi(bytes, dpi) {
  if (!(bytes instanceof Uint8Array)) bytes = new Uint8Array(bytes);
  if (!isPng(bytes)) return bytes;
  var perMetre = Math.round(dpi / 0.0254);
  var chunk = new Uint8Array(21);
  var view = new DataView(chunk.buffer);
  view.setUint32(0, 9);
  chunk.set([112, 72, 89, 115], 4); // "pHYs"
  view.setUint32(8, perMetre);
  view.setUint32(12, perMetre);
  chunk[16] = 1; // unit: metre
  view.setUint32(17, crc32(chunk, 4, 17));
  var kept = [bytes.subarray(0, 33), chunk];
  var at = 33;
  var source = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  while (at + 12 <= bytes.length) {
    var length = source.getUint32(at);
    var end = Math.min(bytes.length, at + 12 + length);
    var type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (type !== 'pHYs') kept.push(bytes.subarray(at, end));
    at = end;
  }
  if (at < bytes.length) kept.push(bytes.subarray(at));
  return joinBytes(kept);
}

function joinBytes(parts) {
  var total = parts.reduce(function (sum, part) { return sum + part.length; }, 0);
  var out = new Uint8Array(total);
  var at = 0;
  parts.forEach(function (part) {
    out.set(part, at);
    at += part.length;
  });
  return out;
}

// RGBA pixels (as a canvas gives them) as RGB rows with horizontal
// prediction: each sample minus the same sample of the pixel on its left.
// Flat colour, which charts are mostly made of, then becomes runs of zeros.
function predictedRgb(rgba, width, height) {
  var out = new Uint8Array(width * height * 3);
  var o = 0;
  for (var y = 0; y < height; y++) {
    var i = y * width * 4;
    var r = 0;
    var g = 0;
    var b = 0;
    for (var x = 0; x < width; x++, i += 4) {
      out[o++] = (rgba[i] - r) & 0xff;
      out[o++] = (rgba[i + 1] - g) & 0xff;
      out[o++] = (rgba[i + 2] - b) & 0xff;
      r = rgba[i];
      g = rgba[i + 1];
      b = rgba[i + 2];
    }
  }
  return out;
}

// zlib-wrapped Deflate, which is what TIFF's compression 8 holds.
function deflateBytes(bytes) {
  var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Response(stream).arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
}

var TIFF_SHORT = 3;
var TIFF_LONG = 4;
var TIFF_RATIONAL = 5;

// A baseline little-endian TIFF of one strip: RGB, 8 bits a sample,
// Deflate with predictor 2, resolution in pixels per inch.
function tiffFromStrip(strip, width, height, dpi) {
  var tags = [
    [256, TIFF_LONG, 1, width],
    [257, TIFF_LONG, 1, height],
    [258, TIFF_SHORT, 3, 'bits'],
    [259, TIFF_SHORT, 1, 8],
    [262, TIFF_SHORT, 1, 2],
    [273, TIFF_LONG, 1, 'strip'],
    [277, TIFF_SHORT, 1, 3],
    [278, TIFF_LONG, 1, height],
    [279, TIFF_LONG, 1, strip.length],
    [282, TIFF_RATIONAL, 1, 'xres'],
    [283, TIFF_RATIONAL, 1, 'yres'],
    [284, TIFF_SHORT, 1, 1],
    [296, TIFF_SHORT, 1, 2],
    [317, TIFF_SHORT, 1, 2]
  ];
  var ifdAt = 8;
  var ifdSize = 2 + tags.length * 12 + 4;
  var bitsAt = ifdAt + ifdSize;
  var xresAt = bitsAt + 6 + 2; // kept on a word boundary
  var yresAt = xresAt + 8;
  var stripAt = yresAt + 8;
  var out = new Uint8Array(stripAt + strip.length);
  var view = new DataView(out.buffer);
  out.set([73, 73, 42, 0]); // "II", 42
  view.setUint32(4, ifdAt, true);
  view.setUint16(ifdAt, tags.length, true);
  var denominator = 1;
  var numerator = dpi;
  while (Math.round(numerator) !== numerator && denominator < 1e6) {
    numerator *= 10;
    denominator *= 10;
  }
  var values = { bits: bitsAt, strip: stripAt, xres: xresAt, yres: yresAt };
  tags.forEach(function (tag, n) {
    var at = ifdAt + 2 + n * 12;
    view.setUint16(at, tag[0], true);
    view.setUint16(at + 2, tag[1], true);
    view.setUint32(at + 4, tag[2], true);
    var value = typeof tag[3] === 'string' ? values[tag[3]] : tag[3];
    if (tag[1] === TIFF_SHORT && tag[2] === 1) view.setUint16(at + 8, value, true);
    else view.setUint32(at + 8, value, true);
  });
  view.setUint32(ifdAt + 2 + tags.length * 12, 0, true);
  [0, 2, 4].forEach(function (k) { view.setUint16(bitsAt + k, 8, true); });
  [xresAt, yresAt].forEach(function (at) {
    view.setUint32(at, Math.round(numerator), true);
    view.setUint32(at + 4, denominator, true);
  });
  out.set(strip, stripAt);
  return out;
}

// RGBA pixels as TIFF bytes tagged with `dpi`; resolves to a Uint8Array.
function tiffBytes(rgba, width, height, dpi) {
  return deflateBytes(predictedRgb(rgba, width, height)).then(function (strip) {
    return tiffFromStrip(strip, width, height, dpi);
  });
}
