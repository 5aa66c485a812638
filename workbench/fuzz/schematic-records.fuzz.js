'use strict';
// Fuzzes the schematic engine and view with schematic documents as an opened
// project may carry them: fields of the wrong kind, unknown types, repeated
// and missing ids, links to missing items and in cycles, odd mini-chart
// values, texts with markup and control characters, huge and negative
// numbers. Every operation must answer (or throw an Error), leave the record
// repaired so that its saved form draws the same, never let user text or a
// colour out unescaped, and leave the engine answering the next call.
//
//   node workbench/fuzz/schematic-records.fuzz.js --runs N [--seed S]
const path = require('node:path');
const { parseArgs, runFuzz } = require('./fuzz-lib');
const { loadCore } = require('../tests/load-core');

const wasm = path.join(__dirname, '..', '..', 'build', 'wasm', 'js');
const MARKUP = '<i x="1">';

// A page element with what the view touches; it holds no parsed children.
function element() {
  return { textContent: '', innerHTML: '', querySelector: () => null, classList: { toggle() {} } };
}

function setup() {
  const { QuarnSchematic } = require(path.join(wasm, 'schematic.js'));
  const elements = { schemTitle: element(), schemChip: element(), schemStage: element() };
  const ctx = loadCore({
    window: {}, QuarnSchematic,
    document: { getElementById: (id) => elements[id] || null },
    setTimeout: () => 0, clearTimeout: () => {},
  }, ['schematic']);
  for (const name of ['renderNav', 'renderInspector', 'scheduleSave', 'toast', 'renderAll']) ctx[name] = () => {};
  const keys = QuarnSchematic.library().flatMap((c) => c.items.map((i) => i.key));

  const texts = ['', 'a', MARKUP, '细胞', '&amp;', '"', '\u0001', '\u0002x', '\n\n', '😀'.repeat(30), 'toString'];
  const colours = ['#fff', '#12345678', 'red', 'none', 'rgb(1,2,3)', 'red" onload="x', 'url(#a)', '', 5, null];
  const numbers = [0, -0, 1, -1, 0.5, 2, 96, 960, 3000, 1e6, -1e308, 1e308, 5e-324, NaN, Infinity, '12', 'x', null, true];
  const pick = (random, list) => list[random.below(list.length)];
  const ids = ['a', 'b', 'c', 'd', '', 'gone', 7, null];
  const FIELDS = {
    id: (r) => pick(r, ids),
    type: (r) => (r.chance(0.85) ? pick(r, keys) : pick(r, ['', 'unicorn', MARKUP, 3, null])),
    x: (r) => pick(r, numbers), y: (r) => pick(r, numbers), scale: (r) => pick(r, numbers),
    rot: (r) => pick(r, numbers), flip: (r) => r.chance(0.5), len: (r) => pick(r, numbers),
    fill: (r) => pick(r, colours), stroke: (r) => pick(r, colours), labelColor: (r) => pick(r, colours),
    strokeWidth: (r) => pick(r, numbers), labelSize: (r) => pick(r, numbers), fontSize: (r) => pick(r, numbers),
    label: (r) => pick(r, texts), text: (r) => pick(r, texts), bold: (r) => r.chance(0.5),
    data: (r) => (r.chance(0.8) ? Array.from({ length: r.below(8) }, () => pick(r, numbers)) : pick(r, [{ length: 1e9 }, 'abc', 5])),
    link: (r) => (r.chance(0.8) ? { a: pick(r, ids), b: pick(r, ids) } : pick(r, ['a-b', null, []])),
  };

  function makeCase(random) {
    const items = [];
    const count = random.below(14);
    for (let i = 0; i < count; i++) {
      if (random.chance(0.03)) {
        items.push(pick(random, [null, 5, 'x', []]));
        continue;
      }
      const item = {};
      for (const [name, make] of Object.entries(FIELDS)) {
        if (random.chance(name === 'type' || name === 'id' ? 0.9 : 0.3)) item[name] = make(random);
      }
      items.push(item);
    }
    const doc = { id: 's1', name: pick(random, texts), items };
    if (random.chance(0.7)) doc.width = pick(random, numbers);
    if (random.chance(0.7)) doc.height = pick(random, numbers);
    if (random.chance(0.03)) doc.items = pick(random, [null, 'items', {}]);
    return { doc, ops: Array.from({ length: 1 + random.below(3) }, () => random.below(5)), link: [pick(random, ids), pick(random, ids)] };
  }

  function expectSvg(svg) {
    if (typeof svg !== 'string' || !svg.startsWith('<svg ') || !svg.endsWith('</svg>')) throw new Error('no SVG text');
    if (svg.includes(MARKUP) || svg.includes('onload')) throw new Error('unescaped user text in the drawing');
    if ((svg.match(/"/g) || []).length % 2) throw new Error('an attribute value is not closed');
    if (/NaN|Infinity|undefined/.test(svg)) throw new Error('a number the SVG cannot read');
  }

  function check({ doc, ops, link }) {
    const S = QuarnSchematic;
    for (const op of ops) {
      try {
        if (op === 0) S.autoLayout(doc);
        else if (op === 1) S.syncLinks(doc);
        else if (op === 2) S.addLink(doc, 'arrow', link[0], link[1]);
        else if (op === 3) S.boxOf(Array.isArray(doc.items) ? doc.items[0] : null);
        else S.normalize(doc);
      } catch (error) {
        if (!(error instanceof Error)) throw new Error('a failure that is not an Error: ' + error);
      }
    }
    const selectId = Array.isArray(doc.items) && doc.items[0] ? doc.items[0].id : null;
    const first = S.render(doc, { selectId });
    expectSvg(first.svg);
    // The record as saved (JSON) draws as the record in memory: the repairs
    // landed on the page's record. (A second render may still move arrows
    // linked to arrows, which follow their ends one render late.)
    const saved = S.render(JSON.parse(JSON.stringify(doc)), { selectId }).svg;
    if (saved !== S.render(doc, { selectId }).svg) throw new Error('the saved record draws differently');
    if (!Number.isFinite(first.width) || !Number.isFinite(first.height)) throw new Error('a figure without a size');

    const project = ctx.demoProject();
    project.schematics = [doc];
    ctx.state.project = project;
    ctx.state.activeSchematicId = doc.id;
    ctx.state.view = 'schematic';
    ctx.renderSchematicView();
    const stage = elements.schemStage.innerHTML;
    if (!ctx.state.chart || !stage.includes(ctx.state.chart.svg)) throw new Error('the current figure is not the drawing on screen');
    if (elements.schemTitle.textContent !== String(doc.name)) throw new Error('the title is not the name');
    // The engine still answers a plain document.
    expectSvg(S.render(S.templates()[3].make()).svg);
  }

  return { makeCase, check };
}

runFuzz('schematic-records', parseArgs(process.argv.slice(2)), setup);
