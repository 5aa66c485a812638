// QuarnBlot through the assembled page script (build/web/app/js/blot.js): the
// demonstration blot must match the native golden file byte for byte; then
// what only the JavaScript side decides (reading odd records, new figures).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const root = path.resolve(__dirname, '../../..');
const { QuarnBlot } = require(path.join(root, 'build/web/app/js/blot.js'));
const fixture = JSON.parse(fs.readFileSync(path.join(root, 'engine/tests/fixtures/demo_blot.json'), 'utf8'));
const golden = fs.readFileSync(path.join(root, 'engine/tests/golden/b_demo_1.svg'), 'utf8');
const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNoAAAAggCBd81ytgAAAABJRU5ErkJggg==';

const row = (fields) => Object.assign({ id: 'r', antibody: 'Target', height: 46, image: '' }, fields);

test('the demonstration blot matches the golden file', () => {
  const r = QuarnBlot.render(fixture);
  assert.deepEqual(Object.keys(r), ['svg', 'width', 'height']);
  assert.equal(r.svg, golden);
  assert.deepEqual([r.width, r.height], [760, 355]);
});

test('the fixture is the workbench\'s demonstration blot', () => {
  const context = vm.createContext({});
  vm.runInContext(fs.readFileSync(path.join(root, 'workbench/core/demo-blot.js'), 'utf8'), context);
  assert.deepEqual(JSON.parse(JSON.stringify(vm.runInContext('demoBlot()', context))), fixture);
});

test('new blots: every default, in the stored field order, named as asked', () => {
  const before = Date.now();
  const blot = QuarnBlot.newBlot('拼图 3');
  const after = Date.now();
  assert.deepEqual(Object.keys(blot), ['id', 'name', 'width', 'labelW', 'meta', 'lanes', 'rows']);
  const time = parseInt(blot.id.slice(2), 36);
  assert.match(blot.id, /^bl[0-9a-z]+$/);
  assert.ok(time >= before && time <= after, blot.id);
  assert.deepEqual({ ...blot, id: '' }, {
    id: '', name: '拼图 3', width: 760, labelW: 94,
    meta: { time: '', cellLine: '', leftTop: '' },
    lanes: ['1', '2', '3', '4', '5'], rows: [],
  });
  for (const none of [undefined, null, '']) assert.equal(QuarnBlot.newBlot(none).name, '免疫印迹拼图');
  // A new blot draws five numbered lanes and the empty-figure line at y 92, no notes.
  const svg = QuarnBlot.render(blot).svg;
  assert.doesNotMatch(svg, /72h|HCT116|pmol|siRNA/);
  assert.match(svg, /<text x="427" y="92" text-anchor="middle" font-size="12" fill="#a9a3b8">点击右上角「导入胶图」开始拼图<\/text>/);
});

test('lane names split at both commas, trimmed, without empty pieces', () => {
  const cases = [
    ['siNC, siRNA0，siRNA1', ['siNC', 'siRNA0', 'siRNA1']],
    [' a ,, b ，，c , ', ['a', 'b', 'c']],
    ['\u3000对照\u3000，\u00a0处理\t', ['对照', '处理']],
    ['', []],
    [null, []],
    [42, ['42']],
  ];
  for (const [text, lanes] of cases) assert.deepEqual(QuarnBlot.splitLanes(text), lanes, String(text));
});

test('only inline bitmaps are drawn as strips; anything else is the placeholder', () => {
  const cases = [
    [PNG, true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['javascript:alert(1)', false],
    ['http://example.com/gel.jpg', false],
    ['data:image/jpeg;base64,QUJD" onload="alert(1)', false],
    ['data:image/svg+xml;base64,PHN2Zy8+', false],
    [42, false],
    [{ toString: () => PNG }, false],
  ];
  for (const [image, drawn] of cases) {
    const svg = QuarnBlot.render({ rows: [row({ image })] }).svg;
    assert.equal(svg.includes('<image '), drawn, String(image));
    assert.equal(svg.includes('stroke-dasharray="4 4"'), !drawn, String(image));
    if (!drawn) assert.ok(!svg.includes('href'), String(image));
  }
});

test('odd records are read as absent fields, never as a broken figure', () => {
  const empty = QuarnBlot.render(undefined).svg;
  const cases = [
    [null, empty],
    [5, empty],
    ['blot', empty],
    [{ width: '800', labelW: null, meta: 'x', lanes: 'a,b', rows: { length: 2 } }, empty],
    [{ rows: [null, 7, { bands: 'x' }] }, null],
    [{ rows: [row({ bands: [0.5, 'a', null, undefined, Infinity] })] }, null],
    [{ lanes: [null, undefined, 3, { toString: () => 'obj' }] }, null],
    [{ rows: [row({ height: '120' })] }, null],
  ];
  for (const [record, expected] of cases) {
    const { svg, width, height } = QuarnBlot.render(record);
    if (expected !== null) assert.equal(svg, expected, JSON.stringify(record));
    assert.ok(svg.startsWith('<svg ') && svg.endsWith('</svg>'));
    assert.ok(Number.isFinite(width) && Number.isFinite(height));
    assert.doesNotMatch(svg, /NaN|Infinity|undefined/);
  }
  // Lanes that are no text read as their text; a text height is no height.
  assert.match(QuarnBlot.render({ lanes: [null, 3, { toString: () => 'obj' }] }).svg, />obj<\/text>/);
  assert.match(QuarnBlot.render({ lanes: [null, 3] }).svg, /rotate\(-45\)" font-size="11.5" fill="#2a2530">3<\/text>/);
  assert.equal(QuarnBlot.render({ rows: [row({ height: '120' })] }).height, 150);
});

test('a list no figure has is refused with an Error, and the engine answers on', () => {
  const sparse = [];
  sparse[5e6] = row({});
  for (const record of [{ rows: sparse }, { lanes: new Array(2e5) }, { rows: [row({ bands: new Array(1e6) })] }]) {
    assert.throws(() => QuarnBlot.render(record), (e) => e instanceof Error && /too many/.test(e.message));
  }
  const throwing = { lanes: [{ toString() { throw new Error('no text'); } }] };
  assert.throws(() => QuarnBlot.render(throwing), /no text/);
  assert.equal(QuarnBlot.render(fixture).svg, golden);
});

// A light strip with one dark rectangle per lane, `depths[i]` grey levels
// deep, rows 12 to 21, columns 5 to 24 of each 30-column lane: no noise, so
// each lane's density is exactly depth × 10 rows × 20 columns.
function boxStrip(depths, height = 40) {
  const width = 30 * depths.length;
  const pixels = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const lane = Math.floor(x / 30), inside = y >= 12 && y < 22 && x % 30 >= 5 && x % 30 < 25;
      const i = (y * width + x) * 4;
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 230 - (inside ? depths[lane] : 0);
      pixels[i + 3] = 255;
    }
  }
  return { pixels, width, height };
}

test('densitometry: one record per lane, each band its depth × its area, bounds around it', () => {
  const depths = [120, 60, 0, 200];
  const { pixels, width, height } = boxStrip(depths);
  const lanes = QuarnBlot.densitometry(pixels, width, height, depths.length);
  assert.equal(lanes.length, depths.length);
  lanes.forEach((lane, i) => {
    assert.deepEqual(Object.keys(lane), ['density', 'background', 'peak', 'top', 'bottom', 'saturated', 'inverted']);
    assert.ok(Math.abs(lane.density - depths[i] * 200) < 1, `lane ${i}: ${lane.density}`);
    assert.equal(lane.background, 25);
    assert.equal(lane.inverted, false);
    assert.equal(lane.saturated, false);
    if (depths[i]) assert.ok(lane.top <= 12 && lane.peak >= 12 && lane.peak <= 21 && lane.bottom >= 21, JSON.stringify(lane));
  });
  // The same bytes in a plain Uint8Array, and as an inverted photograph.
  assert.deepEqual(QuarnBlot.densitometry(new Uint8Array(pixels.buffer), width, height, 4), lanes);
  const negative = pixels.map((v, i) => (i % 4 === 3 ? v : 255 - v));
  const inverted = QuarnBlot.densitometry(negative, width, height, 4);
  inverted.forEach((lane, i) => {
    assert.equal(lane.inverted, true);
    assert.ok(Math.abs(lane.density - lanes[i].density) < 1, `inverted lane ${i}`);
  });
});

test('densitometry takes only well-formed pixels, and the engine answers on after a refusal', () => {
  const { pixels, width, height } = boxStrip([100, 50]);
  const cases = [
    [[Array.from(pixels), width, height, 2], TypeError, /RGBA bytes/],
    [[new Float32Array(pixels.length), width, height, 2], TypeError, /RGBA bytes/],
    [['pixels', width, height, 2], TypeError, /RGBA bytes/],
    [[pixels.subarray(4), width, height, 2], RangeError, /are no 60 × 40 RGBA picture/],
    [[pixels, width, height + 1, 2], RangeError, /are no 60 × 41/],
    [[pixels, 0, height, 2], RangeError, /cannot be measured/],
    [[pixels, 59.5, height, 2], RangeError, /cannot be measured/],
    [[pixels, '60', height, 2], RangeError, /cannot be measured/],
    [[pixels, width, NaN, 2], RangeError, /cannot be measured/],
    [[pixels, width, height, 0], RangeError, /no lane count/],
    [[pixels, width, height, 1.5], RangeError, /no lane count/],
    [[pixels, width, height, undefined], RangeError, /no lane count/],
    // Well-formed, but too narrow for the engine: its reason as an Error.
    [[pixels, width, height, 16], Error, /QuarnBlot: fewer than 4 pixels per lane/],
  ];
  for (const [args, type, message] of cases) {
    assert.throws(() => QuarnBlot.densitometry(...args), (e) => e instanceof type && message.test(e.message), String(args.slice(1)));
    assert.equal(QuarnBlot.densitometry(pixels, width, height, 2).length, 2);
  }
});

test('measurable says beforehand exactly what the engine measures', () => {
  assert.deepEqual(QuarnBlot.densitometryLimits(), { lanePixels: 4, stripRows: 4 });
  const { pixels } = boxStrip([100, 50, 25, 10]);   // 120 × 40
  for (const [width, height, lanes] of [[120, 40, 30], [120, 40, 31], [119, 40, 30], [120, 4, 2], [120, 3, 2], [4, 4, 1], [3, 10, 1]]) {
    let measured = true;
    try {
      QuarnBlot.densitometry(pixels.subarray(0, width * height * 4), width, height, lanes);
    } catch (e) {
      measured = false;
    }
    assert.equal(QuarnBlot.measurable(width, height, lanes), measured, `${width} × ${height} in ${lanes} lanes`);
  }
});
