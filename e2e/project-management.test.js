'use strict';
// The real desktop program against an update manifest served on loopback:
// the start-up announcement; project files saved, listed in the native
// menu's recent submenu and opened from it, batch-deleted from the
// my-projects dialog, a new project and deleting the current one; then
// manual checks, a download whose digest does not match, and one that is
// launched: the program ends and the launcher opens the installer once it
// has gone.
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { PROGRAM, waitFor, delay, startXvfb, launchHost, makeHome, removeHome } = require('./lib/desktop');
const { toastText } = require('./lib/toast');

const built = fs.existsSync(PROGRAM);
const skip = built ? false : 'the desktop program is not built (build/bin/quarn)';

// A Linux update is a Debian package: its name ends in .deb and its bytes begin as one.
const INSTALLER = Buffer.concat([Buffer.from('!<arch>\ndebian-binary   '), Buffer.alloc(3 * 1024 * 1024, 7)]);
const INSTALLER_SHA = crypto.createHash('sha256').update(INSTALLER).digest('hex');

// The update site on 127.0.0.1: the manifest the test sets and the installer,
// sent in blocks so the download takes a moment. Requests are counted.
function startUpdateSite() {
  const site = { manifest: null, requests: [] };
  const server = http.createServer((req, res) => {
    site.requests.push({ url: req.url, agent: req.headers['user-agent'] });
    if (req.url === '/version.json' && site.manifest) {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(site.manifest));
    } else if (req.url === '/downloads/Quarn-0.3.23-setup.deb') {
      res.writeHead(200, { 'Content-Length': INSTALLER.length });
      let sent = 0;
      const block = 256 * 1024;
      const timer = setInterval(() => {
        res.write(INSTALLER.subarray(sent, sent + block));
        sent += block;
        if (sent >= INSTALLER.length) {
          clearInterval(timer);
          res.end();
        }
      }, 40);
      res.on('close', () => clearInterval(timer));
    } else {
      res.writeHead(404);
      res.end('not here');
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      site.root = `http://127.0.0.1:${server.address().port}`;
      site.close = () => new Promise((done) => { server.closeAllConnections(); server.close(done); });
      resolve(site);
    });
  });
}

let xvfb = null;
let site = null;
let host = null;
let home = null;

test.before(async () => {
  if (!built) return;
  xvfb = await startXvfb();
  site = await startUpdateSite();
});

test.after(async () => {
  if (host) await host.stop();
  if (xvfb) await xvfb.stop();
  if (site) await site.close();
  if (home) removeHome(home);
});

// Waits until the selector matches (the web engine is too old for Playwright's visibility checks).
const present = (page, selector) =>
  waitFor(() => page.evaluate((s) => document.querySelector(s) !== null, selector), { what: selector });
const clickModalOk = (page) => page.click('#modalRoot [data-modal-ok]', { force: true });
const recentPaths = (page) => page.evaluate(() => recentProjects().map((e) => e.path));

async function waitForToast(page, start) {
  return waitFor(async () => {
    const text = await toastText(page);
    return text.startsWith(start) ? text : null;
  }, { what: `the toast "${start}"` });
}

// Opens the File menu with a click on its title and picks the first recent item.
async function chooseFirstRecentItem() {
  const id = await host.windowId();
  await host.xdotool(['windowfocus', '--sync', id]);
  await host.xdotool(['mousemove', '--window', id, '18', '10', 'click', '1']);
  await delay(400);
  // 新建项目, 打开项目..., 最近打开 ▸ then its first entry.
  for (const key of ['Down', 'Down', 'Down', 'Right']) {
    await host.xdotool(['key', key]);
    await delay(150);
  }
  await host.xdotool(['key', 'Return']);
}

test('desktop project management and updates', { skip, timeout: 240000 }, async (t) => {
  home = makeHome();
  const bin = path.join(home, 'bin');
  fs.mkdirSync(bin);
  fs.mkdirSync(path.join(home, 'tmp'));
  // The desktop's opener, replaced: it notes what it was asked to open.
  fs.writeFileSync(path.join(bin, 'xdg-open'), '#!/bin/sh\nprintf "%s" "$1" > "$HOME/opened.txt"\n', { mode: 0o755 });
  site.manifest = { version: '0.3.23', notes: '说明', file_name: 'Quarn-0.3.23-setup.deb', sha256: '0'.repeat(64) };
  host = await launchHost({
    display: xvfb.display,
    home,
    extraEnv: {
      QUARN_WEBSITE_ROOT: site.root,
      QUARN_ALLOW_LOOPBACK_HTTP: '1',
      TMPDIR: path.join(home, 'tmp'),
      PATH: `${bin}:${process.env.PATH}`,
    },
  });
  const page = await host.page();
  await present(page, '#gridWrap [contenteditable]');
  // The update states the page receives, with their arrival times; each is also
  // reported on the console with the dialog's texts after it, since the page goes
  // away soon after the last one.
  const reported = [];
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('quarn-update ')) reported.push(JSON.parse(text.slice('quarn-update '.length)));
  });
  await page.evaluate(() => {
    window.__updates = [];
    const handle = window.quarnUpdate;
    window.quarnUpdate = (p) => {
      window.__updates.push(Object.assign({ at: performance.now() }, p));
      handle(p);
      const text = (id) => document.getElementById(id).textContent;
      console.log('quarn-update ' + JSON.stringify({ p, status: text('updSpeed'), tip: text('updTip') }));
    };
  });

  await t.test('the start-up check announces the update with the pill and the dialog', async () => {
    await waitFor(() => page.evaluate(() => !document.getElementById('updPill').hidden), { what: 'the update pill' });
    assert.strictEqual(await page.textContent('#updPillText'), '新版本 v0.3.23');
    assert.strictEqual(await page.evaluate(() => document.getElementById('updateMask').hidden), false);
    assert.strictEqual(await page.textContent('#updTitle'), 'Vantri 0.3.23');
    assert.strictEqual(await page.textContent('#updSub'), '当前 v0.3.22 · 最新 v0.3.23');
    const check = site.requests.find((r) => r.url === '/version.json');
    assert.strictEqual(check.agent, 'Vantri-Quarn/0.3.22');
    await page.click('#updLater', { force: true });
    assert.strictEqual(await page.evaluate(() => document.getElementById('updateMask').hidden), true);
    assert.ok(Number(await page.evaluate(() => localStorage.getItem('quarn_update_snooze'))) > Date.now());
  });

  const saved = [];
  await t.test('three saved projects are listed in the recent submenu, which opens them', async () => {
    for (const name of ['细胞活力', '剂量反应', '转染效率']) {
      await page.click('.topbar [data-cmd="new"]', { force: true });
      await clickModalOk(page);
      assert.strictEqual(await waitForToast(page, '已新建项目'), '已新建项目');
      await page.evaluate((n) => {
        const box = document.getElementById('projectName');
        box.value = n;
        box.dispatchEvent(new Event('input', { bubbles: true }));
      }, name);
      await page.click('.topbar [data-cmd="save"]', { force: true });
      const shown = await waitForToast(page, '已保存到我的项目：');
      const file = shown.slice('已保存到我的项目：'.length);
      assert.strictEqual(path.basename(file), name + '.quarn');
      assert.ok(fs.existsSync(file));
      saved.unshift(file);
    }
    assert.deepStrictEqual(await recentPaths(page), saved);

    // The newest entry through the native menu, while another project is shown.
    await page.click('.topbar [data-cmd="new"]', { force: true });
    await clickModalOk(page);
    await chooseFirstRecentItem();
    assert.strictEqual(await waitForToast(page, '已打开项目：'), '已打开项目：转染效率');
    assert.strictEqual(await page.evaluate(() => state.filePath), saved[0]);
  });

  await t.test('my projects deletes two files from disk at once', async () => {
    await page.evaluate(() => quarnMenu('my-projects'));
    await present(page, '#modalRoot .project-row');
    assert.strictEqual(await page.locator('#modalRoot .project-row').count(), 3);
    for (const file of saved.slice(1)) {
      await page.click(`#modalRoot .project-pick[data-path="${file}"]`, { force: true });
    }
    assert.strictEqual(await page.textContent('#modalRoot [data-cmd="projectsDeleteSelected"]'), '删除所选（2）');
    await page.click('#modalRoot [data-cmd="projectsDeleteSelected"]', { force: true });
    assert.match(await page.textContent('#modalRoot .modal-text'), /确定删除所选 2 个项目文件？/);
    await clickModalOk(page);
    assert.strictEqual(await waitForToast(page, '已删除'), '已删除 2 个项目');
    for (const file of saved.slice(1)) assert.ok(!fs.existsSync(file), file);
    assert.ok(fs.existsSync(saved[0]));
    assert.deepStrictEqual(await recentPaths(page), [saved[0]]);
    assert.strictEqual(await page.locator('#modalRoot .project-row').count(), 1);
    // Deleting files acts on those files only: the open project stays as it was.
    assert.notStrictEqual(await page.evaluate(() => state.project.blank), true);
    await page.click('#modalRoot [data-modal-cancel]', { force: true });
  });

  await t.test('new project by the menu key, then deleting the opened project removes its file', async () => {
    await host.pressKeys('ctrl+n');
    await present(page, '#modalRoot [data-modal-ok]');
    assert.strictEqual(await page.textContent('#modalRoot .modal-title'), '新建项目');
    await clickModalOk(page);
    assert.strictEqual(await waitForToast(page, '已新建项目'), '已新建项目');
    assert.strictEqual(await page.evaluate(() => state.project.tables.length), 1);

    await page.evaluate(() => quarnMenu('my-projects'));
    await page.click(`#modalRoot [data-cmd="projectOpen"][data-path="${saved[0]}"]`, { force: true });
    assert.strictEqual(await waitForToast(page, '已打开项目：'), '已打开项目：转染效率');
    await page.evaluate(() => quarnMenu('delete-project'));
    assert.match(await page.textContent('#modalRoot .modal-text'), /确定删除「转染效率」？文件会移到系统回收站。/);
    await clickModalOk(page);
    assert.strictEqual(await waitForToast(page, '项目已删除'), '项目已删除');
    assert.ok(!fs.existsSync(saved[0]));
    assert.deepStrictEqual(await recentPaths(page), []);
    assert.deepStrictEqual(await page.evaluate(() => [state.filePath, state.project.blank, state.project.tables.length]), [null, true, 0]);
  });

  await t.test('manual checks: from the check\'s start to the pill shown', async () => {
    const times = [];
    for (let i = 0; i < 5; i++) {
      await page.evaluate(() => {
        document.getElementById('updPill').hidden = true;
        window.__updates = [];
        window.__pillShownAt = null;
        new MutationObserver((records, observer) => {
          if (!document.getElementById('updPill').hidden) {
            window.__pillShownAt = performance.now();
            observer.disconnect();
          }
        }).observe(document.getElementById('updPill'), { attributes: true });
      });
      await host.pressKeys('ctrl+u');
      const figure = await waitFor(() => page.evaluate(() => {
        const checking = window.__updates.find((u) => u.state === 'checking');
        return checking && window.__pillShownAt !== null ? window.__pillShownAt - checking.at : null;
      }), { what: 'the pill after a manual check' });
      times.push(figure);
      assert.strictEqual(await page.evaluate(() => document.getElementById('updateMask').hidden), false, 'manual: shown despite the snooze');
      await page.click('#updClose', { force: true });
    }
    times.sort((a, b) => a - b);
    console.log(`update check start to pill shown (loopback manifest), ms: median ${times[2].toFixed(1)}, min ${times[0].toFixed(1)}, max ${times[4].toFixed(1)}`);
  });

  await t.test('a download whose digest does not match is deleted and never run', async () => {
    await page.click('#updPill', { force: true });
    await page.click('#updNow', { force: true });
    const tip = await waitFor(async () => {
      const text = await page.textContent('#updTip');
      return text.includes('请重试') ? text : null;
    }, { what: 'the failure display' });
    assert.strictEqual(tip, '安装包校验失败，已删除下载的文件，请重试或前往官网下载。');
    assert.strictEqual(await page.textContent('#updNow'), '重试');
    assert.deepStrictEqual(fs.readdirSync(path.join(home, 'tmp', 'quarn-update')), []);
    assert.ok(host.running());
  });

  await t.test('a matching download is launched; the program ends and the installer is opened after it', async () => {
    site.manifest = Object.assign({}, site.manifest, { sha256: INSTALLER_SHA.toUpperCase() });
    await page.evaluate(() => { window.__updates = []; });
    await host.pressKeys('ctrl+u');
    await waitFor(() => page.evaluate(() => window.__updates.some((u) => u.state === 'available')), { what: 'a new announcement' });
    reported.length = 0;
    await page.click('#updNow', { force: true });
    await waitFor(() => reported.some((r) => r.p.state === 'installing'), { what: 'the installing state' });
    const states = reported.map((r) => r.p);
    const installing = reported.find((r) => r.p.state === 'installing');
    assert.deepStrictEqual([installing.status, installing.tip], ['安装中…', '正在安装更新，程序将自动重启…']);
    const names = states.map((s) => s.state).filter((s) => s !== 'checking' && s !== 'available');
    assert.strictEqual(names[0], 'downloading');
    assert.deepStrictEqual(names.slice(-2), ['ready', 'installing']);
    const progress = states.filter((s) => s.state === 'progress');
    assert.ok(progress.length >= 1);
    for (let i = 1; i < progress.length; i++) assert.ok(progress[i].received > progress[i - 1].received);
    assert.strictEqual(states.find((s) => s.state === 'ready').received, INSTALLER.length);

    const ended = await Promise.race([host.exited, delay(10000).then(() => 'still running')]);
    assert.deepStrictEqual(ended, { code: 0, signal: null });
    const installer = path.join(home, 'tmp', 'quarn-update', 'Quarn-0.3.23-setup.deb');
    assert.ok(INSTALLER.equals(fs.readFileSync(installer)));
    const opened = path.join(home, 'opened.txt');
    await waitFor(() => fs.existsSync(opened), { what: 'the launcher to open the installer' });
    assert.strictEqual(fs.readFileSync(opened, 'utf8'), installer);
  });
});
