'use strict';
// Fuzzes QuarnBlot.densitometry (build/web/app/js/blot.js) with what a page
// could hand it: pixel arrays of any kind and length (decoded pictures, but
// also wrong types and sizes), sizes and lane counts of any value, pixels of
// plain tones, gradients or noise. Each call gives one sound record per lane
// (finite, bounds inside the strip around the peak, no negative density) or
// an Error; the engine then measures a known strip as before. `measurable`
// must agree with what is measured.
//
//   node workbench/fuzz/densitometry.fuzz.js --runs N [--seed S]
const path = require('node:path');
const { parseArgs, runFuzz } = require('./fuzz-lib');

const root = path.resolve(__dirname, '../..');
const SIZES = [0, 1, 3, 4, 5, 8, 13, 24, 40, 97, -1, 2.5, NaN, Infinity, '12', null, undefined, 1e9];
const ARRAYS = ['Uint8ClampedArray', 'Uint8Array', 'Int8Array', 'Float32Array', 'Array', 'string', 'null'];

runFuzz('densitometry', parseArgs(process.argv.slice(2)), () => {
  const { QuarnBlot } = require(path.join(root, 'build/web/app/js/blot.js'));
  const fail = (what) => { throw new Error('broken invariant: ' + what); };

  // A known strip: two dark rectangles on a light membrane.
  const known = new Uint8ClampedArray(40 * 20 * 4).map((v, i) => {
    const p = i >> 2, x = p % 40, y = Math.floor(p / 40);
    return i % 4 === 3 ? 255 : (y >= 8 && y < 12 && x % 20 >= 5 && x % 20 < 15 ? 90 : 220);
  });
  const knownAnswer = JSON.stringify(QuarnBlot.densitometry(known, 40, 20, 2));

  return {
    makeCase(random) {
      const size = () => (random.chance(0.7) ? 4 + random.below(60) : random.pick(SIZES));
      const c = { width: size(), height: size(), lanes: random.chance(0.8) ? 1 + random.below(16) : random.pick(SIZES) };
      c.array = random.chance(0.85) ? random.pick(ARRAYS.slice(0, 2)) : random.pick(ARRAYS);
      const pixels = Number.isInteger(c.width) && Number.isInteger(c.height) && c.width > 0 && c.height > 0 &&
        c.width * c.height <= 4096 ? c.width * c.height : 16;
      c.length = random.chance(0.9) ? pixels * 4 : pixels * 4 + random.pick([-4, -1, 1, 4]);
      c.pattern = random.below(4);
      c.tone = random.below(256);
      c.seed = random.below(1 << 30);
      return c;
    },
    check(c) {
      const length = Math.max(0, c.length);
      let state = c.seed;
      const noise = () => { state = (state * 1103515245 + 12345) & 0x7fffffff; return state & 255; };
      const values = Array.from({ length }, (_, i) => {
        if (c.pattern === 0) return i % 4 === 3 ? 255 : c.tone;
        if (c.pattern === 1) return i % 4 === 3 ? c.tone : ((i >> 2) * 7 + c.tone) & 255;
        return noise();
      });
      const pixels = c.array === 'Array' ? values : c.array === 'string' ? 'pixels' : c.array === 'null' ? null
        : new globalThis[c.array](values);
      let lanes = null;
      try {
        lanes = QuarnBlot.densitometry(pixels, c.width, c.height, c.lanes);
      } catch (error) {
        if (!(error instanceof Error)) fail('a failure that is no Error');
      }
      const wellFormed = (c.array === 'Uint8Array' || c.array === 'Uint8ClampedArray') && c.length === c.width * c.height * 4;
      if (lanes) {
        if (!wellFormed) fail('measured pixels that are no RGBA picture of that size');
        if (!QuarnBlot.measurable(c.width, c.height, c.lanes)) fail('measured a strip said to be too small');
        if (!Array.isArray(lanes) || lanes.length !== c.lanes) fail('one record per lane');
        for (const l of lanes) {
          if (!(l.density >= 0 && Number.isFinite(l.density) && Number.isFinite(l.background))) fail('a number that is none');
          if (!(l.top <= l.peak && l.peak <= l.bottom && l.bottom < c.height)) fail('bounds ' + JSON.stringify(l));
          if (typeof l.saturated !== 'boolean' || typeof l.inverted !== 'boolean') fail('flags');
        }
      } else if (wellFormed && Number.isInteger(c.lanes) && c.lanes >= 1 && QuarnBlot.measurable(c.width, c.height, c.lanes)) {
        fail('refused a strip said to be measurable');
      }
      if (JSON.stringify(QuarnBlot.densitometry(known, 40, 20, 2)) !== knownAnswer) fail('the engine measures differently after this case');
    },
  };
});
