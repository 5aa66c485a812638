'use strict';
// What the page's fuzz scripts share: the command line (--runs N, --seed S),
// a seeded random source, byte mutations, the workbench core loaded as the
// page loads it, and a runner that bounds every case in time and stops at
// the first crash, hang or broken invariant.
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const vm = require('node:vm');
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');
const { loadPage } = require('../tests/page-harness');

// A case is a hang when it takes this much processor time; real cases take
// a few milliseconds.
const CASE_LIMIT_MS = 5000;

function parseArgs(argv) {
  const args = { runs: 10000, seed: Date.now() % 2147483647 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') args.runs = Number(argv[++i]);
    else if (argv[i] === '--seed') args.seed = Number(argv[++i]);
    else throw new Error('unknown argument ' + argv[i] + ' (use --runs N [--seed S])');
  }
  if (!Number.isInteger(args.runs) || args.runs < 0 || !Number.isInteger(args.seed)) {
    throw new Error('--runs and --seed take whole numbers');
  }
  return args;
}

// Mulberry32: small, fast, and the same sequence for the same seed.
function randomSource(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { next, below, pick: (list) => list[below(list.length)], chance: (p) => next() < p };
}

function readCorpus(folder) {
  const dir = path.join(__dirname, 'corpus', folder);
  return fs.readdirSync(dir).sort().map((name) => fs.readFileSync(path.join(dir, name)));
}

// One random change to a byte string: flip, insert, delete, repeat or splice
// in a token that parsers treat specially.
function mutateBytes(random, bytes, tokens) {
  const out = Array.from(bytes);
  const at = () => random.below(out.length + 1);
  const times = 1 + random.below(4);
  for (let k = 0; k < times; k++) {
    switch (random.below(7)) {
      case 0: if (out.length) out[random.below(out.length)] ^= 1 << random.below(8); break;
      case 1: out.splice(at(), 0, random.below(256)); break;
      case 2: if (out.length) out.splice(random.below(out.length), 1 + random.below(8)); break;
      case 3: {
        const from = random.below(out.length + 1);
        const piece = out.slice(from, from + 1 + random.below(32));
        const count = 1 + random.below(random.chance(0.1) ? 2000 : 8);
        const repeated = [];
        for (let i = 0; i < count; i++) repeated.push(...piece);
        out.splice(at(), 0, ...repeated);
        break;
      }
      case 4: out.splice(at(), 0, ...Buffer.from(random.pick(tokens))); break;
      case 5: {
        const a = random.below(out.length + 1);
        const b = random.below(out.length + 1);
        out.splice(Math.min(a, b), Math.abs(a - b));
        break;
      }
      default: out.splice(at(), 0, ...Buffer.from(random.pick(tokens).repeat(1 + random.below(64))));
    }
  }
  return Buffer.from(out);
}

// The core in its own context with the page's stand-ins; `caseSource`
// defines fuzzCase(input) there.
function loadFuzzPage(caseSource) {
  const page = loadPage();
  vm.runInContext(caseSource, page.ctx);
  const call = new vm.Script('fuzzCase(fuzzInput)');
  return {
    page,
    run(input) {
      page.ctx.fuzzInput = input;
      return call.runInContext(page.ctx);
    },
  };
}

// Runs `runs` cases in a worker thread: `setup()` (called there) gives
// makeCase(random, i) and check(input), which throws on a broken invariant.
// The main thread watches the worker's progress: a case that runs longer
// than CASE_LIMIT_MS is a hang. Prints one line; exits 1 at the first crash,
// hang or broken invariant (a failing input is written to a file to replay).
function runFuzz(name, { runs, seed }, setup) {
  if (isMainThread) {
    watchWorker(name, runs, seed);
    return;
  }
  const progress = new Int32Array(workerData.progress);
  const { makeCase, check } = setup();
  const random = randomSource(seed);
  for (let i = 0; i < runs; i++) {
    Atomics.store(progress, 0, i);
    const input = makeCase(random, i);
    try {
      check(input);
    } catch (error) {
      const file = path.join(os.tmpdir(), `${name}-seed${seed}-run${i}.bin`);
      fs.writeFileSync(file, input && input.bytes ? Buffer.from(input.bytes) : Buffer.isBuffer(input) ? input : JSON.stringify(input));
      parentPort.postMessage({ failed: `failure at run ${i} of seed ${seed}: ${(error && error.stack) || error}\ninput kept in ${file}` });
      return;
    }
  }
  parentPort.postMessage({ done: true });
}

function watchWorker(name, runs, seed) {
  const started = Date.now();
  const progress = new Int32Array(new SharedArrayBuffer(4));
  // -1 while the worker loads what it fuzzes, which is not bounded per case.
  progress[0] = -1;
  const worker = new Worker(process.argv[1], { argv: process.argv.slice(2), workerData: { progress: progress.buffer } });
  // Time is counted in processor time of the process (the worker, all but
  // alone), so a machine busy with other work does not make a hang.
  const busyMs = () => {
    const used = process.cpuUsage();
    return (used.user + used.system) / 1000;
  };
  let last = -1;
  let lastChange = busyMs();
  const timer = setInterval(() => {
    const now = Atomics.load(progress, 0);
    if (now < 0 || now !== last) {
      last = now;
      lastChange = busyMs();
    } else if (busyMs() - lastChange > CASE_LIMIT_MS) {
      console.error(`${name}: hang at run ${now} of seed ${seed} (replay with --seed ${seed} --runs ${now + 1})`);
      process.exit(1);
    }
  }, 100);
  const finish = (code, line) => {
    clearInterval(timer);
    if (code) console.error(`${name}: ${line}`);
    else console.log(`${name}: ${runs} runs, seed ${seed}, no crash, hang or broken invariant (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    process.exit(code);
  };
  worker.on('message', (message) => finish(message.failed ? 1 : 0, message.failed));
  worker.on('error', (error) => finish(1, `crash of the fuzzing thread: ${(error && error.stack) || error}`));
  worker.on('exit', (code) => finish(1, `the fuzzing thread ended early (exit code ${code})`));
}

module.exports = { parseArgs, randomSource, readCorpus, mutateBytes, loadFuzzPage, runFuzz };
