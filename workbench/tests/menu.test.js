'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadCore } = require('./load-core');

function memoryStorage(entries) {
  const map = new Map(Object.entries(entries || {}));
  return { getItem: (k) => (map.has(k) ? map.get(k) : null), setItem: (k, v) => map.set(k, String(v)) };
}

// The page with its commands, toasts and dialogs recorded instead of run.
function menuPage({ recent, host } = {}) {
  const window = {};
  const hostCalls = [];
  if (host) window.quarnHost = { invoke: (command, args) => { hostCalls.push([command, args]); return Promise.resolve(null); } };
  const storage = memoryStorage(recent === undefined ? {} : { 'quarn.recent.v1': recent });
  const ctx = loadCore({ window, localStorage: storage });
  const seen = [];
  ctx.runCommand = (name, target, arg) => { seen.push(arg === undefined ? [name] : [name, arg]); return true; };
  ctx.toast = (text) => seen.push(['toast', text]);
  ctx.openProjectNative = () => seen.push(['openProjectNative']);
  ctx.openProjectByPath = (path) => seen.push(['openProjectByPath', path]);
  ctx.openModal = (html, okText, ok) => seen.push(['modal', html, okText, ok]);
  return { ctx, seen, hostCalls };
}

// [menu action, what the page does]
const MENU_CASES = [
  ['save', ['save']],
  ['save-as', ['saveAs']],
  ['open', ['openProjectNative']],
  ['export-png', ['exportPng']],
  ['export-pdf', ['exportPdf']],
  ['export-svg', ['exportSvg']],
  ['new-chart', ['new']],
  ['import-csv', ['importCsv']],
  ['toggle-inspector', ['toggleInspector']],
  ['my-projects', ['myProjects']],
  ['delete-project', ['deleteProject']],
  ['support', ['support']],
  ['lang-zh', ['applyPref', 'zh']],
  ['lang-en', ['applyPref', 'en']],
  ['theme-light', ['applyPref', 'light']],
  ['theme-dark', ['applyPref', 'dark']],
];

test('each native menu action runs its operation once', () => {
  for (const [action, expected] of MENU_CASES) {
    const { ctx, seen } = menuPage();
    ctx.quarnMenu(action);
    assert.deepStrictEqual(seen, [expected], action);
  }
});

test('menu actions the page does not list are ignored', () => {
  for (const action of ['help', 'reload', 'toString', '__proto__', 'recent-', 'recent-x', 'recent--1', 'SAVE', '']) {
    const { ctx, seen } = menuPage({ recent: JSON.stringify([{ path: '/a.quarn' }]) });
    ctx.quarnMenu(action);
    assert.deepStrictEqual(seen, [], action);
  }
});

const EXPIRED = '该记录已失效，请从「全部项目」中重新打开';
const TWO = JSON.stringify([{ path: '/p/new.quarn', name: 'N', at: 2 }, { path: '/p/old.quarn', name: 'O', at: 1 }]);

// [stored list, action, what happens]
const RECENT_CASES = [
  [TWO, 'recent-0', ['openProjectByPath', '/p/new.quarn']],
  [TWO, 'recent-1', ['openProjectByPath', '/p/old.quarn']],
  [TWO, 'recent-3', ['toast', EXPIRED]],
  [TWO, 'recent-2', ['toast', EXPIRED]],
  [undefined, 'recent-0', ['toast', EXPIRED]],
  ['not json', 'recent-0', ['toast', EXPIRED]],
  ['{"0":{"path":"/x"}}', 'recent-0', ['toast', EXPIRED]],
];

test('a recent-N action opens entry N of the recent list, or says the entry has expired', () => {
  for (const [recent, action, expected] of RECENT_CASES) {
    const { ctx, seen } = menuPage({ recent });
    ctx.quarnMenu(action);
    assert.deepStrictEqual(seen, [expected], action + ' with ' + recent);
  }
});

test('quarnUpdate answers confirm-close with the quit dialog and ignores calls without a state', () => {
  const { ctx, seen, hostCalls } = menuPage({ host: true });
  for (const payload of [undefined, null, 'confirm-close', {}, { manual: true }]) ctx.quarnUpdate(payload);
  assert.deepStrictEqual(seen, []);
  ctx.quarnUpdate({ state: 'confirm-close' });
  ctx.quarnUpdate({ state: 'confirm-close' });
  assert.strictEqual(seen.length, 2, 'each close request opens the dialog again');
  const [, html, okText, ok] = seen[0];
  assert.match(html, /退出 Vantri Quarn/);
  assert.match(html, /当前项目已自动保存，确定要关闭软件吗？/);
  assert.strictEqual(okText, '退出');
  assert.deepStrictEqual(hostCalls, [], 'nothing is sent before the confirmation');
  let flushed = 0;
  ctx.writeOnUnload = () => { flushed += 1; };
  ok();
  assert.deepStrictEqual(hostCalls.map((c) => c[0]), ['quit_app']);
  assert.strictEqual(flushed, 1, 'the pending autosave is written before quitting');
});

test('other update states go to the update handling', () => {
  const { ctx, seen } = menuPage({ host: true });
  ctx.quarnUpdate({ state: 'available', version: '0.4.0' });
  assert.deepStrictEqual(seen.map((s) => s[0]), ['update']);
});
