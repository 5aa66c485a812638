// A component's page script for the benchmarks: as Node runs it (the
// WebAssembly build), or with --javascript as Qt 6.4's web engine runs it
// (WebAssembly refused on the main thread, so the JavaScript build).
'use strict';
const path = require('node:path');
const { mainThreadLimited } = require('../../../tests/js/lib/main-thread-wasm');

const javascript = process.argv.includes('--javascript');
const engineBuild = javascript ? 'JavaScript build' : 'WebAssembly build';

// `file`: the script; answers what the script exports ({ QuarnStats } etc.).
function requireComponent(file) {
  if (!javascript) return require(file);
  const own = globalThis.WebAssembly;
  globalThis.WebAssembly = mainThreadLimited(own);
  try {
    const exported = require(file);
    if (globalThis.WebAssembly.refusals === 0) throw new Error(`${path.basename(file)} did not try WebAssembly`);
    return exported;
  } finally {
    globalThis.WebAssembly = own;
  }
}

module.exports = { requireComponent, engineBuild };
