#!/usr/bin/env node
// Rendering cost through the page script (build/web/app/js/chart.js) in Node,
// including the copy of the columns into the module and the result back out.
// Goal: 100 000 drawn values in at most 30 ms. Prints figures; asserts nothing.
//   node engine/bench/js/chart-bench.js
'use strict';
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const root = path.resolve(__dirname, '../../..');
const { QuarnChart } = require(path.join(root, 'build/web/app/js/chart.js'));

// Deterministic normal values (Box-Muller over a small linear congruential generator).
function normalValues(n, mean, sd, seed) {
  let state = seed >>> 0;
  const next = () => ((state = (Math.imul(state, 1664525) + 1013904223) >>> 0) + 1) / 4294967297;
  const out = new Float64Array(n);
  for (let i = 0; i < n; i++) out[i] = mean + sd * Math.sqrt(-2 * Math.log(next())) * Math.cos(2 * Math.PI * next());
  return out;
}

// Wall time, and the process's CPU time, which a machine busy with other work
// disturbs less. Every case is warmed up before the first is timed: the first
// few renders of multi-megabyte strings grow the heap, and whichever case ran
// first would pay for it.
const cases = [];
function measure(name, runs, fn) {
  cases.push({ name, runs, fn });
}
function runAll() {
  for (const c of cases) for (let i = 0; i < 5; i++) c.fn();
  for (const c of cases) timeCase(c.name, c.runs, c.fn);
}
function timeCase(name, runs, fn) {
  const wall = [];
  const cpu = [];
  let size = 0;
  for (let i = 0; i < runs; i++) {
    const startCpu = process.cpuUsage();
    const start = performance.now();
    size = fn().svg.length;
    wall.push(performance.now() - start);
    const used = process.cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const ms = (v) => v.toFixed(2).padStart(7) + ' ms';
  console.log(`${name.padEnd(44)} wall median ${ms(median(wall))}  min ${ms(Math.min(...wall))}   cpu median ${ms(median(cpu))}   svg ${(size / 1e6).toFixed(2)} M chars`);
}

const groups = [0, 1, 2, 3].map((g) => ({ name: '组 ' + (g + 1), values: normalValues(25000, 10 + 5 * g, 2, g + 1) }));
const columnTyped = { type: 'column', yLabel: 'Y', columns: groups };
const columnPlain = { type: 'column', yLabel: 'Y', columns: groups.map((c) => ({ name: c.name, values: Array.from(c.values) })) };

const xs = new Float64Array(20000).map((_, i) => i * 0.05);
const xyTyped = {
  type: 'xy',
  columns: [{ name: '时间', isX: true, values: xs }].concat(
    [0, 1, 2].map((s) => ({ name: '系列 ' + (s + 1), values: normalValues(20000, 50 + 10 * s, 8, 10 + s) }))),
};
const xyPlain = { type: 'xy', columns: xyTyped.columns.map((c) => ({ name: c.name, isX: c.isX, values: Array.from(c.values) })) };

const dose = {
  type: 'xy',
  columns: [
    { name: '浓度 (nM)', isX: true, values: [0.1, 0.3, 1, 3, 10, 30, 100, 300] },
    { name: '抑制率 (%)', values: [2.1, 6.8, 17.4, 38.9, 63.2, 81.5, 92.4, 96.1] },
  ],
};
const doseGraph = { type: 'dose', theme: 'nature', fit: 'fourpl', logX: true, xTitle: '浓度 (nM, log)', yTitle: '抑制率 (%)' };

console.log(`QuarnChart.render in Node ${process.version}`);
measure('column scatter 4 × 25 000 (Float64Array)', 15, () => QuarnChart.render({ type: 'columnScatter' }, columnTyped));
measure('column scatter 4 × 25 000 (plain arrays)', 15, () => QuarnChart.render({ type: 'columnScatter' }, columnPlain));
measure('XY 3 × 20 000 with connect (Float64Array)', 15, () => QuarnChart.render({ type: 'xy', connect: true }, xyTyped));
measure('XY 3 × 20 000 with connect (plain arrays)', 15, () => QuarnChart.render({ type: 'xy', connect: true }, xyPlain));
measure('demonstration dose chart with 4PL fit', 200, () => QuarnChart.render(doseGraph, dose));
runAll();
