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
  ['help', ['manual']],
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
  for (const action of ['website', 'reload', 'toString', '__proto__', 'recent-', 'recent-x', 'recent--1', 'SAVE', '']) {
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

test('quarnUpdate answers confirm-close with the quit dialog and ignores calls without a state', async () => {
  const { ctx, seen, hostCalls } = menuPage({ host: true });
  ctx.flushAutosave = () => Promise.resolve(true);
  for (const payload of [undefined, null, 'confirm-close', {}, { manual: true }]) ctx.quarnUpdate(payload);
  await settle();
  assert.deepStrictEqual(seen, []);
  ctx.quarnUpdate({ state: 'confirm-close' });
  ctx.quarnUpdate({ state: 'confirm-close' });
  await settle();
  assert.strictEqual(seen.length, 2, 'each close request opens the dialog again');
  assert.deepStrictEqual(hostCalls, [], 'nothing is sent before the confirmation');
});

const settle = () => new Promise((resolve) => setImmediate(resolve));

// The quit dialog on a desktop page whose local storage may refuse and whose
// host answers write_draft and save_project_default as told.
async function quitDialog({ localRefuses, draftWritten, savedTo }) {
  const { loadPage, MemoryStorage } = require('./page-harness');
  const storage = new MemoryStorage();
  storage.refuse = localRefuses;
  const sent = [];
  const page = loadPage({
    storage,
    host: (command, args) => {
      sent.push(command);
      if (command === 'write_draft') return draftWritten;
      if (command === 'save_project_default') return savedTo;
      return null;
    },
  });
  const dialogs = [];
  page.ctx.openModal = (html, okText, okAction, options = {}) => dialogs.push({ html, okText, okAction, options });
  page.ctx.state.project = { name: 'P', tables: [] };
  page.ctx.scheduleSave();
  await page.ctx.showQuitDialog();
  const sentNow = sent.filter((c) => c !== 'set_recent_projects');
  return { ...page, dialogs, sent, sentNow };
}

test('the quit dialog says the project is autosaved only when a store took the pending change', async () => {
  const cases = [
    { label: 'local storage took it', localRefuses: false, draftWritten: false, saved: true },
    { label: 'only the host draft file took it', localRefuses: true, draftWritten: true, saved: true },
    { label: 'neither took it', localRefuses: true, draftWritten: false, saved: false },
  ];
  for (const c of cases) {
    const { dialogs, sentNow, ctx } = await quitDialog(c);
    assert.deepStrictEqual(sentNow, ['write_draft'], c.label + ': the pending autosave is written first');
    assert.strictEqual(ctx.state.saveTimer, null, c.label);
    assert.strictEqual(dialogs.length, 1, c.label);
    const [dialog] = dialogs;
    assert.match(dialog.html, /退出 Vantri Quarn/, c.label);
    assert.strictEqual(dialog.okText, '退出', c.label);
    if (c.saved) {
      assert.match(dialog.html, /当前项目已自动保存，确定要关闭软件吗？/, c.label);
      assert.strictEqual(dialog.options.otherText, undefined, c.label);
    } else {
      assert.doesNotMatch(dialog.html, /已自动保存/, c.label);
      assert.match(dialog.html, /当前项目的改动未能自动保存，退出后将会丢失。/, c.label);
      assert.strictEqual(dialog.options.otherText, '保存当前项目', c.label);
    }
  }
});

test('quitting writes a pending change first; saving from the quit dialog quits once the file is written', async () => {
  const cases = [
    { label: 'quit', press: 'ok', savedTo: null, sent: ['write_draft', 'quit_app'] },
    { label: 'save, written', press: 'other', savedTo: '/p/P.quarn', sent: ['save_project_default', 'write_draft', 'quit_app'] },
    { label: 'save, not written', press: 'other', savedTo: null, sent: ['save_project_default'] },
  ];
  for (const c of cases) {
    const page = await quitDialog({ localRefuses: true, draftWritten: false, savedTo: c.savedTo });
    const [dialog] = page.dialogs;
    page.sent.length = 0;
    page.ctx.state.project.name = 'changed while the dialog was open';
    page.ctx.scheduleSave();
    if (c.press === 'ok') dialog.okAction();
    else dialog.options.otherAction();
    await settle();
    await settle();
    assert.deepStrictEqual(page.sent.filter((s) => s !== 'set_recent_projects'), c.sent, c.label);
  }
});

test('other update states go to the update handling', () => {
  const { ctx, seen } = menuPage({ host: true });
  ctx.quarnUpdate({ state: 'available', version: '0.4.0' });
  assert.deepStrictEqual(seen.map((s) => s[0]), ['update']);
});

// A stand-in for the interface-language module: keeps the chosen language and theme.
function preferences() {
  const chosen = { lang: 'zh', theme: 'light' };
  return {
    lang: () => chosen.lang,
    theme: () => chosen.theme,
    setLang: (value) => { chosen.lang = value === 'en' ? 'en' : 'zh'; },
    setTheme: (value) => { chosen.theme = value === 'dark' ? 'dark' : 'light'; },
  };
}

test('the desktop host is told the language after every language switch, and only then', () => {
  const cases = [
    { label: 'English from the native menu', host: true, actions: ['lang-en'], told: [{ lang: 'en' }] },
    { label: 'back to Chinese', host: true, actions: ['lang-en', 'lang-zh'], told: [{ lang: 'en' }, { lang: 'zh' }] },
    { label: 'a theme switch', host: true, actions: ['theme-dark', 'theme-light'], told: [] },
    { label: 'in a browser', host: false, actions: ['lang-en'], told: [] },
  ];
  for (const c of cases) {
    const { ctx, hostCalls } = menuPage({ host: c.host });
    ctx.QuarnI18n = preferences();
    ctx.syncPrefs = () => {};
    ctx.runCommand = (name, target, value) => ctx.applyPrefValue(target, value);
    for (const action of c.actions) ctx.quarnMenu(action);
    const told = hostCalls.filter((call) => call[0] === 'set_language').map((call) => ({ ...call[1] }));
    assert.deepStrictEqual(told, c.told, c.label);
    assert.strictEqual(ctx.QuarnI18n.lang(), c.actions.includes('lang-en') && c.actions.at(-1) !== 'lang-zh' ? 'en' : 'zh', c.label);
  }
});
