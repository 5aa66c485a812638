'use strict';
// Loads the workbench core the way the page does: every workbench/core/*.js
// file in name order, joined exactly as the web assembly joins them into
// app.js, run as one classic script in a fresh context whose globals the
// tests then read.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const workbenchDir = path.join(__dirname, '..');
const coreDir = path.join(workbenchDir, 'core');

function componentFiles(component) {
  const dir = path.join(workbenchDir, component);
  return fs.readdirSync(dir)
    .filter((f) => f.endsWith('.js'))
    .sort()
    .map((f) => path.join(dir, f));
}

function coreFiles() {
  return componentFiles('core');
}

// Same joining as scripts/assemble-web: a line break before each file.
function componentSource(component) {
  return componentFiles(component).map((f) => '\n' + fs.readFileSync(f, 'utf8')).join('');
}

function coreSource() {
  return componentSource('core');
}

// extraGlobals become globals of the context before the core runs (stand-ins
// for the component scripts loaded ahead of it, for example). The context's
// own Date, Math and JSON are put on it too, so a test can stop the clock
// (context.Date.now = ...) for the core alone. `components` names workbench
// folders whose page scripts run first, as their component scripts do on
// the page (without their engine modules).
function loadCore(extraGlobals, components = []) {
  const context = vm.createContext(Object.assign({}, extraGlobals));
  for (const name of ['Date', 'Math', 'JSON']) {
    if (!(name in context)) context[name] = vm.runInContext(name, context);
  }
  for (const component of components) {
    new vm.Script(componentSource(component), { filename: component + '.js' }).runInContext(context);
  }
  new vm.Script(coreSource(), { filename: 'app.js' }).runInContext(context);
  return context;
}

// Records made inside the context have that context's prototypes; a JSON
// round trip gives plain records of this realm for deep comparisons.
function plain(value) {
  return JSON.parse(JSON.stringify(value));
}

module.exports = { coreFiles, coreSource, loadCore, plain };
