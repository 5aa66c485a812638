'use strict';
// The workbench core loaded with stand-ins for the page around the data
// services: a memory local storage (that can refuse writes), an optional
// desktop host, and recorders in place of the renderers, dialogs and toasts.
const { loadCore } = require('./load-core');

class MemoryStorage {
  constructor(entries = {}) {
    this.map = new Map(Object.entries(entries));
    this.refuse = false;
  }
  getItem(key) { return this.map.has(key) ? this.map.get(key) : null; }
  setItem(key, value) {
    if (this.refuse) throw new Error('QuotaExceededError');
    this.map.set(key, String(value));
  }
  removeItem(key) { this.map.delete(key); }
}

const PAGE_CALLS = ['renderAll', 'renderNav', 'renderInspector', 'renderGrid', 'renderGraphView',
  'toast', 'downloadBlob', 'showProjectName'];

// host: a function (command, args) → answer or Promise, or undefined for a
// plain browser. keep: page functions left real.
// A page element with just what the data services touch.
function fakeElement() {
  const classes = new Set();
  return {
    textContent: '',
    value: '',
    classList: {
      toggle(name, on) { if (on) classes.add(name); else classes.delete(name); },
      contains(name) { return classes.has(name); },
    },
  };
}

function loadPage({ storage = new MemoryStorage(), host, keep = [], elements = {} } = {}) {
  const calls = [];
  const window = {};
  if (host) window.quarnHost = { invoke: (command, args) => host(command, args) };
  const ctx = loadCore({
    localStorage: storage,
    window,
    document: { getElementById: (id) => elements[id] || null },
    TextDecoder,
    // Late-bound, so node:test's mocked timers reach the page too.
    setTimeout: (...args) => globalThis.setTimeout(...args),
    clearTimeout: (...args) => globalThis.clearTimeout(...args),
  });
  for (const name of PAGE_CALLS) {
    if (!keep.includes(name)) ctx[name] = (...args) => { calls.push([name, ...args]); };
  }
  // Confirmations are answered at once.
  ctx.openModal = (html, okText, okAction) => {
    calls.push(['openModal', html, okText]);
    if (!keep.includes('openModal')) okAction();
  };
  const named = (name) => calls.filter((c) => c[0] === name).map((c) => c.slice(1));
  const toasts = () => named('toast').map((c) => c[0]);
  return { ctx, calls, storage, named, toasts };
}

module.exports = { loadPage, MemoryStorage, fakeElement };
