'use strict';
// What the engine's script benchmarks share: the built stats.js, seeded
// normal samples, and the median time of an operation.
const path = require('node:path');

// The page's stats.js from a build directory (default `build`).
function loadStats(build) {
  return require(path.resolve(__dirname, '../../../..', build || 'build', 'web/app/js/stats.js')).QuarnStats;
}

// Deterministic normal samples (xorshift + Box–Muller): normal(n, mean, sd)
// gives plain arrays, or Float64Arrays with { typed: true }.
function sampler(seed, options) {
  const List = options && options.typed ? Float64Array : Array;
  let s = seed >>> 0 || 1;
  const uniform = () => {
    s ^= s << 13; s >>>= 0; s ^= s >>> 17; s ^= s << 5; s >>>= 0;
    return (s + 0.5) / 4294967296;
  };
  return (n, mean, sd) => {
    const out = new List(n);
    for (let i = 0; i < n; i++) {
      out[i] = mean + sd * Math.sqrt(-2 * Math.log(uniform())) * Math.cos(2 * Math.PI * uniform());
    }
    return out;
  };
}

// Milliseconds of `runs` calls after one warm-up call (which compiles the
// paths and grows the heap once): { median, min }.
function timeRuns(runs, op) {
  op();
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    op();
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], min: times[0] };
}

module.exports = { loadStats, sampler, timeRuns };
