'use strict';
// The resolution tags of exported bitmaps, read back by ImageMagick: a PNG
// with its pHYs chunk and a TIFF (RGB, Deflate) whose pixels survive.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { loadCore } = require('./load-core');

const ctx = loadCore({ Blob, Response, CompressionStream });
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-raster-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

function identify(file, format) {
  return execFileSync('identify', ['-units', 'PixelsPerInch', '-format', format, file], { encoding: 'utf8' });
}

// A small image with every channel varying, so a wrong prediction shows.
function pattern(width, height) {
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      rgba.set([(x * 7) & 255, (y * 13) & 255, (x * y) & 255, 255], i);
    }
  }
  return rgba;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(zlib.crc32 ? zlib.crc32(out.subarray(4, 8 + data.length)) : ctx.crc32(out, 4, 8 + data.length), 8 + data.length);
  return out;
}

// A PNG as a canvas writes it (no pHYs), optionally with a stale one.
function canvasPng(width, height, stalePhys) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  const rgba = pattern(width, height);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 3; c++) raw[y * (width * 3 + 1) + 1 + x * 3 + c] = rgba[(y * width + x) * 4 + c];
    }
  }
  const parts = [Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr)];
  if (stalePhys) {
    const phys = Buffer.alloc(9);
    phys.writeUInt32BE(2835, 0);
    phys.writeUInt32BE(2835, 4);
    phys[8] = 1;
    parts.push(chunk('pHYs', phys));
  }
  parts.push(chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)));
  return new Uint8Array(Buffer.concat(parts));
}

test('PNG: pHYs carries the dpi, replaces a stale one, and the pixels stay', () => {
  for (const [dpi, stale] of [[300, false], [600, true], [72, false]]) {
    const file = path.join(dir, `p${dpi}.png`);
    fs.writeFileSync(file, ctx.pngWithDpi(canvasPng(31, 17, stale), dpi));
    assert.deepStrictEqual(identify(file, '%w %h').split(' ').map(Number), [31, 17]);
    const [x, y] = identify(file, '%x %y').split(' ').map(Number);
    assert.ok(Math.abs(x - dpi) < 0.02 && Math.abs(y - dpi) < 0.02, `${dpi}: read ${x} ${y}`);
    const physCount = Buffer.from(fs.readFileSync(file)).toString('latin1').split('pHYs').length - 1;
    assert.strictEqual(physCount, 1, 'one pHYs chunk');
    // A wrong chunk CRC would make ImageMagick warn, and this fail.
    const rgb = execFileSync('convert', ['-regard-warnings', file, 'rgb:-']);
    const rgba = pattern(31, 17);
    assert.ok(rgb.every((v, i) => v === rgba[Math.floor(i / 3) * 4 + (i % 3)]), 'pixels unchanged');
  }
  const notPng = new Uint8Array([1, 2, 3]);
  assert.deepStrictEqual([...ctx.pngWithDpi(notPng, 300)], [1, 2, 3]);
});

test('TIFF: RGB, Deflate, 300 and 600 dpi, pixels exact', async () => {
  for (const [width, height, dpi] of [[301, 200, 600], [1, 1, 300], [64, 3, 300]]) {
    const rgba = pattern(width, height);
    const file = path.join(dir, `t${width}.tif`);
    fs.writeFileSync(file, await ctx.tiffBytes(rgba, width, height, dpi));
    assert.strictEqual(identify(file, '%w %h %x %y %[compression] %[colorspace]'), `${width} ${height} ${dpi} ${dpi} Zip sRGB`);
    const rgb = execFileSync('convert', [file, 'rgb:-']);
    let wrong = 0;
    for (let i = 0; i < width * height; i++) {
      for (let c = 0; c < 3; c++) if (rgb[i * 3 + c] !== rgba[i * 4 + c]) wrong++;
    }
    assert.strictEqual(wrong, 0, `${width}x${height} samples`);
  }
});
