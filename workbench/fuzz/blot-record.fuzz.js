'use strict';
// Fuzzes QuarnBlot.render (build/web/app/js/blot.js) with the blot records a
// project file can carry: the demonstration blot with fields replaced by odd
// values, lists of odd entries, hostile picture addresses. Each render must
// give one SVG (numbers finite, pictures only inline bitmaps) or an Error,
// and the engine must draw the demonstration blot unchanged afterwards.
//
//   node workbench/fuzz/blot-record.fuzz.js --runs N [--seed S]
const fs = require('node:fs');
const path = require('node:path');
const { parseArgs, runFuzz } = require('./fuzz-lib');

const root = path.resolve(__dirname, '../..');
const FIELDS = ['width', 'labelW', 'meta', 'lanes', 'rows', 'time', 'cellLine', 'leftTop', 'antibody', 'height', 'image', 'bands', 'border'];
const IMAGES = [
  'data:image/jpeg;base64,/9j/4AAQ', 'data:image/png;base64,iVBORw0KGgo=', 'data:image/webp;base64,UklGRh4=',
  'data:image/svg+xml;base64,PHN2Zy8+', 'javascript:alert(1)', 'http://example.com/a.jpg', 'data:image/png;base64,"><script>',
  'data:image/jpeg;base64,', 'data:image/png;base64,QQ==\n', '',
];

function randomValue(random, depth = 0) {
  switch (random.below(depth > 2 ? 8 : 11)) {
    case 0: return null;
    case 1: return random.pick([0, -1, 1e308, -1e308, 0.5, 46, 160, 5e-324, 1e6 + 1, NaN, Infinity]);
    case 2: return random.next() * 2000 - 200;
    case 3: return random.pick(['', ' ', '，', ',,', '<b>&"', '\u0000\u001b', '\ud800', 'siNC, siRNA0', '120']);
    case 4: return random.pick(IMAGES);
    case 5: return random.chance(0.5);
    case 6: return undefined;
    case 7: return String.fromCharCode(...Array.from({ length: random.below(12) }, () => random.below(0x3000)));
    case 8: return Array.from({ length: random.below(8) }, () => randomValue(random, depth + 1));
    case 9: {
      const out = {};
      for (let i = random.below(5); i > 0; i--) out[random.pick(FIELDS)] = randomValue(random, depth + 1);
      return out;
    }
    default: return { antibody: randomValue(random, depth + 1), height: randomValue(random, depth + 1), image: random.pick(IMAGES), bands: randomValue(random, depth + 1), border: randomValue(random, depth + 1) };
  }
}

// Replaces a few fields anywhere in the record by odd values.
function mutate(random, record) {
  for (let k = 1 + random.below(5); k > 0; k--) {
    let node = record;
    for (let d = random.below(3); d > 0; d--) {
      const keys = node && typeof node === 'object' ? Object.keys(node) : [];
      if (!keys.length) break;
      const next = node[random.pick(keys)];
      if (!next || typeof next !== 'object') break;
      node = next;
    }
    if (!node || typeof node !== 'object') continue;
    const key = Array.isArray(node) ? random.below(node.length + 1) : random.pick(FIELDS);
    node[key] = randomValue(random);
  }
  return record;
}

runFuzz('blot-record', parseArgs(process.argv.slice(2)), () => {
  const { QuarnBlot } = require(path.join(root, 'build/web/app/js/blot.js'));
  const demo = fs.readFileSync(path.join(root, 'engine/tests/fixtures/demo_blot.json'), 'utf8');
  const golden = fs.readFileSync(path.join(root, 'engine/tests/golden/b_demo_1.svg'), 'utf8');
  const fail = (what) => { throw new Error('broken invariant: ' + what); };
  return {
    makeCase(random) {
      return random.chance(0.1) ? randomValue(random) : mutate(random, JSON.parse(demo));
    },
    check(record) {
      let figure = null;
      try {
        figure = QuarnBlot.render(record);
      } catch (error) {
        if (!(error instanceof Error)) fail('a failure that is no Error');
      }
      if (figure) {
        const svg = figure.svg;
        if (!svg.startsWith('<svg ') || !svg.endsWith('</svg>')) fail('not one SVG');
        if (!Number.isFinite(figure.width) || !Number.isFinite(figure.height) || figure.height < 150) fail('size');
        if (/="[^"]*(NaN|Infinity)/.test(svg)) fail('a number that is none');
        for (const m of svg.matchAll(/ href="([^"]*)"/g)) {
          if (!/^data:image\/(jpeg|png|webp);base64,[A-Za-z0-9+/]+={0,2}$/.test(m[1])) fail('picture ' + m[1]);
        }
        if (/<(?!\/?(svg|rect|defs|filter|feGaussianBlur|text|line|ellipse|image)[ >/])/.test(svg)) fail('an element of no figure');
      }
      if (QuarnBlot.render(JSON.parse(demo)).svg !== golden) fail('the engine draws differently after this record');
    },
  };
});
