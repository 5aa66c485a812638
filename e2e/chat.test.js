'use strict';
// The support chat panel against a stub chat page: the test serves the chat
// page's address itself and plays the page's side of the message protocol.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');

const session = useBrowserSession();
const CHAT_ORIGIN = 'https://quarn.vantri.example';
const FOREIGN_ORIGIN = 'https://foreign.example';

// The stub records what the panel posts (with the origin it was addressed
// to as seen by the stub) and can report unread counts to its parent.
const STUB = `<!doctype html><title>chat</title><body>stub<script>
  window.received = [];
  addEventListener('message', (e) => { if (e.source === parent) received.push(e.data && e.data.type); });
  window.report = (data) => parent.postMessage(data, '*');
</script>`;

// bypassCSP: the page's policy already refuses frames from other origins;
// lifting it lets a test check the panel's own sender check behind it.
async function openWorkbench({ bypassCSP = false } = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 }, bypassCSP });
  for (const origin of [CHAT_ORIGIN, FOREIGN_ORIGIN]) {
    await context.route(origin + '/**', (route) =>
      route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: STUB }));
  }
  const page = await context.newPage();
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  const frame = await waitForChatFrame(page, CHAT_ORIGIN);
  return { context, page, frame };
}

async function waitForChatFrame(page, origin) {
  for (let i = 0; i < 100; i++) {
    const frame = page.frames().find((f) => f.url().startsWith(origin + '/chat-embed.html'));
    if (frame) {
      await frame.waitForFunction(() => typeof window.report === 'function');
      return frame;
    }
    await page.waitForTimeout(50);
  }
  throw new Error('no chat frame');
}

const badge = (page) => page.evaluate(() => {
  const dot = document.getElementById('supportDot');
  return dot.hidden ? '' : dot.textContent;
});
const noticeShown = (page) => page.evaluate(() => {
  const card = document.querySelector('.chat-notice');
  return !!card && !card.hidden;
});

test('the frame loads the chat address once; open and hide reach it', async () => {
  const { context, page, frame } = await openWorkbench();
  assert.strictEqual(frame.url(), CHAT_ORIGIN + '/chat-embed.html?v=2&site=quarn');
  await page.click('[data-cmd="support"]');
  assert.strictEqual(await page.isVisible('.chat-overlay'), true);
  await page.keyboard.press('Escape');
  assert.strictEqual(await page.isHidden('.chat-overlay'), true);
  await page.click('[data-cmd="support"]');
  await page.click('.chat-bar [data-chat="close"]');
  await frame.waitForFunction(() => received.length === 4);
  assert.deepStrictEqual(await frame.evaluate(() => received),
    ['vantri-chat-open', 'vantri-chat-hide', 'vantri-chat-open', 'vantri-chat-hide']);
  assert.strictEqual(await page.locator('iframe.chat-frame').count(), 1);
  await context.close();
});

test('unread reports while closed: the badge follows, news is announced only above the last count', async () => {
  const { context, page, frame } = await openWorkbench();
  const steps = [[1, '1', true], [2, '2', true], [2, '2', false], [1, '1', false], [3, '3', true], [150, '99+', true]];
  for (const [count, shown, announced] of steps) {
    await page.evaluate(() => { const c = document.querySelector('.chat-notice'); if (c) c.hidden = true; });
    await frame.evaluate((n) => report({ type: 'vantri-chat-unread', count: n, agent: '小林' }), count);
    await page.waitForFunction((s) => {
      const dot = document.getElementById('supportDot');
      return (dot.hidden ? '' : dot.textContent) === s;
    }, shown);
    await page.waitForTimeout(30);
    assert.strictEqual(await noticeShown(page), announced, 'count ' + count);
  }
  assert.strictEqual(await page.textContent('.chat-notice-head'), '客服回复 · 小林');
  await page.waitForFunction(() => document.title.startsWith('● 新消息 · '), null, { timeout: 3000 });
  await page.click('[data-cmd="support"]');
  assert.strictEqual(await badge(page), '');
  assert.strictEqual(await page.title(), 'Vantri Quarn · 在线工作台');
  await context.close();
});

test('messages from another window or another origin are ignored', async () => {
  const { context, page, frame } = await openWorkbench({ bypassCSP: true });
  await page.evaluate(() => window.postMessage({ type: 'vantri-chat-unread', count: 5 }, '*'));
  await page.waitForTimeout(100);
  assert.strictEqual(await badge(page), '');
  // The frame itself navigates to a foreign page, which then reports.
  await frame.evaluate((url) => { location.href = url; }, FOREIGN_ORIGIN + '/chat-embed.html');
  const foreign = await waitForChatFrame(page, FOREIGN_ORIGIN);
  await foreign.evaluate(() => report({ type: 'vantri-chat-unread', count: 7 }));
  await page.waitForTimeout(100);
  assert.strictEqual(await badge(page), '');
  await context.close();
});

test('out of reach, the panel shows a short message and the support address; retry loads the chat page', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  let reachable = false;
  await context.route(CHAT_ORIGIN + '/**', (route) => (reachable
    ? route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: STUB })
    : route.abort('internetdisconnected')));
  const page = await context.newPage();
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  await page.click('[data-cmd="support"]');
  await page.waitForSelector('.chat-offline', { state: 'visible' });
  assert.strictEqual(await page.isHidden('iframe.chat-frame'), true);
  assert.match(await page.textContent('.chat-offline'), /客服暂时连接不上.*support@vantri\.example/s);
  assert.strictEqual(await page.getAttribute('.chat-offline a', 'href'), 'mailto:support@vantri.example');
  assert.strictEqual(page.frames().some((f) => f.url().startsWith(CHAT_ORIGIN)), false, 'no broken page is framed');

  reachable = true;
  await page.click('.chat-offline [data-chat="retry"]');
  const frame = await waitForChatFrame(page, CHAT_ORIGIN);
  assert.strictEqual(await page.isHidden('.chat-offline'), true);
  assert.strictEqual(await page.isVisible('iframe.chat-frame'), true);
  await frame.waitForFunction(() => received.includes('vantri-chat-open'));
  await context.close();
});
