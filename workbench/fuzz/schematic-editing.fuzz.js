'use strict';
// Fuzzes schematic editing: sessions of random editing operations over two
// schematics with odd records (unknown types, missing and repeated ids,
// links to missing items), with typed inspector texts, dropped palette keys
// and key presses. No operation may throw; the undo history stays within
// its 50 steps and holds only steps of the project's schematics; an undo
// never touches a schematic other than the active one; typed canvas sizes
// stay within their limits; the schematics stay plain JSON records.
//
//   node workbench/fuzz/schematic-editing.fuzz.js --runs N [--seed S]
const path = require('node:path');
const { parseArgs, runFuzz } = require('./fuzz-lib');
const { loadCore } = require('../tests/load-core');

const wasm = path.join(__dirname, '..', '..', 'build', 'wasm', 'js');

function setup() {
  const { QuarnSchematic } = require(path.join(wasm, 'schematic.js'));
  const ctx = loadCore({
    window: {}, QuarnSchematic,
    document: { getElementById: () => null, querySelector: () => null },
    setTimeout: () => 0, clearTimeout: () => {},
  }, ['schematic']);
  for (const name of ['renderNav', 'renderInspector', 'scheduleSave', 'toast', 'renderAll']) ctx[name] = () => {};
  let confirm = null;
  ctx.openModal = (html, ok, action) => { confirm = action; };
  const keys = QuarnSchematic.library().flatMap((c) => c.items.map((i) => i.key));
  const pick = (random, list) => list[random.below(list.length)];
  const texts = ['', '0', '100', '5000', '-3', '1e400', 'NaN', 'Infinity', ' 12 ', '3，4；5', 'x y z', '1,,2', '\u0000',
    '<b>', '😀', '0x1f', '1e-300', '9'.repeat(40)];
  const numbers = [0, 1, -1, 0.5, 96, 960, 1e6, -1e308, NaN, Infinity, '12', 'x', null];
  const ids = ['a', 'b', 'c', '', 'gone', 7, null];

  function makeItem(random) {
    const item = { type: random.chance(0.85) ? pick(random, keys) : pick(random, ['', 'unicorn', 3, null]) };
    if (random.chance(0.9)) item.id = pick(random, ids);
    for (const f of ['x', 'y', 'scale', 'rot', 'len']) if (random.chance(0.4)) item[f] = pick(random, numbers);
    if (random.chance(0.2)) item.link = { a: pick(random, ids), b: pick(random, ids) };
    if (random.chance(0.1)) item.data = [pick(random, numbers), pick(random, numbers)];
    return item;
  }

  function makeDoc(random, id) {
    const doc = { id, name: pick(random, texts), items: Array.from({ length: random.below(9) }, () => makeItem(random)) };
    if (random.chance(0.6)) doc.width = pick(random, numbers);
    if (random.chance(0.6)) doc.height = pick(random, numbers);
    return doc;
  }

  const OPS = ['select', 'add', 'drop', 'key', 'link', 'finish', 'cancel', 'unlink', 'delete', 'dup', 'front', 'back',
    'layout', 'clear', 'undo', 'switch', 'canvas', 'item', 'focus', 'template', 'new'];

  function makeCase(random) {
    const docs = [makeDoc(random, 's1'), makeDoc(random, 's2')];
    const steps = Array.from({ length: 1 + random.below(40) }, () => ({
      op: pick(random, OPS),
      n: random.below(12),
      key: random.chance(0.8) ? pick(random, keys) : pick(random, ['', 'unicorn', '<i>', 'toString']),
      text: pick(random, texts),
      field: pick(random, ['width', 'height', 'name']),
      itemField: pick(random, ['x', 'y', 'scale', 'rot', 'flip', 'fill', 'stroke', 'strokeWidth', 'label', 'labelSize',
        'labelColor', 'text', 'fontSize', 'bold', 'data']),
      press: pick(random, ['Delete', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'a']),
      shift: random.chance(0.5),
      x: pick(random, [undefined, 0, 480, -50, 1e9, NaN, 12.5]),
    }));
    return { docs, steps };
  }

  const itemAt = (doc, n) => (Array.isArray(doc.items) && doc.items.length ? doc.items[n % doc.items.length] : null);
  const fieldOf = (marks, value) => ({
    value, type: marks.type || 'text', checked: value === '1',
    getAttribute: (name) => (name in marks ? marks[name] : null),
    hasAttribute: (name) => name in marks,
  });

  function run(step) {
    const doc = ctx.currentRecord('schematic');
    const item = doc ? itemAt(doc, step.n) : null;
    const S = ctx;
    switch (step.op) {
      case 'select': S.state.schemSel = item && item.id; break;
      case 'add': S.addCompToSchematic(step.key); break;
      case 'drop': S.addCompToSchematic(step.key, step.x, step.x); break;
      case 'key': S.onSchemKey({ key: step.press, shiftKey: step.shift }); break;
      case 'link': S.startSchemLink(pick({ below: () => step.n % 4 }, ['arrow', 'arrowdash', 'inhib', undefined])); break;
      case 'finish': S.createSchemLink(item && item.id); break;
      case 'cancel': S.cancelSchemLink(step.shift); break;
      case 'unlink': S.unlinkSchemItem(); break;
      case 'delete': S.deleteSchemItem(); break;
      case 'dup': S.duplicateSchemItem(); break;
      case 'front': S.layerSchemItem(true); break;
      case 'back': S.layerSchemItem(false); break;
      case 'layout': S.autoLayoutSchem(); break;
      case 'clear':
        confirm = null;
        S.clearSchematic();
        if (confirm && step.shift) confirm();
        break;
      case 'undo': undoAlone(); break;
      case 'switch': S.state.activeSchematicId = step.n % 2 ? 's1' : 's2'; S.state.schemSel = null; break;
      case 'canvas': {
        S.editSchemField(fieldOf({ 'data-schem-field': step.field }, step.text));
        const d = S.currentRecord('schematic');
        if (step.field !== 'name' && d && !(d[step.field] >= 320 && d[step.field] <= 3000) &&
            S.schemCanvasSize(step.text, 0) !== 0) {
          throw new Error('a typed canvas size outside 320 to 3000: ' + d[step.field]);
        }
        break;
      }
      case 'item': {
        const kind = step.itemField === 'flip' || step.itemField === 'bold' ? 'checkbox' : 'text';
        S.editSchemField(fieldOf({ 'data-schem-item': step.itemField, type: kind }, step.text));
        break;
      }
      case 'focus': S.onSchemInspectorFocus({ currentTarget: { contains: () => false }, relatedTarget: null }); break;
      case 'template': S.applySchematicTemplate(pick({ below: () => step.n % 5 }, ['pathway', 'lymph', 'tme', 'flow', 'nope'])); break;
      default: S.inspectorSchematic();
    }
  }

  // The item lists each schematic's undo steps were taken of, by id.
  let taken = new Map();
  const push = ctx.pushSchemSnapshot;
  ctx.pushSchemSnapshot = (history, id, text) => {
    if (!taken.has(id)) taken.set(id, new Set());
    taken.get(id).add(JSON.stringify(JSON.parse(text).items));
    return push(history, id, text);
  };

  // An undo leaves every schematic but the active one as it was, and gives
  // the active one back items that one of its own steps was taken of.
  function undoAlone() {
    const active = ctx.currentRecord('schematic');
    const others = ctx.state.project.schematics.filter((s) => s !== active);
    const before = others.map((s) => JSON.stringify(s));
    const itemsBefore = active ? JSON.stringify(active.items) : null;
    ctx.undoSchem();
    if (others.some((s, i) => JSON.stringify(s) !== before[i])) throw new Error('undo changed another schematic');
    const items = active ? JSON.stringify(active.items) : null;
    if (items !== itemsBefore && !(taken.get(active.id) || new Set()).has(items)) {
      throw new Error('undo gave a schematic items that none of its steps held');
    }
  }

  function check({ docs, steps }) {
    const project = ctx.demoProject();
    project.schematics = JSON.parse(JSON.stringify(docs));
    ctx.installProject(project);
    ctx.state.view = 'schematic';
    ctx.state.activeSchematicId = 's1';
    if (ctx.schemHistory.length) throw new Error('a new project kept the undo history');
    taken = new Map();
    for (const step of steps) {
      run(step);
      const history = ctx.schemHistory;
      if (history.length > 50) throw new Error('more than 50 undo steps');
      const known = new Set(ctx.state.project.schematics.map((s) => s.id));
      if (history.some((h) => !known.has(h.schematicId))) throw new Error('an undo step of no schematic of the project');
    }
    for (const s of ctx.state.project.schematics) {
      if (!Array.isArray(s.items)) throw new Error('a schematic without an item list');
      JSON.parse(JSON.stringify(s));
      QuarnSchematic.render(s, { selectId: ctx.state.schemSel });
    }
  }

  return { makeCase, check };
}

runFuzz('schematic-editing', parseArgs(process.argv.slice(2)), setup);
