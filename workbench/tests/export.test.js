'use strict';
// The shared export operations: base64, the PDF around a JPEG (checked with
// qpdf, pdfinfo and pdftoppm), raster sizes, the table CSV, the host's save
// commands with their download fallback and the browser's save dialog.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadCore, plain } = require('./load-core');

// The core with Node's Blob and base64, downloads and toasts recorded, and
// an optional host answering like the desktop bridge.
function exportPage({ host, picker } = {}) {
  const seen = [];
  const window = {};
  if (host) window.quarnHost = { invoke: (command, args) => { seen.push(['host', command, plain(args)]); return host(command, args); } };
  if (picker) window.showSaveFilePicker = picker;
  const ctx = loadCore({ window, Blob, btoa, setTimeout, clearTimeout });
  ctx.toast = (text) => seen.push(['toast', text]);
  ctx.downloadBlob = (data, mime, name) => seen.push(['download', data, mime, name]);
  return { ctx, seen };
}

function tmpDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-export-'));
}

test('base64 of bytes matches the standard encoding, across chunk boundaries', async () => {
  const { ctx } = exportPage();
  const random = Buffer.alloc(100003);
  for (let i = 0; i < random.length; i++) random[i] = (i * 2654435761) >>> 24;
  for (const bytes of [Buffer.alloc(0), Buffer.from([0]), Buffer.from([255, 254]), Buffer.from('Quarn'), random]) {
    const expected = bytes.toString('base64');
    assert.strictEqual(ctx.bytesToBase64(new Uint8Array(bytes)), expected, 'length ' + bytes.length);
    assert.strictEqual(await ctx.blobToBase64(new Blob([bytes])), expected, 'blob of length ' + bytes.length);
  }
});

test('the PDF around a tiny stream, byte for byte', () => {
  const { ctx } = exportPage();
  const pdf = Buffer.from(ctx.jpegToPdfBytes(new Uint8Array([0xff, 0xd8, 0x0a, 0xff, 0xd9]), 100, 50)).toString('latin1');
  const expected =
    '%PDF-1.4\n' +
    '1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n' +
    '2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n' +
    '3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 24 12] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>\nendobj\n' +
    '4 0 obj\n<< /Type /XObject /Subtype /Image /Width 100 /Height 50 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length 5 >>\nstream\n' +
    '\xff\xd8\n\xff\xd9\nendstream\nendobj\n' +
    '5 0 obj\n<< /Length 29 >>\nstream\nq\n24 0 0 12 0 0 cm\n/Im0 Do\nQ\nendstream\nendobj\n' +
    'xref\n0 6\n0000000000 65535 f \n' +
    '0000000009 00000 n \n0000000058 00000 n \n0000000115 00000 n \n0000000243 00000 n \n0000000412 00000 n \n' +
    'trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n490\n%%EOF\n';
  assert.strictEqual(pdf, expected);
});

test('page sizes at 300 dpi in points, rounded to 0.01', () => {
  const { ctx } = exportPage();
  const cases = [[3040, '729.6'], [2080, '499.2'], [3600, '864'], [2400, '576'], [1, '0.24'], [2281, '547.44'], [0, '0']];
  for (const [pixels, points] of cases) assert.strictEqual(ctx.pdfPoints(pixels), points, String(pixels));
});

// Reads the cross-reference table and checks that every entry points at
// the line that opens its object, and startxref at the table.
function checkXref(pdf) {
  const text = pdf.toString('latin1');
  const start = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)[1]);
  assert.strictEqual(text.slice(start, start + 5), 'xref\n');
  const entries = text.slice(start).split('\n').slice(3, 8);
  entries.forEach((entry, i) => {
    assert.match(entry, /^\d{10} 00000 n $/);
    const offset = Number(entry.slice(0, 10));
    assert.strictEqual(text.slice(offset, offset + 8), (i + 1) + ' 0 obj\n', 'object ' + (i + 1));
  });
}

test('PDFs of real JPEGs pass qpdf, carry their page size and show the picture', () => {
  const dir = tmpDir();
  const { ctx } = exportPage();
  const cases = [
    { width: 3040, height: 2080, points: '729.6 x 499.2', colour: 'red' },
    { width: 3600, height: 2400, points: '864 x 576', colour: 'blue' },
  ];
  for (const c of cases) {
    const jpegFile = path.join(dir, c.colour + '.jpg');
    execFileSync('convert', ['-size', c.width + 'x' + c.height, 'xc:' + c.colour, '-quality', '94', jpegFile]);
    const jpeg = fs.readFileSync(jpegFile);
    const pdf = Buffer.from(ctx.jpegToPdfBytes(new Uint8Array(jpeg), c.width, c.height));
    const pdfFile = path.join(dir, c.colour + '.pdf');
    fs.writeFileSync(pdfFile, pdf);

    assert.match(execFileSync('qpdf', ['--check', pdfFile]).toString(), /No syntax or stream encoding errors found/);
    const info = execFileSync('pdfinfo', [pdfFile]).toString();
    assert.match(info, new RegExp('Page size:\\s+' + c.points + ' pts'));
    assert.match(info, /Pages:\s+1\n/);
    assert.match(info, /PDF version:\s+1\.4/);
    checkXref(pdf);
    // The image stream holds the JPEG unchanged.
    assert.ok(pdf.indexOf(jpeg) > 0);

    // Rendered at 72 dpi, a PPM of the page size in the JPEG's colour.
    const ppm = execFileSync('pdftoppm', ['-r', '6', '-singlefile', pdfFile]);
    const header = /^P6\n(\d+) (\d+)\n255\n/.exec(ppm.toString('latin1'));
    const pixel = ppm.subarray(header[0].length + 3 * 10, header[0].length + 3 * 10 + 3);
    const expected = c.colour === 'red' ? [254, 0, 0] : [0, 0, 254];
    pixel.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) <= 2, c.colour + ' pixel ' + [...pixel]));
  }
  fs.rmSync(dir, { recursive: true });
});

test('raster sizes round halves up; sizes beyond the canvas are refused', () => {
  const { ctx } = exportPage();
  const cases = [
    [760, 520, 3, 2280, 1560, true],
    [760, 520, 4, 3040, 2080, true],
    [760, 520, 2.5, 1900, 1300, true],
    [undefined, undefined, 2, 1520, 1040, true],
    [0, 0, 1, 760, 520, true],
    [333, 101, 2.5, 833, 253, true],
    [4000, 12000, 4, 16000, 48000, false],
    [8191, 8192, 2, 16382, 16384, true],
    [8192, 8193, 2, 16384, 16386, false],
    [32767, 1, 1, 32767, 1, true],
    [32768, 1, 1, 32768, 1, false],
  ];
  for (const [w, h, scale, pw, ph, fits] of cases) {
    const size = ctx.rasterSize(w, h, scale);
    assert.deepStrictEqual([size.width, size.height], [pw, ph], [w, h, scale].join(' '));
    assert.strictEqual(ctx.rasterFits(size), fits, [w, h, scale].join(' '));
  }
});

test('table CSV: quoted names, shortest numbers, blank cells, one line per row', () => {
  const { ctx } = exportPage();
  const col = (name, values) => ({ name, values });
  const cases = [
    { label: 'plain numbers', columns: [col('A', [1, 2.5]), col('B', [0.1, -3])], csv: '"A","B"\n1,0.1\n2.5,-3' },
    { label: 'quotes in a name', columns: [col('say "hi"', [1])], csv: '"say ""hi"""\n1' },
    { label: 'commas and line breaks stay inside the quotes', columns: [col('a,b\nc', [])], csv: '"a,b\nc"' },
    { label: 'blank cells and a shorter column', columns: [col('A', [1, null, 3]), col('B', [null])], csv: '"A","B"\n1,\n,\n3,' },
    { label: 'only blanks', columns: [col('A', [null, null]), col('B', [null, null, null])], csv: '"A","B"\n,\n,\n,' },
    { label: 'exponent forms', columns: [col('v', [1e-7, 1e21, 0.000001, 1e20, 123456789012, -2.5e-8])],
      csv: '"v"\n1e-7\n1e+21\n0.000001\n100000000000000000000\n123456789012\n-2.5e-8' },
    { label: 'shortest round trip', columns: [col('v', [0.1 + 0.2, 1 / 3, -0])], csv: '"v"\n0.30000000000000004\n0.3333333333333333\n-0' },
    { label: 'non-numbers are blank', columns: [col('v', [NaN, Infinity, '7', undefined])], csv: '"v"\n\n\n\n' },
    { label: 'missing names and values', columns: [{}, { name: null, values: [2] }], csv: '"",""\n,2' },
    { label: 'no columns', columns: [], csv: '' },
  ];
  for (const c of cases) {
    assert.strictEqual(ctx.tableCsvText({ columns: c.columns }), '\ufeff' + c.csv, c.label);
  }
});

test('table CSV export downloads under the table name and says so', () => {
  const { ctx, seen } = exportPage();
  ctx.state.project = { tables: [{ id: 't1', name: 'a/b: c', columns: [{ name: 'x', values: [1] }] }] };
  ctx.state.activeTableId = 't1';
  ctx.exportCsvTable();
  assert.deepStrictEqual(seen, [
    ['download', '\ufeff"x"\n1', 'text/csv;charset=utf-8', 'a_b_ c.csv'],
    ['toast', '已导出 CSV'],
  ]);
  const empty = exportPage();
  empty.ctx.state.project = { tables: [] };
  empty.ctx.exportCsvTable();
  assert.deepStrictEqual(empty.seen, []);
});

test('on the desktop the table CSV goes through the host save dialog', async () => {
  const { ctx, seen } = exportPage({ host: () => Promise.resolve('/home/u/a_b_ c.csv') });
  ctx.state.project = { tables: [{ id: 't1', name: 'a/b: c', columns: [{ name: 'x', values: [1, 2.5] }] }] };
  ctx.state.activeTableId = 't1';
  await ctx.exportCsvTable();
  assert.deepStrictEqual(seen, [
    ['host', 'save_csv', { defaultName: 'a_b_ c.csv', content: '\ufeff"x"\n1\n2.5' }],
    ['toast', '已导出 CSV：/home/u/a_b_ c.csv'],
  ]);
});

test('saving through the host: path, cancel, rejection', async () => {
  const png = new Uint8Array([137, 80, 78, 71]);
  const cases = [
    { label: 'text, a path', answer: () => Promise.resolve('/f/a.svg'), command: 'save_svg', data: '<svg>é</svg>',
      args: { defaultName: 'a.svg', content: '<svg>é</svg>' }, result: '/f/a.svg', after: [['toast', '已导出 SVG：/f/a.svg']] },
    { label: 'bytes, a path', answer: () => Promise.resolve('/f/a.png'), command: 'save_png', data: png,
      args: { defaultName: 'a.png', data: 'iVBORw==' }, result: '/f/a.png', after: [['toast', 'P：/f/a.png']] },
    { label: 'a Blob, cancelled', answer: () => Promise.resolve(null), command: 'save_pdf', data: new Blob([png]),
      args: { defaultName: 'a.pdf', data: 'iVBORw==' }, result: null, after: [] },
    { label: 'a failed write: the reason told', answer: () => Promise.reject('磁盘空间不足'), command: 'save_png', data: png,
      args: { defaultName: 'a.png', data: 'iVBORw==' }, result: null, after: [['toast', '导出失败：磁盘空间不足']] },
    { label: 'a host without the command: the same bytes downloaded', answer: () => Promise.reject(new Error('未知命令：save_png')),
      command: 'save_png', data: png,
      args: { defaultName: 'a.png', data: 'iVBORw==' }, result: null, after: [['download', png, 'image/png', 'a.png']] },
  ];
  for (const c of cases) {
    const { ctx, seen } = exportPage({ host: c.answer });
    const ext = c.command.slice(5);
    const prefix = ext === 'svg' ? '已导出 SVG：' : 'P：';
    const mime = ext === 'svg' ? 'image/svg+xml;charset=utf-8' : 'image/' + ext;
    const result = await ctx.saveOnDesktop(c.command, 'a.' + ext, mime, c.data, prefix);
    assert.strictEqual(result, c.result, c.label);
    assert.deepStrictEqual(seen[0], ['host', c.command, c.args], c.label);
    assert.deepStrictEqual(seen.slice(1), c.after, c.label);
  }
});

// A save picker stand-in: resolves to a file handle whose writes are kept,
// or fails as told.
function fakePicker({ fail, writeFails } = {}) {
  const log = { options: null, written: [], closed: false };
  const picker = (options) => {
    log.options = options;
    if (fail) return Promise.reject(fail);
    return Promise.resolve({
      createWritable: () => Promise.resolve({
        write: (blob) => (writeFails ? Promise.reject(new Error('disk full')) : blob.text().then((t) => { log.written.push([t, blob.type]); })),
        close: () => { log.closed = true; return Promise.resolve(); },
      }),
    });
  };
  return { picker, log };
}

function abortError() {
  const e = new Error('The user aborted a request.');
  e.name = 'AbortError';
  return e;
}

test('browser save: dialog, cancel, dialog failures and write failures', async () => {
  const cases = [
    { label: 'no save dialog: downloaded', produced: 'DATA', picker: null,
      after: [['download', 'DATA', 'image/png', 'f@3x.png'], ['toast', '已导出 PNG']] },
    { label: 'a file chosen', produced: 'DATA', picker: {}, written: [['DATA', 'image/png']], closed: true,
      after: [['toast', '已导出：f@3x.png']] },
    { label: 'cancelled', produced: 'DATA', picker: { fail: abortError() }, producedCalls: 0, after: [] },
    { label: 'the dialog fails otherwise: downloaded', produced: 'DATA', picker: { fail: new Error('SecurityError') },
      after: [['download', 'DATA', 'image/png', 'f@3x.png'], ['toast', '已导出 PNG']] },
    { label: 'writing fails', produced: 'DATA', picker: { writeFails: true }, after: [['toast', '导出失败，请重试']] },
    { label: 'the producer gives nothing', produced: null, picker: {}, written: [], after: [] },
    { label: 'the producer gives nothing, no dialog', produced: null, picker: null, after: [] },
  ];
  for (const c of cases) {
    const fake = c.picker ? fakePicker(c.picker) : null;
    const { ctx, seen } = exportPage({ picker: fake && fake.picker });
    let producedCalls = 0;
    await ctx.saveInBrowser('f@3x.png', 'png', 'image/png', () => { producedCalls++; return Promise.resolve(c.produced); }, '已导出 PNG');
    assert.deepStrictEqual(seen, c.after, c.label);
    assert.strictEqual(producedCalls, c.producedCalls === undefined ? 1 : c.producedCalls, c.label);
    if (fake) {
      assert.deepStrictEqual(JSON.parse(JSON.stringify(fake.log.options)), {
        suggestedName: 'f@3x.png', types: [{ description: 'PNG 文件', accept: { 'image/png': ['.png'] } }],
      }, c.label);
      if (c.written) assert.deepStrictEqual(fake.log.written, c.written, c.label);
      if (c.closed) assert.strictEqual(fake.log.closed, true, c.label);
    }
  }
});
