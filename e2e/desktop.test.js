'use strict';
// The real desktop program under a private X server, driven over CDP: the page
// comes from the embedded table, the bridge is in place before the page's
// scripts, menu keys reach quarnMenu, a close request reaches quarnUpdate and
// the window stays, quit_app ends with 0, and local storage survives a restart.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { ROOT, WEB_ROOT, APP_ORIGIN, WINDOW_TITLE, waitFor, useDesktopSession, projectsFolderOf } = require('./lib/desktop');

const session = useDesktopSession();
const { skip } = session;

function start(home) {
  return session.launch({ home });
}

// What an XMLHttpRequest for `url` gets from the page's origin.
function request(page, url) {
  return page.evaluate(
    (u) =>
      new Promise((resolve) => {
        const xhr = new XMLHttpRequest();
        xhr.open('GET', u);
        xhr.onload = () => resolve({ ok: true, status: xhr.status, text: xhr.responseText, type: xhr.getResponseHeader('content-type') });
        xhr.onerror = () => resolve({ ok: false, status: xhr.status });
        xhr.send();
      }),
    url,
  );
}

// Calls a host command from the page; answers {ok, value} or {ok: false, error}.
function invoke(page, command, args) {
  return page.evaluate(
    ([c, a]) =>
      window.quarnHost.invoke(c, a).then(
        (value) => ({ ok: true, value }),
        (error) => ({ ok: false, error: String(error) }),
      ),
    [command, args],
  );
}

test('desktop program', { skip, timeout: 180000 }, async (t) => {
  const home = session.newHome();
  const host = await start(home);
  const page = await host.page();
  await page.waitForLoadState('load');

  await t.test('shows the embedded start page in a window sized for its monitor', async () => {
    assert.strictEqual(page.url(), `${APP_ORIGIN}/app/index.html`);
    const types = { 'app/index.html': /^text\/html/, 'app/js/app.js': /^text\/javascript/, 'app/app.css': /^text\/css/ };
    for (const [file, type] of Object.entries(types)) {
      const served = await request(page, `/${file}?v=38`);
      assert.ok(served.ok, file);
      assert.strictEqual(served.status, 200, file);
      assert.match(served.type, type, file);
      assert.strictEqual(served.text, fs.readFileSync(path.join(WEB_ROOT, file), 'utf8'), file);
    }
    const missing = await request(page, '/app/not-there.js');
    assert.strictEqual(missing.ok, false, 'a path outside the table is not served');
    const outside = await request(page, '/../../etc/hostname');
    assert.strictEqual(outside.ok, false, 'nothing comes from the file system');

    assert.deepStrictEqual(await host.windowTitles(), [WINDOW_TITLE], 'one window, with its title');
    const geometry = await page.evaluate(() => ({ width: innerWidth, x: screenX, y: screenY }));
    // 1920 × 1080 at scale 1: 1360 × 860, centred.
    assert.deepStrictEqual(geometry, { width: 1360, x: 280, y: 110 });
  });

  await t.test('runs the engines as WebAssembly inside the web engine', async () => {
    // Records every compilation of the component scripts: Qt 6.4's engine
    // refuses synchronous compilation of large modules on the main thread, and
    // the scripts then instantiate their engine asynchronously.
    await page.addInitScript(() => {
      const real = WebAssembly;
      const compiled = (window.__wasmCompiled = []);
      const Module = function Module(bytes) {
        try {
          const module = new real.Module(bytes);
          compiled.push({ size: bytes.byteLength, path: 'synchronous' });
          return module;
        } catch (e) {
          compiled.push({ size: bytes.byteLength, path: 'refused', error: e.name });
          throw e;
        }
      };
      Module.prototype = real.Module.prototype;
      const instantiate = (bytes, imports) => real.instantiate(bytes, imports).then((result) => {
        compiled.push({ size: bytes.byteLength, path: 'asynchronous' });
        return result;
      });
      window.WebAssembly = Object.create(real, { Module: { value: Module }, instantiate: { value: instantiate } });
    });
    await page.reload({ waitUntil: 'load' });
    // The engine components: every page script that starts an engine.
    const scripts = path.join(WEB_ROOT, 'app/js');
    const globals = fs.readdirSync(scripts)
      .map((f) => fs.readFileSync(path.join(scripts, f), 'utf8').match(/quarnEngine\('(\w+)'/))
      .filter(Boolean)
      .map((m) => m[1]);
    assert.ok(globals.includes('QuarnStats') && globals.includes('QuarnChart'), globals.join());
    const a = [5.1, 4.8, 6.2, 5.9, 5.5], b = [6.9, 7.4, 6.1, 8.0, 7.7];
    const inPage = await page.evaluate(
      async ([x, y, names]) => {
        await Promise.all(names.map((name) => window[name].ready));
        const r = QuarnStats.tTest(x, y);
        return {
          test: { t: r.t, df: r.df, p: r.p },
          svg: QuarnChart.render({}, undefined).svg.slice(0, 4),
          compiled: window.__wasmCompiled,
        };
      },
      [a, b, globals],
    );
    const { QuarnStats } = require(path.join(WEB_ROOT, 'app/js/stats.js'));
    const inNode = QuarnStats.tTest(a, b);
    assert.deepStrictEqual(inPage.test, { t: inNode.t, df: inNode.df, p: inNode.p });
    for (const v of Object.values(inPage.test)) assert.ok(Number.isFinite(v), `${v} is a number`);
    assert.strictEqual(inPage.svg, '<svg');
    // Each engine script compiled its module once, as WebAssembly, by whichever path the page allowed.
    const engines = inPage.compiled.filter((c) => c.path !== 'refused');
    assert.strictEqual(engines.length, globals.length, JSON.stringify(inPage.compiled));
    for (const c of engines) assert.ok(c.size > 4096, JSON.stringify(c));
    t.diagnostic(`engine compilations: ${JSON.stringify(inPage.compiled)}`);

    // The same drawings as everywhere else, to the byte.
    const demo = JSON.parse(fs.readFileSync(path.join(ROOT, 'engine/tests/fixtures/demo_graphs.json'), 'utf8'));
    const drawn = await page.evaluate(({ graphs, tables }) => {
      const byId = Object.fromEntries(tables.map((t) => [t.id, t]));
      return graphs.map((g) => QuarnChart.render(g, byId[g.tableId]).svg);
    }, demo);
    demo.graphs.forEach((g, i) => {
      assert.strictEqual(drawn[i], fs.readFileSync(path.join(ROOT, 'engine/tests/golden', `${g.id}.svg`), 'utf8'), g.id);
    });
    const blot = JSON.parse(fs.readFileSync(path.join(ROOT, 'engine/tests/fixtures/demo_blot.json'), 'utf8'));
    assert.strictEqual(await page.evaluate((record) => QuarnBlot.render(record).svg, blot),
      fs.readFileSync(path.join(ROOT, 'engine/tests/golden/b_demo_1.svg'), 'utf8'), 'b_demo_1');
  });

  await t.test('starts the workbench in desktop mode with the demonstration project', async () => {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.waitForFunction(() => typeof state !== 'undefined' && state.project && !document.getElementById('welcome'),
      null, { timeout: 10000 });
    const shown = await page.evaluate(() => ({
      desktop: document.documentElement.classList.contains('is-desktop'),
      mode: document.getElementById('modeLabel').textContent,
      tables: state.project.tables.length,
      graphs: state.project.graphs.length,
      blots: state.project.blots.length,
      view: state.view,
      title: activeTable().name,
      cells: document.querySelectorAll('#gridWrap [contenteditable]').length,
    }));
    const { cells, ...project } = shown;
    assert.deepStrictEqual(project, {
      desktop: true, mode: '桌面版 v0.3.22', tables: 7, graphs: 8, blots: 1, view: 'data', title: '转染效率 · 四组',
    });
    assert.ok(cells >= 32, `the grid shows the first table (${cells} boxes)`);
    // The first start writes the project back under the desktop key.
    await page.waitForFunction(() => localStorage.getItem('quarn.project.v1') !== null, null, { timeout: 5000 });
    assert.deepStrictEqual(errors, []);
  });

  await t.test('puts the bridge in place before the page runs its first script', async () => {
    await page.addInitScript(() => {
      window.__bridgeAtFirstScript = null;
      // Runs at the microtask checkpoint the parser makes before executing a script.
      new MutationObserver((records, observer) => {
        for (const record of records)
          for (const node of record.addedNodes)
            if (node.nodeName === 'SCRIPT' && window.__bridgeAtFirstScript === null) {
              window.__bridgeAtFirstScript = typeof window.quarnHost;
              observer.disconnect();
              return;
            }
      }).observe(document, { childList: true, subtree: true });
    });
    await page.reload({ waitUntil: 'load' });
    assert.strictEqual(await page.evaluate(() => window.__bridgeAtFirstScript), 'object');
    const bridge = await page.evaluate(() => {
      const descriptor = Object.getOwnPropertyDescriptor(window, 'quarnHost');
      return { invoke: typeof window.quarnHost.invoke, writable: descriptor.writable, configurable: descriptor.configurable };
    });
    assert.deepStrictEqual(bridge, { invoke: 'function', writable: false, configurable: false });
  });

  await t.test('answers commands and rejects bad calls through the bridge', async () => {
    fs.mkdirSync(projectsFolderOf(home), { recursive: true });
    const file = path.join(projectsFolderOf(home), 'round trip.quarn');
    const content = '{"name":"实验 A","tables":[]}';
    assert.deepStrictEqual(await invoke(page, 'save_project_to', { path: file, content }), { ok: true, value: file });
    assert.strictEqual(fs.readFileSync(file, 'utf8'), content);
    assert.deepStrictEqual(await invoke(page, 'read_project_file', { path: file }), {
      ok: true,
      value: { path: file, content },
    });
    assert.deepStrictEqual(await invoke(page, 'open_external', { url: 'http://quarn.vantri.example' }), {
      ok: false,
      error: '不支持的链接',
    });
    assert.deepStrictEqual(await invoke(page, 'update_install'), {
      ok: true,
      value: { ok: false, error: '当前没有可用更新' },
    });
    assert.deepStrictEqual(await invoke(page, 'set_recent_projects', { paths: [file] }), { ok: true, value: null });

    const other = path.join(home, 'keep.json');
    fs.writeFileSync(other, '{}');
    assert.deepStrictEqual(await invoke(page, 'delete_project_file', { path: other }), {
      ok: false,
      error: '只允许删除 .quarn 项目文件',
    });
    assert.ok(fs.existsSync(other));

    const bad = await Promise.all([
      invoke(page, 'format_disk', {}),
      invoke(page, 'save_project_to', { path: file }),
      invoke(page, 'read_project_file', { path: 42 }),
      invoke(page, 'set_recent_projects', { paths: 'one' }),
    ]);
    assert.deepStrictEqual(
      bad.map((r) => r.ok),
      [false, false, false, false],
    );
    for (const r of bad) assert.ok(r.error.length > 0);
    assert.strictEqual(fs.readFileSync(file, 'utf8'), content, 'a rejected call does not run');
  });

  await t.test('menu accelerators reach quarnMenu in order', async () => {
    await page.evaluate(() => {
      window.__menu = [];
      window.quarnMenu = (id) => window.__menu.push(id);
    });
    await host.pressKeys('ctrl+i', 'ctrl+shift+s', 'ctrl+u', 'ctrl+o');
    const seen = await waitFor(
      () => page.evaluate(() => (window.__menu.length >= 3 ? window.__menu : null)),
      { what: 'menu actions in the page' },
    );
    // check-update (Ctrl+U) is the host's own and never reaches the page.
    assert.deepStrictEqual(seen, ['toggle-inspector', 'save-as', 'open']);
  });

  await t.test('a close request goes to quarnUpdate and the window stays', async () => {
    await page.evaluate(() => {
      window.__update = [];
      window.quarnUpdate = (payload) => window.__update.push(payload);
    });
    await host.pressKeys('ctrl+w'); // 退出: the window's own close request
    const seen = await waitFor(
      () => page.evaluate(() => (window.__update.length ? window.__update : null)),
      { what: 'the close request in the page' },
    );
    assert.deepStrictEqual(seen, [{ state: 'confirm-close' }]);
    assert.ok(host.running());
    assert.strictEqual((await host.windowTitles()).length, 1);
    assert.strictEqual(await page.evaluate(() => 6 * 7), 42);
  });

  await t.test('quit_app ends with 0 and local storage survives a restart', async () => {
    const marker = `kept-${Date.now()}-${Math.random()}`;
    await page.evaluate((m) => localStorage.setItem('quarn.e2e.marker', m), marker);
    await page.evaluate(() => {
      window.quarnHost.invoke('quit_app');
    }).catch(() => {}); // the page may go away before the evaluation answers
    const ended = await Promise.race([host.exited, new Promise((r) => setTimeout(() => r('still running'), 15000))]);
    assert.deepStrictEqual(ended, { code: 0, signal: null });

    const again = await start(home);
    const second = await again.page();
    await second.waitForLoadState('load');
    assert.strictEqual(await second.evaluate(() => localStorage.getItem('quarn.e2e.marker')), marker);
    await second.evaluate(() => {
      window.quarnHost.invoke('quit_app');
    }).catch(() => {}); // the page may go away before the evaluation answers
    assert.deepStrictEqual(await again.exited, { code: 0, signal: null });
  });
});

