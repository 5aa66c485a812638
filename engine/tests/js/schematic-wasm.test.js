// QuarnSchematic through the assembled page script (build/web/app/js/schematic.js):
// the native golden files byte for byte, every drawing well-formed and drawn
// by rsvg-convert without a warning, then what exists only on the JavaScript
// side: the page's records changed in place, field by field.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '../../..');
const { QuarnSchematic: S } = require(path.join(root, 'build/web/app/js/schematic.js'));
const goldenDir = path.join(root, 'engine/tests/golden/schematic');

const withoutIds = (svg) => svg.replace(/data-item="sc[0-9a-z]+"/g, 'data-item="#"');
const template = (key) => S.templates().find((t) => t.key === key);

test('the engine is ready as soon as the script has run', async () => {
  assert.equal(await S.ready, S);
  assert.equal(typeof S.render, 'function');
});

test('templates and previews match the native golden files', () => {
  for (const t of S.templates()) {
    const golden = fs.readFileSync(path.join(goldenDir, `template-${t.key}.svg`), 'utf8');
    assert.equal(withoutIds(S.render(t.make()).svg), golden, t.key);
  }
  for (const key of ['tcell', 'neutrophil', 'lymphnode', 'mouse', 'microscope', 'dna', 'membrane', 'miniscatter']) {
    assert.equal(S.preview(key), fs.readFileSync(path.join(goldenDir, `preview-${key}.svg`), 'utf8'), key);
  }
});

// Checks one SVG text with xmllint and rsvg-convert; answers what they said.
function drawingProblems(svg, name, dir) {
  const file = path.join(dir, name + '.svg');
  fs.writeFileSync(file, svg.replace('width="100%"', 'width="200"'));
  const problems = [];
  const lint = spawnSync('xmllint', ['--noout', file], { encoding: 'utf8' });
  if (lint.status !== 0 || lint.stderr) problems.push(`${name}: xmllint ${lint.stderr}`);
  const raster = spawnSync('rsvg-convert', ['-o', path.join(dir, name + '.png'), file], { encoding: 'utf8' });
  if (raster.status !== 0 || raster.stderr) problems.push(`${name}: rsvg-convert ${raster.stderr}`);
  return problems;
}

test('every preview and every template is well-formed and draws without a warning', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-schematic-'));
  try {
    const problems = [];
    let previews = 0;
    for (const category of S.library()) {
      for (const item of category.items) {
        problems.push(...drawingProblems(item.preview, `preview-${item.key}`, dir));
        previews++;
      }
    }
    for (const t of S.templates()) problems.push(...drawingProblems(S.render(t.make()).svg, `template-${t.key}`, dir));
    assert.equal(previews, 77);
    assert.deepEqual(problems, []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the catalogue as the palette reads it', () => {
  const lib = S.library();
  assert.deepEqual(lib.map((c) => [c.key, c.items.length]), [
    ['cell', 10], ['pathway', 6], ['tissue', 10], ['animal', 9], ['plant', 7],
    ['instrument', 8], ['lab', 6], ['mol', 7], ['annot', 11], ['chart', 3],
  ]);
  assert.deepEqual(Object.keys(lib[0]), ['key', 'name', 'items']);
  assert.deepEqual(Object.keys(lib[0].items[0]), ['key', 'name', 'w', 'h', 'preview']);
  assert.deepEqual(lib[0].items[0], { key: 'tcell', name: 'T 细胞', w: 52, h: 54, preview: S.preview('tcell') });
  lib[0].items.length = 0;   // a caller's changes do not reach the next caller
  assert.equal(S.library()[0].items.length, 10);
  assert.equal(S.compName('inhib'), '抑制箭头（T 形）');
  assert.equal(S.compName('nope'), 'nope');
  assert.equal(S.has('dna'), true);
  assert.equal(S.has('toString'), false);
  assert.equal(S.has(undefined), false);
  assert.match(S.preview('rbc', 64), /height="64"/);
  assert.match(S.preview('rbc'), /height="40"/);
  assert.equal(S.preview('nope'), '');
});

test('identifiers carry the time in base 36 and a sequence', () => {
  const before = Date.now();
  const a = S.uid(), b = S.uid();
  const after = Date.now();
  assert.match(a, /^sc[0-9a-z]+$/);
  assert.notEqual(a, b);
  const time = (id) => parseInt(id.slice(2, 2 + before.toString(36).length), 36);
  assert.ok(time(a) >= before && time(a) <= after, a);
  assert.ok(b.startsWith('sc'));
});

test('newDoc and normalize: defaults, repairs in place, other fields kept', () => {
  const fresh = S.newDoc();
  assert.deepEqual(Object.keys(fresh), ['id', 'name', 'width', 'height', 'items']);
  assert.equal(fresh.name, '示意图');
  assert.equal(fresh.width, 960);
  assert.equal(fresh.height, 620);
  assert.deepEqual(fresh.items, []);
  assert.deepEqual(S.newDoc('流程', 1200, 500).width, 1200);

  assert.deepEqual(S.normalize(undefined).items, []);
  const empty = {};
  assert.equal(S.normalize(empty), empty);
  assert.deepEqual(empty, { items: [], width: 960, height: 620 });

  const odd = {
    width: '800', height: 400, note: 'mine',
    items: [
      { type: 'tcell', x: 10, y: 20, custom: { keep: true } },
      null,
      { id: 'dup', type: 'rbc', x: 'left', scale: 2 },
      { id: 'dup', type: 'unicorn', x: 1, y: 2, scale: 1 },
    ],
  };
  S.normalize(odd);
  assert.equal(odd.note, 'mine');
  assert.equal(odd.width, 960, 'a width that is not a number falls back');
  assert.equal(odd.height, 400);
  const [first, second, third, fourth] = odd.items;
  assert.match(first.id, /^sc/);
  assert.deepEqual(first.custom, { keep: true });
  assert.equal(first.scale, 1);
  assert.equal(first.rot, undefined, 'fields the repair does not own stay absent');
  assert.deepEqual(Object.keys(second).sort(), ['id', 'scale', 'x', 'y']);
  assert.equal(third.id, 'dup');
  assert.equal(third.x, 480);
  assert.equal(third.y, 200);
  assert.equal(third.scale, 2);
  assert.notEqual(fourth.id, 'dup');
  assert.equal(fourth.type, 'unicorn');
});

test('addItem: defaults, extra fields over them, nothing for unknown types', () => {
  const doc = S.newDoc();
  const item = S.addItem(doc, 'mouse', 100, 50, { label: '小鼠', scale: 0.5, mine: [1, 2] });
  assert.deepEqual(Object.keys(item), ['id', 'type', 'x', 'y', 'scale', 'rot', 'flip', 'label', 'mine']);
  assert.equal(item.scale, 0.5);
  assert.equal(doc.items[0], item);
  assert.equal(S.addItem(doc, 'unicorn', 1, 1), undefined);
  assert.equal(doc.items.length, 1);
});

test('links follow their ends through render, and autoLayout lays them out', () => {
  const doc = S.newDoc();
  const a = S.addItem(doc, 'petri', 100, 200);
  const b = S.addItem(doc, 'petri', 400, 200);
  const arrow = S.addLink(doc, 'arrow', a.id, b.id);
  assert.deepEqual(arrow.link, { a: a.id, b: b.id });
  assert.deepEqual([arrow.x, arrow.y, arrow.rot, arrow.len, arrow.scale, arrow.flip], [250, 200, 0, 200, 1, false]);
  assert.equal(S.addLink(doc, 'arrow', a.id, a.id), undefined);
  assert.equal(S.addLink(doc, 'arrowcurve', a.id, b.id), undefined);
  assert.equal(doc.items.length, 3);

  b.x = 100;
  b.y = 500;
  arrow.scale = 2;
  arrow.flip = true;
  S.render(doc);
  assert.deepEqual([arrow.x, arrow.y, arrow.rot, arrow.len, arrow.scale, arrow.flip], [100, 350, 90, 228, 1, false]);

  assert.deepEqual(S.boxOf(arrow), { w: 228, h: 26 });
  assert.deepEqual(S.boxOf({ type: 'text', text: '', fontSize: 10 }), { w: 42, h: 13 });
  assert.deepEqual(S.boxOf(null), { w: 60, h: 60 });

  const c = S.addItem(doc, 'petri', 0, 0);
  S.addLink(doc, 'inhib', b.id, c.id);
  assert.equal(S.autoLayout(doc), true);
  assert.ok(a.x < b.x && b.x < c.x, 'three columns left to right');
  assert.equal(a.y, b.y);
  assert.equal(S.autoLayout(S.newDoc()), false);
});

test('render answers the figure and frames the selection', () => {
  const doc = template('flow').make();
  const plain = S.render(doc);
  assert.deepEqual(Object.keys(plain), ['svg', 'width', 'height']);
  assert.deepEqual([plain.width, plain.height], [1000, 420]);
  const selected = S.render(doc, { selectId: doc.items[1].id });
  assert.equal((selected.svg.match(/sch-resize-hit/g) || []).length, 4);
  assert.equal(plain.svg.includes('sch-resize-hit'), false);
});

test('hostile fields never break the text or the engine', () => {
  const doc = S.newDoc();
  S.addItem(doc, 'tcell', 10, 10, { fill: 'red" onload="x', label: '<b>"\u0001\u0002', labelColor: 5 });
  S.addItem(doc, 'minibar', 10, 10, { data: { length: 1e9 } });
  S.addItem(doc, 'minibar', 10, 10, { data: ['3', null, 'x', 6, Infinity] });
  S.addItem(doc, 'text', 10, 10, { text: 12, fontSize: 'big' });
  doc.items.push({ id: { no: 1 }, type: ['tcell'], link: 'a-b', x: {}, data: 7 });
  const { svg } = S.render(doc);
  assert.equal(svg.includes('onload'), false);
  assert.match(svg, /&lt;b&gt;&quot;\uFFFD\uFFFD/);
  assert.match(svg, />12<\/text>/);
  // The second chart reads "3" and 6: bars at half and full height.
  assert.match(svg, /height="31" rx="2"[^>]*\/><rect[^>]*height="62" rx="2"/);
  // And the engine still answers.
  assert.equal(withoutIds(S.render(template('lymph').make()).svg),
    fs.readFileSync(path.join(goldenDir, 'template-lymph.svg'), 'utf8'));
});

test('the templates as the picker and the demonstration use them', () => {
  const list = S.templates();
  assert.deepEqual(list.map((t) => t.key), ['pathway', 'lymph', 'tme', 'flow']);
  assert.deepEqual(Object.keys(list[0]), ['key', 'name', 'desc', 'make']);
  const sizes = { pathway: 15, lymph: 31, tme: 15, flow: 8 };
  for (const t of list) {
    const doc = t.make();
    assert.equal(doc.name, t.name);
    S.normalize(doc);
    assert.equal(doc.items.length, sizes[t.key], t.key);
    assert.deepEqual(JSON.parse(JSON.stringify(doc)), doc, 'plain data that survives JSON');
  }
  const pathway = template('pathway').make();
  assert.deepEqual(pathway.items.slice(10).map((i) => i.type), ['arrow', 'arrow', 'arrowact', 'arrow', 'inhib']);
  assert.ok(pathway.items.slice(10).every((i) => i.link && typeof i.len === 'number'));
  const first = template('lymph').make(), second = template('lymph').make();
  assert.notEqual(first.id, second.id);
  assert.deepEqual(first.items[0], { id: first.items[0].id, type: 'text', x: 265, y: 40, scale: 1, rot: 0, flip: false,
    text: 'Non-metastatic', fontSize: 20, bold: true });
});
