'use strict';
// Schematic editing without a page: the arithmetic of zoom, placement, drag,
// resize, nudge and typed values as tables, and the editing operations over
// the real QuarnSchematic (build/web/app/js/schematic.js) with the view's
// elements left out: undo (per schematic), links, deletion, nudges.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadCore, plain } = require('./load-core');

const { QuarnSchematic } = require(path.join(__dirname, '../../build/web/app/js/schematic.js'));

function editor() {
  const ctx = loadCore({ QuarnSchematic, document: { getElementById: () => null, querySelector: () => null } },
    ['schematic']);
  const calls = [];
  for (const name of ['renderAll', 'renderNav', 'renderInspector', 'toast', 'scheduleSave', 'openModal']) {
    ctx[name] = (...args) => calls.push([name, ...args]);
  }
  ctx.state.project = { name: 'P', tables: [], graphs: [], blots: [], schematics: [], results: [] };
  ctx.state.view = 'schematic';
  const toasts = () => calls.filter((c) => c[0] === 'toast').map((c) => c[1]);
  const lastToast = () => toasts().pop();
  return { ctx, calls, toasts, lastToast };
}

// A schematic with the given items (plain records) made active.
function withSchematic(ed, name, items) {
  const doc = QuarnSchematic.newDoc(name, 960, 620);
  doc.items = items.map((it) => Object.assign({ scale: 1, rot: 0, flip: false }, it));
  ed.ctx.state.project.schematics.push(doc);
  ed.ctx.state.activeSchematicId = doc.id;
  return doc;
}

const SHARED = () => editor().ctx;

test('zoom: steps, wheel notches, rounding and limits', () => {
  const ctx = SHARED();
  const cases = [
    ['step in', () => ctx.schemZoomStep(1, 1), 1.25],
    ['step out', () => ctx.schemZoomStep(1, -1), 0.75],
    ['step out stops at 0.5', () => ctx.schemZoomStep(0.6, -1), 0.5],
    ['step in stops at 4', () => ctx.schemZoomStep(3.9, 1), 4],
    ['wheel up ×1.1, two decimals', () => ctx.schemWheelZoom(1, -100), 1.1],
    ['wheel down ÷1.1, two decimals', () => ctx.schemWheelZoom(1, 100), 0.91],
    ['wheel up at the top', () => ctx.schemWheelZoom(4, -1), 4],
    ['wheel down at the bottom', () => ctx.schemWheelZoom(0.5, 1), 0.5],
    ['rounded half up', () => ctx.clampSchemZoom(1.005 + 1e-9), 1.01],
    ['not a number is 1', () => ctx.clampSchemZoom(NaN), 1],
  ];
  for (const [name, run, want] of cases) assert.strictEqual(run(), want, name);
});

test('zoom: the shown canvas size fits the stage at 100% and scales from there', () => {
  const ctx = SHARED();
  const cases = [
    // canvas w, h, stage inner width, zoom → shown w, h
    [[960, 620, 646, 1], { width: 600, height: 388 }],
    [[960, 620, 646, 2], { width: 1200, height: 775 }],
    [[400, 300, 1000, 1], { width: 400, height: 300 }],
    [[400, 300, 1000, 0.5], { width: 200, height: 150 }],
    [[960, 620, 100, 1], { width: 100, height: 65 }],
    [[960, 620, 100, 2], { width: 280, height: 181 }],
  ];
  for (const [args, want] of cases) assert.deepStrictEqual(plain(ctx.schemDisplaySize(...args)), want, String(args));
});

test('placement, drag, resize and nudge arithmetic', () => {
  const ctx = SHARED();
  // The part of the canvas a stage shows: its client area against where the
  // canvas lies on screen, in canvas px, cut to the canvas.
  const seen = [
    // stage client area, canvas box on screen, canvas size → canvas px
    [[{ left: 0, top: 0, right: 600, bottom: 400 }, { left: 20, top: 10, width: 480, height: 310 }, 960, 620],
      { left: 0, top: 0, right: 960, bottom: 620 }],
    [[{ left: 100, top: 50, right: 500, bottom: 350 }, { left: -860, top: -570, width: 1920, height: 1240 }, 960, 620],
      { left: 480, top: 310, right: 680, bottom: 460 }],
    [[{ left: 0, top: 0, right: 100, bottom: 100 }, { left: 200, top: 0, width: 480, height: 310 }, 960, 620], null],
    [[{ left: 0, top: 0, right: 100, bottom: 100 }, { left: 0, top: 0, width: 0, height: 0 }, 960, 620], null],
  ];
  for (const [args, want] of seen) assert.deepStrictEqual(plain(ctx.schemVisibleRect(...args)), want, JSON.stringify(args));

  const drags = [[10.3, 10.5], [10.2, 10], [-3.26, -3.5], [7.75, 8]];
  for (const [v, want] of drags) assert.strictEqual(ctx.schemDragCoordinate(v), want, `drag ${v}`);

  const resizes = [
    // start scale, start distance, distance → scale
    [[1, 50, 100], 2],
    [[1.5, 40, 20], 0.75],
    [[1, 10, 1000], 8],
    [[1, 100, 1], 0.2],
    [[1, 0, 3], 3],
    [[0.8, 30, 31], 0.83],
  ];
  for (const [args, want] of resizes) assert.strictEqual(ctx.schemResizeScale(...args), want, `resize ${args}`);

  const nudges = [
    [['ArrowLeft', false], { dx: -1, dy: 0 }],
    [['ArrowRight', true], { dx: 10, dy: 0 }],
    [['ArrowUp', true], { dx: 0, dy: -10 }],
    [['ArrowDown', false], { dx: 0, dy: 1 }],
    [['Enter', false], null],
  ];
  for (const [args, want] of nudges) assert.deepStrictEqual(plain(ctx.schemNudge(...args)), want, `nudge ${args}`);
});

test('a press on the stage scroll bars is told from a press on the stage', () => {
  const ctx = SHARED();
  // A stage at (100, 50), 400 × 300 with 10 px scroll bars inside a 1 px border.
  const stage = { clientLeft: 1, clientTop: 1, clientWidth: 388, clientHeight: 288,
    getBoundingClientRect: () => ({ left: 100, top: 50, width: 400, height: 300 }) };
  const cases = [
    [stage, 300, 200, true, false],
    [stage, 489, 200, true, true],   // the vertical bar
    [stage, 488, 200, true, false],
    [stage, 300, 339, true, true],   // the horizontal bar
    [stage, 489, 200, false, false], // a press on content under that place
  ];
  for (const [el, x, y, onStage, want] of cases) {
    const event = { target: onStage ? el : {}, clientX: x, clientY: y };
    assert.strictEqual(ctx.onStageScrollbar(el, event), want, `${x}, ${y}`);
  }
});

test('typed canvas sizes and chart values', () => {
  const ctx = SHARED();
  const sizes = [['100', 960, 320], ['5000', 960, 3000], ['abc', 960, 960], ['0', 700, 700], ['', 700, 700],
    [' 1280 ', 960, 1280], ['240', 620, 320]];
  for (const [text, previous, want] of sizes) assert.strictEqual(ctx.schemCanvasSize(text, previous), want, text);
  const values = [
    ['1, 2，3；4;5', [1, 2, 3, 4, 5]],
    ['12 abc 7\n8', [12, 7, 8]],
    ['  ', []],
    ['-1.5e1,,0', [-15, 0]],
    ['Infinity, 3', [3]],
  ];
  for (const [text, want] of values) assert.deepStrictEqual(plain(ctx.schemChartValues(text)), want, text);
});

test('a snapshot equal to the newest one of its schematic is not added again', () => {
  const ctx = SHARED();
  const h = [];
  const steps = [
    ['A', 'a1', true],
    ['A', 'a1', false],
    ['B', 'b1', true],
    ['A', 'a1', false],   // A's newest is still a1, though B's came after
    ['A', 'a2', true],
    ['B', 'b1', false],
  ];
  for (const [id, text, added] of steps) assert.strictEqual(ctx.pushSchemSnapshot(h, id, text), added, `${id} ${text}`);
  assert.deepStrictEqual(plain(h).map((e) => e.schematicId + e.text), ['Aa1', 'Bb1', 'Aa2']);
});

test('51 edits and 51 undos bring back only the last 50 states', () => {
  const ed = editor();
  const doc = withSchematic(ed, 'A', [{ id: 'i1', type: 'tcell', x: 100, y: 100 }]);
  ed.ctx.state.schemSel = 'i1';
  for (let i = 0; i < 51; i++) ed.ctx.onSchemKey({ key: 'ArrowRight', shiftKey: false });
  assert.strictEqual(doc.items[0].x, 151);
  const count = (name) => ed.calls.filter((c) => c[0] === name).length;
  assert.deepStrictEqual([count('scheduleSave'), count('renderInspector')], [51, 51], 'each nudge is saved and shown');
  const seen = [];
  for (let i = 0; i < 51; i++) {
    ed.ctx.undoSchem();
    seen.push([ed.lastToast(), ed.ctx.currentRecord('schematic').items[0].x]);
  }
  const restored = seen.slice(0, 50);
  assert.deepStrictEqual(restored.map((s) => s[1]), Array.from({ length: 50 }, (_, i) => 150 - i));
  assert.ok(restored.every((s) => s[0] === '已撤回上一步'));
  assert.deepStrictEqual(seen[50], ['没有可撤回的操作', 101]);
  assert.strictEqual(ed.ctx.state.schemSel, null);
});

test('undo restores only the active schematic, and a new project empties the history', () => {
  const ed = editor();
  const a = withSchematic(ed, 'A', [{ id: 'a1', type: 'tcell', x: 100, y: 100 }]);
  const b = withSchematic(ed, 'B', [{ id: 'b1', type: 'bcell', x: 300, y: 200 }]);
  const bBefore = JSON.stringify(b.items);
  ed.ctx.state.activeSchematicId = a.id;
  ed.ctx.state.schemSel = 'a1';
  ed.ctx.onSchemKey({ key: 'ArrowDown', shiftKey: true });
  ed.ctx.onSchemKey({ key: 'ArrowDown', shiftKey: true });
  assert.strictEqual(a.items[0].y, 120);

  ed.ctx.state.activeSchematicId = b.id;
  ed.ctx.undoSchem();
  assert.strictEqual(ed.lastToast(), '没有可撤回的操作');
  assert.strictEqual(JSON.stringify(b.items), bBefore);
  assert.strictEqual(a.items[0].y, 120);

  ed.ctx.state.activeSchematicId = a.id;
  ed.ctx.undoSchem();
  assert.strictEqual(ed.lastToast(), '已撤回上一步');
  assert.strictEqual(a.items[0].y, 110);

  ed.ctx.installProject({ name: 'Q', tables: [], graphs: [], blots: [], schematics: [a], results: [] });
  ed.ctx.state.view = 'schematic';
  ed.ctx.undoSchem();
  assert.strictEqual(ed.lastToast(), '没有可撤回的操作');
  assert.strictEqual(a.items[0].y, 110);
});

test('undo brings back the canvas size with the items; an unreadable snapshot is passed over', () => {
  const ed = editor();
  const doc = withSchematic(ed, 'A', [{ id: 'i1', type: 'tcell', x: 10, y: 10 }]);
  ed.ctx.snapSchem();
  doc.width = 1500;
  doc.items = [];
  ed.ctx.schemHistory.push({ schematicId: doc.id, text: '{broken' });
  ed.ctx.undoSchem();
  assert.deepStrictEqual([doc.width, doc.height, doc.items.length], [960, 620, 1]);
  assert.strictEqual(ed.ctx.schemHistory.length, 0);
});

test('links: start, refuse the same item, create, unlink; deleting an end takes its arrows, undo returns them', () => {
  const ed = editor();
  const doc = withSchematic(ed, 'A', [
    { id: 'p', type: 'tcell', x: 200, y: 300 },
    { id: 'q', type: 'bcell', x: 600, y: 300 },
  ]);
  const ctx = ed.ctx;
  ctx.startSchemLink('inhib');
  assert.strictEqual(ed.lastToast(), '请先选中起点元件');
  assert.strictEqual(ctx.state.schemConnect, null);

  ctx.state.schemSel = 'p';
  ctx.startSchemLink('inhib');
  assert.deepStrictEqual(plain(ctx.state.schemConnect), { a: 'p', kind: 'inhib' });
  assert.strictEqual(ed.lastToast(), '再点击另一个元件完成连线，Esc 取消');
  ctx.createSchemLink('p');
  assert.strictEqual(ed.lastToast(), '请选择另一个元件作为终点');
  assert.ok(ctx.state.schemConnect, 'stays in link mode');
  assert.strictEqual(doc.items.length, 2);

  ctx.createSchemLink('q');
  assert.strictEqual(ed.lastToast(), '已创建连线，移动两端元件会自动跟随');
  assert.strictEqual(ctx.state.schemConnect, null);
  const arrow = doc.items[2];
  assert.deepStrictEqual([arrow.type, plain(arrow.link), ctx.state.schemSel], ['inhib', { a: 'p', b: 'q' }, arrow.id]);
  assert.strictEqual(arrow.x, 400);
  assert.strictEqual(arrow.rot, 0);

  // A linked arrow does not nudge: its place follows its ends.
  ctx.onSchemKey({ key: 'ArrowUp', shiftKey: true });
  assert.strictEqual(arrow.y, 300);

  ctx.unlinkSchemItem();
  assert.strictEqual(ed.lastToast(), '已解除连接，可自由拖动箭头');
  assert.deepStrictEqual(['link' in arrow, 'len' in arrow, arrow.x, arrow.rot], [false, false, 400, 0]);
  ctx.unlinkSchemItem();
  assert.strictEqual(ed.lastToast(), '该元件不是连线');
  ctx.undoSchem();   // the link again
  assert.deepStrictEqual(plain(doc.items[2].link), { a: 'p', b: 'q' });

  ctx.state.schemSel = 'q';
  ctx.deleteSchemItem();
  assert.strictEqual(ed.lastToast(), '已删除元件');
  assert.deepStrictEqual(plain(doc.items).map((it) => it.id), ['p']);
  ctx.undoSchem();
  assert.deepStrictEqual(plain(doc.items).map((it) => it.id), ['p', 'q', arrow.id]);
  ctx.deleteSchemItem();
  assert.strictEqual(ed.lastToast(), '请先选中要删除的元件');
});

test('a duplicate never takes an id the schematic already has', () => {
  const ed = editor();
  const ctx = ed.ctx;
  ctx.addCompToSchematic('bcell', 100, 100);
  const doc = ctx.state.project.schematics[0];
  // Two duplicates in one millisecond drawing the same number first.
  const draws = [0.5, 0.5, 0.7];
  ctx.Date = { now: () => 1234 };
  ctx.Math = Object.assign(Object.create(Math), { random: () => draws.shift() });
  ctx.duplicateSchemItem();
  ctx.state.schemSel = doc.items[0].id;
  ctx.duplicateSchemItem();
  assert.deepStrictEqual(plain(doc.items).slice(1).map((it) => it.id), ['siya500', 'siya700']);
});

test('adding, duplicating, layering, layout and clearing keep to their rules', () => {
  const ed = editor();
  const ctx = ed.ctx;
  // Without a schematic the first addition makes one.
  ctx.addCompToSchematic('tcell');
  const doc = ctx.state.project.schematics[0];
  assert.strictEqual(doc.name, '示意图 1');
  assert.deepStrictEqual([doc.items[0].x, doc.items[0].y, ctx.state.schemSel], [480, 310, doc.items[0].id]);
  assert.strictEqual(ed.lastToast(), '已添加「T 细胞」，可拖动调整位置');
  ctx.addCompToSchematic('no-such-part', 5, 5);
  assert.strictEqual(doc.items.length, 1);
  ctx.addCompToSchematic('bcell', 100.4, 200.5);
  assert.deepStrictEqual([doc.items[1].x, doc.items[1].y], [100, 201]);

  ctx.duplicateSchemItem();
  const copy = doc.items[2];
  assert.match(copy.id, /^si[0-9a-z]+\d{1,3}$/);
  assert.deepStrictEqual([copy.type, copy.x, copy.y, ctx.state.schemSel], ['bcell', 118, 219, copy.id]);
  ctx.layerSchemItem(false);
  assert.strictEqual(doc.items[0], copy);
  ctx.layerSchemItem(true);
  assert.strictEqual(doc.items[2], copy);

  const steps = ctx.schemHistory.length;
  ctx.autoLayoutSchem();
  assert.strictEqual(ed.lastToast(), '先用「连线」把元件连起来，再自动布局');
  assert.strictEqual(ctx.schemHistory.length, steps, 'a layout that made nothing leaves no undo step');
  ctx.state.schemSel = doc.items[0].id;
  ctx.startSchemLink();
  ctx.createSchemLink(doc.items[1].id);
  ctx.autoLayoutSchem();
  assert.strictEqual(ed.lastToast(), '已按连线层级整理布局');
  assert.strictEqual(ctx.state.schemSel, null);
  assert.ok(doc.items[0].x < doc.items[1].x, 'the start lies left of the end');

  let confirm = null;
  ctx.openModal = (html, ok, action) => { confirm = [html, ok, action]; };
  ctx.clearSchematic();
  assert.strictEqual(confirm[1], '清空');
  assert.match(confirm[0], /将移除「示意图 1」上的 <b>4<\/b> 个元件/);
  confirm[2]();
  assert.deepStrictEqual([doc.items.length, ed.lastToast()], [0, '已清空画布']);
  ctx.clearSchematic();
  assert.strictEqual(ed.lastToast(), '画布已经是空的');
  ctx.undoSchem();
  assert.strictEqual(doc.items.length, 4);
});

// An inspector field as the edit handler reads it.
function field(marks, value, extra = {}) {
  return Object.assign({
    value,
    type: 'text',
    checked: false,
    getAttribute: (name) => (name in marks ? marks[name] : null),
    hasAttribute: (name) => name in marks,
  }, extra);
}

test('inspector edits: canvas fields clamp, item fields take their kinds, one undo step per focus', () => {
  const ed = editor();
  const ctx = ed.ctx;
  const doc = withSchematic(ed, 'A', [
    { id: 'c', type: 'minibar', x: 100, y: 100 },
    { id: 't', type: 'text', x: 300, y: 100, text: 'old' },
  ]);
  const canvas = (name, value) => ctx.editSchemField(field({ 'data-schem-field': name }, value));
  const item = (name, value, extra) => ctx.editSchemField(field({ 'data-schem-item': name }, value, extra));

  ctx.inspectorSchematic();   // a fresh inspector: its first edit records the step
  const widths = [['100', 320], ['5000', 3000], ['abc', 3000], ['1280', 1280], ['0', 1280]];
  for (const [typed, want] of widths) {
    canvas('width', typed);
    assert.strictEqual(doc.width, want, `width ${typed}`);
  }
  canvas('height', '240');
  assert.strictEqual(doc.height, 320);
  canvas('name', '  Pathway <b>');
  assert.strictEqual(doc.name, '  Pathway <b>');
  assert.strictEqual(ctx.schemHistory.length, 1, 'one undo step for the whole focus');

  ctx.state.schemSel = 'c';
  const edits = [
    ['data', '3，1; 4 x 1,5', undefined, 'data', [3, 1, 4, 1, 5]],
    ['data', '', undefined, 'data', []],
    ['scale', '1.35', { type: 'range' }, 'scale', 1.35],
    ['rot', '-45', { type: 'range' }, 'rot', -45],
    ['flip', 'on', { type: 'checkbox', checked: true }, 'flip', true],
    ['fill', '#112233', { type: 'color' }, 'fill', '#112233'],
    ['label', 'Tumour area', undefined, 'label', 'Tumour area'],
    ['labelSize', '14', { type: 'number' }, 'labelSize', 14],
    ['x', '', { type: 'number' }, 'x', 100],
    ['x', '250', { type: 'number' }, 'x', 250],
  ];
  for (const [name, value, extra, key, want] of edits) {
    item(name, value, extra);
    assert.deepStrictEqual(plain(doc.items[0][key]), want, `${name} ← ${value}`);
  }
  ctx.state.schemSel = 't';
  for (const [name, value, extra, want] of [['text', 'two\nlines', undefined, 'two\nlines'],
    ['fontSize', '24', { type: 'number' }, 24], ['bold', 'on', { type: 'checkbox', checked: true }, true]]) {
    item(name, value, extra);
    assert.deepStrictEqual(doc.items[1][name], want, name);
  }
  assert.strictEqual(ctx.schemHistory.length, 1);

  // Focus comes into the inspector again: the next edit is a new step, and
  // undo goes back to just before it.
  ctx.onSchemInspectorFocus({ currentTarget: { contains: () => false }, relatedTarget: null });
  item('text', 'newest');
  assert.strictEqual(ctx.schemHistory.length, 2);
  ctx.undoSchem();
  const t = ctx.currentRecord('schematic').items[1];
  assert.deepStrictEqual([t.text, t.fontSize, t.bold], ['two\nlines', 24, true]);
  ctx.undoSchem();
  assert.deepStrictEqual([doc.width, doc.height, plain(doc.items).map((it) => it.x)], [960, 620, [100, 300]]);
  assert.strictEqual(doc.name, '  Pathway <b>', 'the name is not part of a snapshot');

  // Fields of other inspectors are not the schematic's.
  assert.strictEqual(ctx.editSchemField(field({ 'data-blot-field': 'name' }, 'x')), false);
});

test('commands without what they need say so and change nothing', () => {
  const cases = [
    // setup, command, toast
    ['none', (c) => c.clearSchematic(), '请先新建或选中一张画布'],
    ['none', (c) => c.autoLayoutSchem(), '画布还没有元件'],
    ['none', (c) => c.undoSchem(), '没有可撤回的操作'],
    ['empty', (c) => c.autoLayoutSchem(), '画布还没有元件'],
    ['empty', (c) => c.clearSchematic(), '画布已经是空的'],
    ['unselected', (c) => c.duplicateSchemItem(), '请先选中要复制的元件'],
    ['unselected', (c) => c.layerSchemItem(true), '请先选中元件'],
    ['unselected', (c) => c.deleteSchemItem(), '请先选中要删除的元件'],
    ['unselected', (c) => c.onSchemKey({ key: 'Backspace' }), '请先选中要删除的元件'],
    ['unselected', (c) => c.startSchemLink('arrow'), '请先选中起点元件'],
    ['unselected', (c) => c.unlinkSchemItem(), '该元件不是连线'],
    ['selected', (c) => c.unlinkSchemItem(), '该元件不是连线'],
  ];
  for (const [setup, run, message] of cases) {
    const ed = editor();
    if (setup !== 'none') withSchematic(ed, 'A', setup === 'empty' ? [] : [{ id: 'i1', type: 'tcell', x: 5, y: 5 }]);
    if (setup === 'selected') ed.ctx.state.schemSel = 'i1';
    const before = JSON.stringify(ed.ctx.state.project);
    run(ed.ctx);
    assert.strictEqual(ed.lastToast(), message, `${setup}: ${message}`);
    assert.strictEqual(JSON.stringify(ed.ctx.state.project), before, `${setup}: ${message} changed the project`);
    assert.deepStrictEqual(plain(ed.ctx.schemHistory), [], `${setup}: ${message} left an undo step`);
  }
});

test('a new blank schematic and one from a template are shown with the navigation in step', () => {
  const ed = editor();
  const ctx = ed.ctx;
  ctx.state.view = 'data';
  ctx.addSchematic();
  ctx.addSchematic();
  const list = ctx.state.project.schematics;
  assert.deepStrictEqual(plain(list).map((s) => [s.name, s.width, s.height, s.items.length]),
    [['示意图 1', 960, 620, 0], ['示意图 2', 960, 620, 0]]);
  assert.deepStrictEqual([ctx.state.activeSchematicId, ctx.state.view], [list[1].id, 'schematic']);
  assert.strictEqual(ed.lastToast(), '已新建示意图，从左侧元件库添加元件');
  ctx.state.schemSel = 'x';
  ctx.applySchematicTemplate('pathway');
  assert.deepStrictEqual([list.length, list[2].name, ctx.state.activeSchematicId, ctx.state.schemSel],
    [3, '受体信号通路', list[2].id, null]);
  assert.ok(list[2].items.length > 5);
  assert.strictEqual(ed.lastToast(), '已新建模板：受体信号通路');
  ctx.applySchematicTemplate('no-such-template');
  assert.strictEqual(list.length, 3);
  assert.ok(ed.calls.filter((c) => c[0] === 'renderAll').length >= 3, 'every new schematic renders everything');
  assert.deepStrictEqual(plain(ctx.schemHistory), [], 'new schematics take no undo step');
});

// Five components added in a row without a place, into a view scrolled to a
// part of the canvas that already holds an item: each lands beside the one
// before (to its right, or on a row further down), inside the part shown,
// clear of every other item, and the steps undo one by one.
test('components added without a place cascade inside the part of the canvas shown', () => {
  const ed = editor();
  const ctx = ed.ctx;
  const doc = withSchematic(ed, 'S', [{ id: 'mass', type: 'tumormass', x: 560, y: 380 }]);
  const views = [
    { left: 400, top: 250, right: 880, bottom: 600 },
    { left: 0, top: 0, right: 960, bottom: 620 },
  ];
  for (const view of views) {
    doc.items = doc.items.slice(0, 1);
    ctx.schemLastAdded = null;
    ctx.schemVisibleArea = () => view;
    const kinds = ['tcell', 'mouse', 'microscope', 'tcell', 'petri'];
    const added = [];
    for (const key of kinds) {
      ctx.addCompToSchematic(key);
      added.push(doc.items[doc.items.length - 1]);
    }
    const boxOf = (it) => {
      const b = QuarnSchematic.boxOf(it);
      return { left: it.x - b.w / 2, right: it.x + b.w / 2, top: it.y - b.h / 2, bottom: it.y + b.h / 2 };
    };
    const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    added.forEach((it, i) => {
      const r = boxOf(it);
      assert.ok(r.left >= view.left && r.right <= view.right && r.top >= view.top && r.bottom <= view.bottom,
        `${it.type} at ${it.x}, ${it.y} inside ${JSON.stringify(view)}`);
      for (const other of doc.items) {
        if (other !== it) assert.ok(apart(r, boxOf(other)), `${it.type} at ${it.x}, ${it.y} clear of ${other.type}`);
      }
      if (i > 0) {
        const before = boxOf(added[i - 1]);
        assert.ok(r.left >= before.right || r.top >= before.bottom, `${it.type} after ${added[i - 1].type}`);
      }
      assert.ok(Number.isInteger(it.x) && Number.isInteger(it.y));
    });
    assert.strictEqual(new Set(added.map((it) => it.x + ',' + it.y)).size, 5);
    assert.strictEqual(ctx.state.schemSel, added[4].id);
  }
  // Each addition is its own undo step.
  ctx.undoSchem();
  assert.strictEqual(doc.items.length, 5);
  // A dropped component counts as the last added: the next goes beside it.
  ctx.addCompToSchematic('rbc', 100, 100);
  ctx.addCompToSchematic('rbc');
  const last = doc.items[doc.items.length - 1];
  assert.ok(last.x > 100 && last.x < 200 && last.y === 100, `beside the dropped one: ${last.x}, ${last.y}`);
});

// The canvas repaint keeps the shown elements of unchanged items: the
// engine's SVG cut into the part before the items, one group per item and
// the part after must give the SVG back exactly, nested groups and texts
// included; a repeated id or an unknown shape is no cut at all.
test('the drawing cut into its items gives the SVG back', () => {
  const ctx = SHARED();
  const demo = ctx.demoSchematic();
  const every = QuarnSchematic.newDoc('every', 1600, 1000);
  QuarnSchematic.library().forEach((category, c) => category.items.forEach((entry, i) => {
    QuarnSchematic.addItem(every, entry.key, 40 + i * 90, 40 + c * 120, { label: i % 2 ? '<b> & "x"' : '' });
  }));
  QuarnSchematic.addLink(every, 'arrow', every.items[0].id, every.items[1].id);
  const drawings = [
    ['the demonstration', QuarnSchematic.render(demo).svg, demo.items.length],
    ['the demonstration, one selected', QuarnSchematic.render(demo, { selectId: demo.items[3].id }).svg, demo.items.length],
    ['every component with labels and a link', QuarnSchematic.render(every, { selectId: every.items[1].id }).svg, every.items.length],
    ['an empty canvas', QuarnSchematic.render(QuarnSchematic.newDoc('empty', 400, 300)).svg, 0],
  ];
  for (const [name, svg, count] of drawings) {
    const parts = ctx.schemSvgParts(svg);
    assert.ok(parts, name);
    assert.strictEqual(parts.ids.length, count, name);
    assert.strictEqual(parts.head + parts.ids.map((id) => parts.groups[id]).join('') + '</g>' + parts.tail + '</svg>', svg, name);
  }
  const [, svg] = drawings[2];
  const first = ctx.schemSvgParts(svg);
  const twice = svg.replace(first.groups[first.ids[1]], first.groups[first.ids[0]]);
  assert.strictEqual(ctx.schemSvgParts(twice), null, 'an id drawn twice');
  assert.strictEqual(ctx.schemSvgParts(svg.replace('<g class="sch-layer">', '<g>')), null, 'no items layer');
  assert.strictEqual(ctx.schemSvgParts(svg.slice(0, -10)), null, 'cut short');
});
