// A component script run as a page runs it: a classic <script> in a fresh
// global (a vm context) with the page's WebAssembly, whatever that is.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

// `webAssembly(pageWebAssembly, builtin)` answers the namespace the page sees
// (undefined: none); absent, the page keeps its own. builtin(name) is one of
// the page's own built-ins (its RangeError is not this realm's).
function runPageScript(file, { webAssembly, console: pageConsole = console } = {}) {
  const page = { console: pageConsole, TextDecoder };
  page.window = page;
  page.self = page;
  vm.createContext(page);
  if (webAssembly) {
    const builtin = (name) => vm.runInContext(name, page);
    page.WebAssembly = webAssembly(builtin('WebAssembly'), builtin);
  }
  vm.runInContext(fs.readFileSync(file, 'utf8'), page, { filename: path.basename(file) });
  return page;
}

module.exports = { runPageScript };
