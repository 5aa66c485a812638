'use strict';
// Band densitometry on the page over the real QuarnBlot: which rows are
// measured and how, the two tables it makes (lanes as columns, antibodies as
// rows, values relative to the loading control), and the toasts that say
// what was skipped or found. Strip pictures are stand-ins with known pixels.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadCore, plain } = require('./load-core');

const { QuarnBlot } = require(path.join(__dirname, '../../build/web/app/js/blot.js'));

// A light strip, `width` × 40, with one dark rectangle per lane `depths[i]`
// grey levels deep; `light` turns it into an inverted photograph.
function strip(depths, width = 30 * depths.length, { light = false, height = 40 } = {}) {
  const data = new Uint8ClampedArray(width * height * 4);
  const laneWidth = width / depths.length;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const lane = Math.floor(x / laneWidth);
      const inside = y >= 12 && y < 22 && x - lane * laneWidth >= laneWidth / 4 && x - lane * laneWidth < laneWidth * 3 / 4;
      const grey = 230 - (inside ? depths[lane] : 0);
      const i = (y * width + x) * 4;
      data[i] = data[i + 1] = data[i + 2] = light ? 255 - grey : grey;
      data[i + 3] = 255;
    }
  }
  return { data, width, height };
}

// The page with the blot scripts; the pictures behind the addresses are the
// stand-ins in `pictures` (an address not listed cannot be read).
function page(blot, pictures = {}) {
  const ctx = loadCore({ QuarnBlot, document: { getElementById: () => null } }, ['blot']);
  const calls = [];
  for (const name of ['renderAll', 'toast', 'scheduleSave']) ctx[name] = (...args) => calls.push([name, ...args]);
  ctx.stripPixels = (address) => (pictures[address] ? Promise.resolve(pictures[address]) : Promise.reject(new Error('unreadable')));
  ctx.state.project = { name: 'P', tables: [], graphs: [], blots: blot ? [blot] : [], schematics: [], results: [] };
  ctx.state.activeBlotId = blot ? blot.id : null;
  ctx.state.view = 'blot';
  return {
    ctx,
    toasts: () => calls.filter((c) => c[0] === 'toast').map((c) => c[1]),
    tables: () => plain(ctx.state.project.tables),
  };
}

const image = (name) => 'data:image/jpeg;base64,' + name;
const blotWith = (lanes, rows) => ({ id: 'b1', name: 'Gel A', lanes, rows });

// Each lane's density as the engine measures it on that picture.
const densities = (picture, lanes) =>
  QuarnBlot.densitometry(picture.data, picture.width, picture.height, lanes).map((l) => Math.round(l.density * 10) / 10);

test('loading controls are recognised by name, whatever the case and spacing', () => {
  const { ctx } = page(null);
  const cases = [
    ['GAPDH', true], ['gapdh', true], [' GAPDH ', true], ['β-actin', true], ['Β-Actin', true], ['beta-actin', true],
    ['Beta-Actin', true], ['ACTB', true], ['α-tubulin', true], ['Tubulin', true], ['Vinculin', true],
    ['Histone  H3', true], ['histone h3', true], ['Total protein', true],
    ['GAPDH-2', false], ['actin', false], ['H3K27me3', false], ['Target', false], ['', false], [null, false], [7, false],
  ];
  for (const [name, expected] of cases) assert.strictEqual(ctx.isLoadingControl(name), expected, String(name));
});

test('relative expression: over the control in the same lane, first lane = 1, empty where undefined', () => {
  const { ctx } = page(null);
  const cases = [
    [[10, 20, 30], [5, 5, 10], [1, 2, 1.5]],
    [[4, 2, 8], [2, 2, 2], [1, 0.5, 2]],
    [[10, 20, null], [5, 0, 5], [1, null, null]],
    [[0, 20, 30], [5, 5, 5], [null, null, null]],   // nothing to scale to in the first lane
    [[3, 9], [null, 3], [null, null]],
    [[1, 2, 3], [3, 3, 3], [1, 2, 3]],
  ];
  for (const [values, control, expected] of cases) {
    assert.deepStrictEqual(plain(ctx.relativeToControl(values, control)), expected, JSON.stringify([values, control]));
  }
});

test('every row with a strip is measured into a lane table, with relative expression over the control', async () => {
  const target = strip([150, 75, 30]), control = strip([100, 100, 50]), second = strip([40, 80, 120]);
  const pictures = { [image('t')]: target, [image('c')]: control, [image('s')]: second };
  const blot = blotWith(['siNC', 'si1', 'si2'], [
    { id: 'r1', antibody: 'FBXO16', image: image('t') },
    { id: 'r2', antibody: 'Empty', image: '' },
    { id: 'r3', antibody: 'β-actin', image: image('c') },
    { id: 'r4', antibody: 'E-cadherin', image: image('s') },
  ]);
  const { ctx, toasts, tables } = page(blot, pictures);
  await ctx.bandDensitometry();
  const [abs, rel, ...rest] = tables();
  assert.strictEqual(rest.length, 0);
  assert.strictEqual(abs.name, '灰度定量 · Gel A');
  assert.strictEqual(abs.type, 'column');
  assert.deepStrictEqual(abs.columns.map((c) => c.name), ['siNC', 'si1', 'si2']);
  const measured = [densities(target, 3), densities(control, 3), densities(second, 3)];
  // Rows in figure order, the empty row left out; each density its depth × 10 rows × 15 columns.
  assert.deepStrictEqual(abs.columns.map((c) => c.values), [0, 1, 2].map((lane) => measured.map((m) => m[lane])));
  assert.deepStrictEqual(measured[0], [22500, 11250, 4500]);
  assert.strictEqual(rel.name, '相对表达量 · Gel A');
  assert.deepStrictEqual(rel.columns.map((c) => c.name), ['siNC', 'si1', 'si2']);
  // FBXO16 / β-actin: 1.5, 0.75, 0.6 → over the first lane; E-cadherin: 0.4, 0.8, 2.4 likewise.
  assert.deepStrictEqual(rel.columns.map((c) => c.values), [[1, 1], [0.5, 2], [0.4, 6]]);
  assert.strictEqual(ctx.state.activeTableId, abs.id);
  assert.strictEqual(ctx.state.view, 'data');
  assert.deepStrictEqual(toasts(), ['已生成灰度定量表和相对表达量表；内参：β-actin；行：FBXO16、β-actin、E-cadherin']);
});

test('drawn example bands give their intensities; the notes say what was skipped, saturated or inverted', async () => {
  const saturated = strip([240, 60, 30]);   // 230 − 240 clips at black in the first lane
  const inverted = strip([150, 100, 50], undefined, { light: true });
  const pictures = { [image('sat')]: saturated, [image('inv')]: inverted, [image('small')]: strip([50, 50, 50], 11) };
  const blot = blotWith(['A', 'B', 'C'], [
    { id: 'r1', antibody: 'P53', image: image('sat') },
    { id: 'r2', antibody: 'Tiny', image: image('small') },
    { id: 'r3', antibody: 'Lost', image: image('gone') },
    { id: 'r4', antibody: 'MYC', image: image('inv') },
    { id: 'r5', antibody: 'Drawn', image: '', bands: [0.9, 0.5] },
    { id: 'r6', antibody: 'Outside', image: 'https://example.org/strip.png' },
  ]);
  const { ctx, toasts, tables } = page(blot, pictures);
  await ctx.bandDensitometry();
  const [abs, ...rest] = tables();
  assert.strictEqual(rest.length, 0, 'no loading control, no relative table');
  const values = abs.columns.map((c) => c.values);
  assert.deepStrictEqual(values.map((v) => v.length), [3, 3, 3]);
  assert.deepStrictEqual(values.map((v) => v[1]), densities(inverted, 3));
  assert.deepStrictEqual(values.map((v) => v[2]), [0.9, 0.5, null]);
  assert.deepStrictEqual(toasts(), ['已生成灰度定量表；行：P53、MYC、Drawn；未找到内参（如 GAPDH、β-actin），未生成相对表达量表；' +
    '已跳过 1 行过小的条带图（每个泳道至少需要 4 × 4 像素）；已跳过 1 行无法读取的条带图；' +
    '1 个条带饱和，数值偏低：P53 A；已识别 1 行反色胶图（暗底亮带），按亮带定量；1 行为示例条带，取其绘制强度']);
});

test('without a blot, lanes or anything to measure: a toast says why and no table is made', async () => {
  const cases = [
    [null, {}, '请先新建拼图'],
    [blotWith([], [{ id: 'r1', antibody: 'X', image: image('a') }]), { [image('a')]: strip([50]) }, '这张拼图还没有泳道，请先在「泳道」中填写泳道名'],
    [blotWith(['A', 'B'], []), {}, '没有可定量的条带行：请先导入胶图并裁剪条带'],
    [blotWith(['A', 'B'], [{ id: 'r1', antibody: 'X', image: '' }]), {}, '没有可定量的条带行：请先导入胶图并裁剪条带'],
    [blotWith(['A', 'B'], [{ id: 'r1', antibody: 'X', image: image('a') }]), { [image('a')]: strip([50, 50], 7) },
      '没有可定量的条带行：请先导入胶图并裁剪条带；已跳过 1 行过小的条带图（每个泳道至少需要 4 × 4 像素）'],
  ];
  for (const [blot, pictures, message] of cases) {
    const { ctx, toasts, tables } = page(blot, pictures);
    await ctx.bandDensitometry();
    assert.deepStrictEqual(toasts(), [message]);
    assert.deepStrictEqual(tables(), []);
  }
});

test('the inspector offers the measurement beside the row buttons', () => {
  const { ctx } = page(blotWith(['A'], []));
  assert.match(ctx.inspectorBlot(), /<button type="button" class="btn btn-small" data-cmd="bandDensitometry" title="[^"]+">灰度定量<\/button>/);
});

test('a measurement that fails is told in a toast, and the button works again after it', async () => {
  const good = strip([80, 40]);
  const broken = { data: good.data.subarray(4), width: good.width, height: good.height };   // a pixel short
  const pictures = { [image('a')]: broken };
  const { ctx, toasts, tables } = page(blotWith(['A', 'B'], [{ id: 'r1', antibody: 'X', image: image('a') }]), pictures);
  await ctx.bandDensitometry();
  assert.deepStrictEqual(toasts(), ['灰度定量失败：QuarnBlot: 9596 bytes are no 60 × 40 RGBA picture']);
  assert.deepStrictEqual(tables(), []);
  pictures[image('a')] = good;
  await ctx.bandDensitometry();
  assert.strictEqual(tables().length, 1);
});
