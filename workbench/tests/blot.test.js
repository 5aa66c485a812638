'use strict';
// The blot page scripts over the real QuarnBlot (build/web/app/js/blot.js):
// row heights and crop arithmetic as tables, the blot commands, the inspector
// edits and the blot view.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadCore, plain } = require('./load-core');

const { QuarnBlot } = require(path.join(__dirname, '../../build/web/app/js/blot.js'));

const SUMMARY_TAIL = ' 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清';

function fakeElement(attrs = {}) {
  return {
    textContent: '',
    innerHTML: '',
    value: attrs.value === undefined ? '' : attrs.value,
    clicks: 0,
    click() { this.clicks += 1; },
    hasAttribute(name) { return Object.prototype.hasOwnProperty.call(attrs, name); },
    getAttribute(name) { return this.hasAttribute(name) ? attrs[name] : null; },
  };
}

// The core with the blot scripts; renderAll, renderNav, toast and the
// autosave are recorded, the view's elements are stand-ins.
function blotPage(project) {
  const elements = {
    blotTitle: fakeElement(), blotChip: fakeElement(), blotStage: fakeElement(), fileGel: fakeElement(),
  };
  const ctx = loadCore({ QuarnBlot, document: { getElementById: (id) => elements[id] || null } }, ['blot']);
  const calls = [];
  for (const name of ['renderAll', 'renderNav', 'toast', 'scheduleSave']) {
    ctx[name] = (...args) => calls.push([name, ...args]);
  }
  ctx.state.project = project || { name: 'P', tables: [], graphs: [], blots: [], schematics: [], results: [] };
  ctx.state.view = 'blot';
  const toasts = () => calls.filter((c) => c[0] === 'toast').map((c) => c[1]);
  const count = (name) => calls.filter((c) => c[0] === name).length;
  return { ctx, elements, calls, toasts, count };
}

function projectWith(...blots) {
  return { name: 'P', tables: [], graphs: [], blots, schematics: [], results: [] };
}

test('row heights: no number or 0 is 46, the rest is kept within 16 to 160', () => {
  const { ctx } = blotPage();
  const cases = [
    ['', 46], ['0', 46], [0, 46], ['abc', 46], [null, 46], [undefined, 46], ['500', 160], [500, 160],
    ['5', 16], ['-3', 16], ['120', 120], [' 60 ', 60], ['16', 16], ['160', 160], ['46.5', 46.5], [NaN, 46],
  ];
  for (const [typed, stored] of cases) assert.strictEqual(ctx.bandRowHeight(typed), stored, String(typed));
});

test('crop arithmetic: source rectangle at full resolution, strips at most 1200 wide', () => {
  const { ctx } = blotPage();
  // [selection, natural w × h, shown w × h, expected {sx, sy, sw, sh, dw, dh} or null]
  const cases = [
    ['300 × 40 on a 3000-pixel photo shown at 600', [0, 0, 300, 40], [3000, 2000], [600, 400],
      { sx: 0, sy: 0, sw: 1500, sh: 200, dw: 1200, dh: 160 }],
    ['100 × 20 keeps its pixel size', [50, 100, 100, 20], [3000, 2000], [600, 400],
      { sx: 250, sy: 500, sw: 500, sh: 100, dw: 500, dh: 100 }],
    ['8 × 6 is the smallest accepted', [10, 10, 8, 6], [3000, 2000], [600, 400],
      { sx: 50, sy: 50, sw: 40, sh: 30, dw: 40, dh: 30 }],
    ['7 wide is refused', [10, 10, 7, 30], [3000, 2000], [600, 400], null],
    ['5 high is refused', [10, 10, 300, 5], [3000, 2000], [600, 400], null],
    ['beyond the right and bottom edge is cut off', [550, 380, 100, 50], [3000, 2000], [600, 400],
      { sx: 2750, sy: 1900, sw: 250, sh: 100, dw: 250, dh: 100 }],
    ['beyond the left and top edge is cut off', [-20, -10, 60, 30], [3000, 2000], [600, 400],
      { sx: 0, sy: 0, sw: 200, sh: 100, dw: 200, dh: 100 }],
    ['left of the picture after cutting is too small', [596, 10, 50, 50], [3000, 2000], [600, 400], null],
    ['wholly outside', [700, 10, 50, 50], [3000, 2000], [600, 400], null],
    ['halves round up', [1, 1, 9, 7], [900, 600], [600, 400],
      { sx: 2, sy: 2, sw: 14, sh: 11, dw: 14, dh: 11 }],
    ['a 6000-pixel strip is halved, height by its proportion', [0, 0, 600, 31], [6000, 4000], [600, 400],
      { sx: 0, sy: 0, sw: 6000, sh: 310, dw: 1200, dh: 62 }],
    ['a picture shown at its natural size', [0, 0, 1300, 20], [1300, 100], [1300, 100],
      { sx: 0, sy: 0, sw: 1300, sh: 20, dw: 1200, dh: 18 }],
    ['no selection', null, [3000, 2000], [600, 400], null],
    ['a picture not laid out', [0, 0, 100, 20], [3000, 2000], [0, 0], null],
  ];
  for (const [name, sel, natural, shown, expected] of cases) {
    const selection = sel && { x: sel[0], y: sel[1], w: sel[2], h: sel[3] };
    const got = ctx.cropGeometry(selection, natural[0], natural[1], shown[0], shown[1]);
    assert.deepStrictEqual(got === null ? null : plain(got), expected, name);
  }
});

test('a selection is spanned by its two corners in either order', () => {
  const { ctx } = blotPage();
  assert.deepStrictEqual(plain(ctx.selectionBetween({ x: 50, y: 40 }, { x: 10, y: 60 })), { x: 10, y: 40, w: 40, h: 20 });
  assert.deepStrictEqual(plain(ctx.selectionBetween({ x: 5, y: 5 }, { x: 5, y: 5 })), { x: 5, y: 5, w: 0, h: 0 });
});

test('addBlot appends a numbered new blot, shows it and says so', () => {
  const page = blotPage(projectWith({ id: 'b1', name: '旧' }));
  page.ctx.state.view = 'data';
  page.ctx.addBlot();
  const blots = page.ctx.state.project.blots;
  assert.strictEqual(blots.length, 2);
  const made = plain(blots[1]);
  assert.deepStrictEqual(Object.keys(made), ['id', 'name', 'width', 'labelW', 'meta', 'lanes', 'rows']);
  assert.match(made.id, /^bl[0-9a-z]+$/);
  assert.strictEqual(made.name, '拼图 2');
  // None of the demonstration's texts, which could be published by mistake.
  assert.deepStrictEqual(made.meta, { time: '', cellLine: '', leftTop: '' });
  assert.deepStrictEqual(made.lanes, ['1', '2', '3', '4', '5']);
  assert.deepStrictEqual([made.width, made.labelW, made.rows], [760, 94, []]);
  assert.strictEqual(page.ctx.state.activeBlotId, made.id);
  assert.strictEqual(page.ctx.state.view, 'blot');
  assert.strictEqual(page.count('renderAll'), 1);
  assert.deepStrictEqual(page.toasts(), ['已新建拼图，导入胶图后框选条带']);
});

test('rows are added to the active blot and removed by their button', () => {
  const empty = blotPage(projectWith());
  empty.ctx.addBlotRow();
  assert.deepStrictEqual(empty.toasts(), ['请先新建拼图']);
  assert.strictEqual(empty.count('renderAll'), 0);

  const page = blotPage(projectWith({ id: 'b1', name: 'A' }, { id: 'b2', name: 'B', rows: [] }));
  page.ctx.state.activeBlotId = 'b2';
  page.ctx.addBlotRow();
  page.ctx.addBlotRow();
  const [b1, b2] = page.ctx.state.project.blots;
  assert.strictEqual(b1.rows, undefined);
  assert.strictEqual(b2.rows.length, 2);
  assert.deepStrictEqual(Object.keys(b2.rows[0]), ['id', 'antibody', 'height', 'image']);
  assert.match(b2.rows[0].id, /^row[0-9a-z]+$/);
  assert.notStrictEqual(b2.rows[0].id, b2.rows[1].id);
  assert.deepStrictEqual([b2.rows[0].antibody, b2.rows[0].height, b2.rows[0].image], ['Target', 46, '']);

  const keep = b2.rows[1].id;
  page.ctx.delBlotRow(fakeElement({ 'data-row-id': b2.rows[0].id }));
  assert.deepStrictEqual(b2.rows.map((r) => r.id), [keep]);
  page.ctx.delBlotRow(fakeElement({ 'data-row-id': 'no-such-row' }));
  assert.deepStrictEqual(b2.rows.map((r) => r.id), [keep]);
  assert.strictEqual(page.count('renderAll'), 4);
});

test('importGel clears the pending row, replaceBand sets it; both open the chooser cleared', () => {
  const page = blotPage(projectWith({ id: 'b1', name: 'A', rows: [{ id: 'r1' }] }));
  page.elements.fileGel.value = 'C:\\fakepath\\gel.png';
  page.ctx.replaceBand(fakeElement({ 'data-row-id': 'r1' }));
  assert.strictEqual(page.ctx.state.pendingBandRow, 'r1');
  assert.strictEqual(page.elements.fileGel.value, '');
  assert.strictEqual(page.elements.fileGel.clicks, 1);
  assert.strictEqual(typeof page.elements.fileGel.onchange, 'function');
  page.ctx.importGel();
  assert.strictEqual(page.ctx.state.pendingBandRow, null);
  assert.strictEqual(page.elements.fileGel.clicks, 2);
});

test('the blot view draws the figure, keeps it as the current figure and sums it up', () => {
  const blot = { id: 'b1', name: 'WB <1>', lanes: ['a', 'b'], rows: [{ id: 'r1', antibody: 'GAPDH', bands: [0.5, 0.5] }] };
  const page = blotPage(projectWith(blot));
  page.ctx.renderBlotView();
  assert.strictEqual(page.elements.blotTitle.textContent, 'WB <1>');
  assert.strictEqual(page.elements.blotChip.textContent, 'Western Blot');
  const figure = page.ctx.state.chart;
  assert.deepStrictEqual(Object.keys(figure), ['svg', 'width', 'height']);
  assert.strictEqual(figure.svg, QuarnBlot.render(blot).svg);
  const html = page.elements.blotStage.innerHTML;
  assert.ok(html.includes(figure.svg));
  assert.ok(html.includes('data-no-i18n'));
  assert.ok(html.includes('>1 条条带 · 2' + SUMMARY_TAIL + '</p>'), html.slice(-200));
});

test('a failed drawing shows its reason, with no current figure and no summary', () => {
  const page = blotPage(projectWith({ id: 'b1', name: 'A' }));
  page.ctx.state.chart = { svg: '<svg/>' };
  page.ctx.QuarnBlot = { render() { throw new Error('kaputt & <gone>'); } };
  page.ctx.renderBlotView();
  assert.strictEqual(page.ctx.state.chart, null);
  const html = page.elements.blotStage.innerHTML;
  assert.ok(html.includes('拼图渲染失败：kaputt &amp; &lt;gone&gt;'), html);
  assert.ok(html.includes('<p class="chart-summary"></p>'));
});

test('the inspector lists every field and row of the blot', () => {
  const blot = {
    id: 'b1', name: 'A "quoted"', width: 880, meta: { time: '24h', cellLine: '', leftTop: '' },
    lanes: ['siNC', '对照'], rows: [{ id: 'r1', antibody: 'GAPDH', height: 60 }, { id: 'r2', antibody: '', height: 0 }],
  };
  const page = blotPage(projectWith(blot));
  const html = page.ctx.inspectorBlot();
  for (const piece of [
    '拼图设置', 'value="A &quot;quoted&quot;"', '<option value="880" selected>880 px</option>', '<option value="720">720 px</option>',
    'data-blot-label="time" value="24h" placeholder="如 72h"', 'value="siNC, 对照" placeholder="逗号分隔"',
    '泳道名会斜排在条带上方，数量决定标注等分位置。', 'data-row-field="antibody" value="GAPDH" placeholder="抗体名"',
    'data-row-field="height" value="60" title="行高 px"', 'data-row-field="height" value="46"',
    'data-cmd="replaceBand" data-row-id="r1" title="替换条带图">图</button>',
    'data-cmd="delBlotRow" data-row-id="r2" title="删除该行">×</button>',
    '导入胶图并裁剪条带', '添加空条带行', '删除这张拼图',
    '建议上传原始胶图后逐行框选，裁剪会压缩到 1200px 以内，导出 SVG / PNG 仍保持清晰。',
  ]) assert.ok(html.includes(piece), piece);
  assert.ok(!html.includes('还没有条带行'));

  const bare = blotPage(projectWith({ id: 'b2', name: 'B', width: 900 }));
  const bareHtml = bare.ctx.inspectorBlot();
  assert.ok(bareHtml.includes('还没有条带行，先导入胶图并框选。'));
  assert.ok(bareHtml.includes('<option value="900" selected>900 px</option>'), 'a stored width outside the list is shown');
  assert.deepStrictEqual(plain(bare.ctx.state.project.blots[0].meta), {}, 'a missing meta is created empty');

  const none = blotPage(projectWith());
  assert.ok(none.ctx.inspectorBlot().includes('新建一张拼图后，这里可以编辑抗体名、泳道和面板标注。'));
});

test('inspector edits store their value, redraw the view and schedule the autosave', () => {
  const blot = { id: 'b1', name: 'A', width: 760, meta: {}, lanes: [], rows: [{ id: 'r1', antibody: 'x', height: 46 }] };
  const page = blotPage(projectWith(blot));
  // [marks, typed value, check]
  const cases = [
    [{ 'data-blot-field': 'name' }, 'WB 新', () => blot.name === 'WB 新' && page.count('renderNav') === 1],
    [{ 'data-blot-field': 'width' }, '1000', () => blot.width === 1000],
    [{ 'data-blot-label': 'time' }, '48h', () => blot.meta.time === '48h'],
    [{ 'data-blot-label': 'cellLine' }, 'HeLa', () => blot.meta.cellLine === 'HeLa'],
    [{ 'data-blot-label': 'leftTop' }, '', () => blot.meta.leftTop === ''],
    [{ 'data-blot-label': 'lanes' }, ' siNC，si1,, si2 ，', () => JSON.stringify(blot.lanes) === '["siNC","si1","si2"]'],
    [{ 'data-blot-row': 'r1', 'data-row-field': 'antibody' }, 'β-actin', () => blot.rows[0].antibody === 'β-actin'],
    [{ 'data-blot-row': 'r1', 'data-row-field': 'height' }, '500', () => blot.rows[0].height === 160],
    [{ 'data-blot-row': 'r1', 'data-row-field': 'height' }, '', () => blot.rows[0].height === 46],
  ];
  cases.forEach(([marks, value, check], i) => {
    assert.strictEqual(page.ctx.editBlotField(fakeElement(Object.assign({ value }, marks))), true, JSON.stringify(marks));
    assert.ok(check(), JSON.stringify(marks) + ' ' + value);
    assert.strictEqual(page.count('scheduleSave'), i + 1);
    assert.ok(page.elements.blotStage.innerHTML.includes('<svg'));
  });
  assert.strictEqual(page.count('renderAll'), 0, 'the inspector is not rebuilt');
  assert.strictEqual(page.ctx.editBlotField(fakeElement({ 'data-table-field': 'name', value: 'x' })), false);
});
