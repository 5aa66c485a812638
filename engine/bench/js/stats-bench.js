#!/usr/bin/env node
// Milliseconds per operation through the page's stats.js, the copy of the
// columns into the engine's heap included. Prints figures; asserts nothing.
//   node engine/bench/js/stats-bench.js [build]
'use strict';
const path = require('node:path');
const { loadStats, sampler, timeRuns } = require('./lib/bench');

const build = process.argv[2] || 'build';
const S = loadStats(build);

function measure(name, runs, op) {
  const { median, min } = timeRuns(runs, op);
  console.log(`${name.padEnd(44)} median ${median.toFixed(3).padStart(9)} ms   min ${min.toFixed(3).padStart(9)} ms`);
}

const normal = sampler(20240611);
const a = normal(1000000, 10, 2), b = normal(1000000, 10.1, 3);
const a64 = Float64Array.from(a), b64 = Float64Array.from(b);
const groups = [0, 1, 2, 3, 4, 5].map((g) => ({ name: `G${g + 1}`, values: normal(200000, 50 + g * 0.1, 5) }));
const dose = [], response = [], time = [], decay = [];
const noise = normal(24, 0, 1);
for (let i = 0; i < 12; i++) {
  const lx = -2 + i * 0.5;
  dose.push(10 ** lx);
  response.push(95 - 90 / (1 + 10 ** ((0.7 - lx) * 1.2)) + 2 * noise[i]);
  time.push(i * 1.5);
  decay.push(12 + 85 * Math.exp(-0.35 * i * 1.5) + 1.5 * noise[12 + i]);
}

console.log(`QuarnStats through ${path.join(build, 'web/app/js/stats.js')} (node ${process.version})`);
measure('Welch t test, 2 × 1 000 000 (arrays)', 15, () => S.tTest(a, b, false));
measure('Welch t test, 2 × 1 000 000 (Float64Array)', 15, () => S.tTest(a64, b64, false));
measure('mean, 1 000 000 (array: transfer dominates)', 15, () => S.mean(a));
measure('one-way ANOVA + Bonferroni, 6 × 200 000', 10, () => S.anova1(groups));
measure('quantile 0.9, 1 000 000 (array)', 15, () => S.quantile(a, 0.9));
measure('fourPL, 12 points', 2000, () => S.fourPL(dose, response));
measure('expDecay, 12 points', 2000, () => S.expDecay(time, decay));
const longX = [], longY = [];
const longNoise = normal(100000, 0, 1.5);
for (let i = 0; i < 100000; i++) {
  longX.push(i * 20 / 100000);
  longY.push(longX[i] + longNoise[i]);
}
measure('expDecay, 100 000 points (rising line)', 3, () => S.expDecay(longX, longY));
measure('fmt', 20000, () => S.fmt(1234.5678, 4));
