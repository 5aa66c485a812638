#!/usr/bin/env node
// Schematic rendering through the page script (build/web/app/js/schematic.js)
// in Node, including packing the document into the module and writing the
// links' places back. Goal: 500 items with 200 links in at most 15 ms.
// Prints figures; asserts nothing.
//   node engine/bench/js/schematic-bench.js
'use strict';
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const root = path.resolve(__dirname, '../../..');
const { QuarnSchematic: S } = require(path.join(root, 'build/web/app/js/schematic.js'));

// The same document as the native benchmark: every drawable type in turn on
// a grid, captions, and 200 arrows between neighbours.
function busy(items, links) {
  const doc = S.newDoc('bench', 3000, 3000);
  const keys = S.library().flatMap((c) => c.items.map((i) => i.key))
    .filter((k) => !['arrow', 'arrowdash', 'arrowact', 'inhib'].includes(k));
  for (let i = 0; i < items; i++) {
    const key = keys[i % keys.length];
    const extra = { label: 'item ' + i };
    if (key === 'text') extra.text = 'Label\n' + i;
    S.addItem(doc, key, 60 + (i % 25) * 115, 60 + Math.floor(i / 25) * 140, extra);
  }
  for (let k = 0; k < links; k++) S.addLink(doc, k % 3 ? 'arrow' : 'inhib', doc.items[k * 2].id, doc.items[k * 2 + 1].id);
  return doc;
}

function measure(name, runs, fn) {
  for (let i = 0; i < 5; i++) fn();
  const wall = [], cpu = [];
  for (let i = 0; i < runs; i++) {
    const startCpu = process.cpuUsage();
    const start = performance.now();
    fn();
    wall.push(performance.now() - start);
    const used = process.cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const ms = (v) => v.toFixed(2).padStart(7) + ' ms';
  console.log(`${name.padEnd(44)} wall median ${ms(median(wall))}  min ${ms(Math.min(...wall))}   cpu median ${ms(median(cpu))}`);
}

const doc = busy(500, 200);
const selected = doc.items[3].id;
measure('render 500 items, 200 links (goal 15 ms)', 40, () => S.render(doc, { selectId: selected }));
measure('autoLayout 500 items, 200 links', 40, () => S.autoLayout(doc));
