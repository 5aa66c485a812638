#!/usr/bin/env node
// The added analyses at large sizes, through the page's stats.js (columns
// copied into the engine included) and, in the same run, R on data of the
// same shape (TukeyHSD, kruskal.test, shapiro.test, car::Anova type III).
// Prints figures; asserts nothing. R's line is skipped when Rscript or its
// packages are missing.
//   node engine/bench/js/analyses-bench.js [build]
'use strict';
const { spawnSync } = require('node:child_process');
const { loadStats, sampler, timeRuns } = require('./lib/bench');

const S = loadStats(process.argv[2]);
const median = (runs, op) => timeRuns(runs, op).median;

const normal = sampler(20261215, { typed: true });
const six = Array.from({ length: 6 }, (_, g) => ({ name: `G${g + 1}`, values: normal(200000, 50 + g * 0.1, 5) }));
const sw = normal(5000, 0, 1);
const cells = [];
for (let a = 0; a < 4; a++) for (let b = 0; b < 3; b++) cells.push({ a, b, values: normal(10000, 50 + a + b, 6) });

const ours = {
  'Tukey 6 x 200 000': median(9, () => S.posthoc(six, 'tukey')),
  'Kruskal-Wallis 6 x 200 000': median(5, () => S.kruskal(six)),
  'Shapiro-Wilk n = 5000': median(21, () => S.shapiroWilk(sw)),
  'two-way ANOVA 4 x 3 x 10 000': median(9, () => S.anova2(cells)),
};

// R: the same shapes from its own generator, the median of several runs each.
const rScript = `
suppressPackageStartupMessages(library(car))
set.seed(1)
t <- function(runs, f) { f(); median(sapply(seq_len(runs), function(i) system.time(f())[["elapsed"]])) * 1000 }
y <- rnorm(1.2e6, 50, 5); g <- factor(rep(1:6, each = 2e5))
x <- rnorm(5000)
A <- factor(rep(1:4, each = 3e4)); B <- factor(rep(rep(1:3, each = 1e4), 4)); z <- rnorm(1.2e5, 50, 6)
cat(t(3, function() TukeyHSD(aov(y ~ g))), t(3, function() kruskal.test(y, g)), t(21, function() shapiro.test(x)),
    t(3, function() Anova(lm(z ~ A * B, contrasts = list(A = contr.sum, B = contr.sum)), type = 3)), "\\n")
`;
const r = spawnSync('Rscript', ['-e', rScript], { encoding: 'utf8' });
const rTimes = r.status === 0 ? r.stdout.trim().split(/\s+/).map(Number) : null;

console.log(`${'analysis'.padEnd(32)} ${'stats.js'.padStart(12)} ${'R'.padStart(12)}`);
Object.entries(ours).forEach(([name, ms], i) => {
  const theirs = rTimes ? `${rTimes[i].toFixed(1)} ms` : 'n/a';
  console.log(`${name.padEnd(32)} ${`${ms.toFixed(2)} ms`.padStart(12)} ${theirs.padStart(12)}`);
});
if (!rTimes) console.log(`(R not run: ${(r.stderr || r.error || '').toString().trim().split('\n').pop()})`);
