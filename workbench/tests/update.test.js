'use strict';
// The update pill and dialog as the host's update states drive them, the
// reminder snooze and the install button.
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage } = require('./page-harness');

const UPDATE_IDS = ['updPill', 'updPillText', 'updateMask', 'updClose', 'updTitle', 'updSub', 'updNotes',
  'updProgressWrap', 'updFill', 'updPercent', 'updSpeed', 'updTip', 'updDemo', 'updLater', 'updNow'];
const HIDDEN_AT_LOAD = ['updPill', 'updateMask', 'updProgressWrap'];

function element(id) {
  const classes = new Set();
  const listeners = {};
  return {
    id,
    hidden: HIDDEN_AT_LOAD.includes(id),
    textContent: '',
    title: '',
    disabled: false,
    style: {},
    classList: {
      toggle(name, on) { if (on) classes.add(name); else classes.delete(name); },
      contains(name) { return classes.has(name); },
    },
    addEventListener(type, fn) { (listeners[type] = listeners[type] || []).push(fn); },
    click() {
      const event = { defaultPrevented: false, preventDefault() { this.defaultPrevented = true; } };
      for (const fn of listeners.click || []) fn(event);
      return event;
    },
  };
}

// host: command → answer function (a Promise for late answers); none for a browser.
function updatePage({ host, snoozeUntil } = {}) {
  const elements = Object.fromEntries(UPDATE_IDS.map((id) => [id, element(id)]));
  const storage = new MemoryStorage(snoozeUntil === undefined ? {} : { quarn_update_snooze: String(snoozeUntil) });
  const sent = [];
  const page = loadPage({
    storage,
    elements,
    host: host && ((command, args) => {
      sent.push([command, args]);
      return host[command] ? host[command](args) : null;
    }),
  });
  page.ctx.Date.now = () => 1000000;
  const opened = [];
  page.ctx.window.open = (...args) => opened.push(args);
  page.el = elements;
  page.sent = sent;
  page.opened = opened;
  page.state = (payload) => page.ctx.quarnUpdate(payload);
  // What a person sees of the dialog.
  page.view = () => ({
    mask: !elements.updateMask.hidden,
    title: elements.updTitle.textContent,
    sub: elements.updSub.textContent,
    progress: !elements.updProgressWrap.hidden,
    bar: elements.updFill.style.width,
    percent: elements.updPercent.textContent,
    status: elements.updSpeed.textContent,
    tip: elements.updTip.textContent,
    tipError: elements.updTip.classList.contains('is-error'),
    now: [elements.updNow.textContent, !elements.updNow.disabled],
    later: !elements.updLater.hidden,
  });
  return page;
}

const settle = () => new Promise((resolve) => setImmediate(resolve));
const AVAILABLE = { state: 'available', current: '0.3.22', version: '0.3.23', notes: '改了很多', manual: false };

test('an announcement shows the pill and the dialog with the fixed note', () => {
  const page = updatePage({ host: {} });
  page.state(AVAILABLE);
  assert.strictEqual(page.el.updPill.hidden, false);
  assert.strictEqual(page.el.updPillText.textContent, '新版本 v0.3.23');
  assert.strictEqual(page.el.updPill.title, '发现新版本 v0.3.23，点击查看');
  assert.deepStrictEqual(page.view(), {
    mask: true, title: 'Vantri 0.3.23', sub: '当前 v0.3.22 · 最新 v0.3.23', progress: false, bar: '0%', percent: '0%',
    status: '准备下载…', tip: '', tipError: false, now: ['立即更新', true], later: true,
  });
  assert.strictEqual(page.el.updNotes.textContent, '- 本次更新优化了使用体验，并修复了若干已知问题。');
});

test('the snooze holds back automatic prompts only; the pill and manual checks still show the dialog', () => {
  // [snooze until, manual, dialog shown]; now is 1 000 000.
  const cases = [
    [undefined, false, true],
    ['garbage', false, true],
    [999999, false, true],
    [1000000, false, true],
    [1000001, false, false],
    [1000001, true, true],
  ];
  for (const [until, manual, shown] of cases) {
    const page = updatePage({ host: {}, snoozeUntil: until });
    page.state(Object.assign({}, AVAILABLE, { manual }));
    assert.strictEqual(page.view().mask, shown, `snooze ${until}, manual ${manual}`);
    assert.strictEqual(page.el.updPill.hidden, false);
    if (!shown) {
      page.ctx.runCommand('updOpen');
      assert.strictEqual(page.view().mask, true, 'the pill opens it');
    }
  }
});

test('稍后提醒 and × snooze for 24 hours and close the dialog', () => {
  for (const button of ['updLater', 'updClose']) {
    const page = updatePage({ host: {} });
    page.state(AVAILABLE);
    page.el[button].click();
    assert.strictEqual(page.view().mask, false, button);
    assert.strictEqual(page.storage.getItem('quarn_update_snooze'), String(1000000 + 24 * 3600 * 1000), button);
    assert.deepStrictEqual(page.toasts(), ['已稍后提醒，24 小时内不再自动提示更新'], button);
  }
});

test('check states: toasts for manual checks only; the pill follows the states', () => {
  const page = updatePage({ host: {} });
  page.state({ state: 'checking', manual: false });
  page.state({ state: 'none', version: '0.3.22', manual: false });
  page.state({ state: 'error', message: 'x', manual: false });
  assert.deepStrictEqual(page.toasts(), []);
  page.state({ state: 'checking', manual: true });
  page.state({ state: 'none', version: '0.3.22', manual: true });
  page.state({ state: 'error', message: '服务器返回 HTTP 500', manual: true });
  page.state({ state: 'error', message: '', manual: true });
  assert.deepStrictEqual(page.toasts(), ['正在检查更新…', '已是最新版本 v0.3.22，无需更新',
    '检查更新失败：服务器返回 HTTP 500', '检查更新失败：请稍后重试']);
  assert.strictEqual(page.view().mask, false, 'a failed check opens nothing');

  // [state, pill hidden afterwards] starting from a shown pill
  for (const [state, hidden] of [['none', true], ['downloading', true], ['ready', true], ['installing', true],
    ['checking', false], ['progress', false], ['error', false]]) {
    const p = updatePage({ host: {} });
    p.state(AVAILABLE);
    p.state({ state, version: '0.3.22', received: 1, total: 2, manual: false, message: 'm' });
    assert.strictEqual(p.el.updPill.hidden, hidden, state);
  }
});

test('progress: percentage rounded half up and capped, megabytes with one decimal', () => {
  const MB = 1048576;
  // [received, total, percentage, status]
  const cases = [
    [0, 10 * MB, '0%', '0.0 MB / 10.0 MB'],
    [5 * MB, 10 * MB, '50%', '5.0 MB / 10.0 MB'],
    [1, 200, '1%', '0.0 MB / 0.0 MB'],  // 0.5 % rounds up
    [3, 1000, '0%', '0.0 MB / 0.0 MB'],
    [2 * MB, MB, '100%', '2.0 MB / 1.0 MB'],
    [1572864, 0, '0%', '已下载 1.5 MB'],
    [1572864, undefined, '0%', '已下载 1.5 MB'],
    [1572864, '100', '0%', '已下载 1.5 MB'],
  ];
  for (const [received, total, percent, status] of cases) {
    const page = updatePage({ host: {} });
    page.state({ state: 'progress', received, total });
    const v = page.view();
    assert.deepStrictEqual([v.progress, v.percent, v.bar, v.status], [true, percent, percent, status], `${received}/${total}`);
  }
});

test('立即更新 downloads: downloading, progress, ready and installing texts', async () => {
  let finish;
  const page = updatePage({ host: { update_install: () => new Promise((resolve) => { finish = resolve; }) } });
  page.state(AVAILABLE);
  page.el.updNow.click();
  assert.deepStrictEqual(page.sent.map((c) => c[0]), ['update_install']);
  let v = page.view();
  assert.deepStrictEqual([v.now, v.later, v.progress, v.tip], [['下载中…', false], false, true, '正在下载更新包，请保持网络连接…']);
  page.state({ state: 'downloading', received: 0, total: 4 * 1048576 });
  v = page.view();
  assert.deepStrictEqual([v.mask, v.bar, v.percent, v.status], [true, '0%', '0%', '正在连接…']);
  page.state({ state: 'progress', received: 1048576, total: 4 * 1048576 });
  assert.deepStrictEqual([page.view().percent, page.view().status], ['25%', '1.0 MB / 4.0 MB']);
  page.state({ state: 'ready', received: 4 * 1048576, total: 4 * 1048576 });
  v = page.view();
  assert.deepStrictEqual([v.bar, v.percent, v.status, v.tip, v.tipError, v.now, v.later],
    ['100%', '100%', '下载完成', '下载完成，正在启动安装程序…', false, ['正在安装…', false], false]);
  page.state({ state: 'installing' });
  v = page.view();
  assert.deepStrictEqual([v.bar, v.status, v.tip], ['100%', '安装中…', '正在安装更新，程序将自动重启…']);
  finish({ ok: true });
  await settle();
  assert.strictEqual(page.view().tipError, false);
});

test('install failures show the failure display with 重试, which asks again', async () => {
  // [label, host answer, tip]
  const cases = [
    ['answer false', () => ({ ok: false, error: '下载失败：服务器返回 HTTP 404' }), '下载失败：服务器返回 HTTP 404，请重试或前往官网下载。'],
    ['answer false without text', () => ({ ok: false }), '更新下载失败，请重试或前往官网下载。'],
    ['rejected', () => Promise.reject(new Error('桥断了')), '桥断了，请重试或前往官网下载。'],
  ];
  for (const [label, answer, tip] of cases) {
    const page = updatePage({ host: { update_install: answer } });
    page.state(AVAILABLE);
    page.el.updNow.click();
    await settle();
    const v = page.view();
    assert.deepStrictEqual([v.progress, v.tip, v.tipError, v.now, v.later], [true, tip, true, ['重试', true], true], label);
    page.el.updNow.click();
    assert.strictEqual(page.sent.length, 2, label + ': 重试 sends again');
  }

  const browser = updatePage();
  browser.state(AVAILABLE);
  browser.el.updNow.click();
  assert.strictEqual(browser.view().tip, '当前环境不支持自动更新，请重试或前往官网下载。');
});

test('an install error state shows only while the dialog is open; 立即更新 needs an update', () => {
  const page = updatePage({ host: {} });
  page.state({ state: 'error', message: '安装包校验失败，已删除下载的文件' });
  assert.strictEqual(page.view().mask, false);
  assert.strictEqual(page.view().tip, '');
  page.el.updNow.click();
  page.ctx.runCommand('updOpen');
  assert.deepStrictEqual(page.sent, [], 'nothing announced, nothing to install');

  page.state(AVAILABLE);
  page.state({ state: 'error', message: '安装包校验失败，已删除下载的文件' });
  assert.deepStrictEqual([page.view().tip, page.view().tipError], ['安装包校验失败，已删除下载的文件，请重试或前往官网下载。', true]);
});

test('立即体验 opens the online workbench through the host, falling back to a window', async () => {
  const page = updatePage({ host: { open_external: () => Promise.reject(new Error('不支持的链接')) } });
  page.state(AVAILABLE);
  const event = page.el.updDemo.click();
  assert.ok(event.defaultPrevented);
  assert.deepStrictEqual(page.sent.map((c) => [c[0], c[1].url]), [['open_external', 'https://quarn.vantri.example/app/']]);
  await settle();
  assert.deepStrictEqual(page.opened, [['https://quarn.vantri.example/app/', '_blank']]);
});
