'use strict';
// The engines in Chromium against build/web: the page starts once every
// engine is ready, the engines are WebAssembly and draw the demonstration
// charts as the golden files; a page whose engine cannot start opens its
// shell with one message naming the component, and the stored draft stays.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { useBrowserSession } = require('./lib/browser');

const ROOT = path.resolve(__dirname, '..');
const BROWSER_KEY = 'quarn.project.v1.local';
const session = useBrowserSession();

async function openPage(prepare) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (prepare) await prepare(page, context);
  await page.goto(session.server.url + '/app/index.html');
  return { context, page, errors };
}

test('the engines are ready, WebAssembly, and draw the golden charts', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openPage();
  await page.waitForSelector('#navTables [data-table-id]');
  const demo = JSON.parse(fs.readFileSync(path.join(ROOT, 'engine/tests/fixtures/demo_graphs.json'), 'utf8'));
  const inPage = await page.evaluate(async ({ graphs, tables }) => {
    const ready = await Promise.all([QuarnStats.ready, QuarnChart.ready]);
    const byId = Object.fromEntries(tables.map((t) => [t.id, t]));
    return {
      ready: ready[0] === QuarnStats && ready[1] === QuarnChart,
      javascriptBuild: typeof createQuarnJs_chart !== 'undefined' || typeof createQuarnJs_stats !== 'undefined',
      svgs: graphs.map((g) => QuarnChart.render(g, byId[g.tableId]).svg),
    };
  }, demo);
  assert.strictEqual(inPage.ready, true);
  assert.strictEqual(inPage.javascriptBuild, false);
  demo.graphs.forEach((g, i) => {
    assert.strictEqual(inPage.svgs[i], fs.readFileSync(path.join(ROOT, 'engine/tests/golden', `${g.id}.svg`), 'utf8'), g.id);
  });
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// Ways an engine script can fail, and the component the message must name.
const FAILURES = [
  {
    what: 'the chart script is missing',
    prepare: (page) => page.route('**/app/js/chart.js*', (route) => route.fulfill({ status: 404, body: '' })),
    names: ['图表引擎 QuarnChart'],
  },
  {
    what: 'the web engine refuses every WebAssembly module',
    prepare: (page) => page.addInitScript(() => {
      const refuse = () => { throw new WebAssembly.CompileError('refused by this page'); };
      WebAssembly.Module = function Module() { refuse(); };
      WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('refused by this page'));
    }),
    names: ['统计引擎 QuarnStats', '图表引擎 QuarnChart', '拼图引擎 QuarnBlot', '示意图引擎 QuarnSchematic'],
  },
];

for (const { what, prepare, names } of FAILURES) {
  test(`when ${what}, the shell says so once and the stored draft stays`, { timeout: 60000 }, async () => {
    const draft = JSON.stringify({ format: 'quarn', version: 1, project: { name: '我的实验', tables: [] } });
    const { context, page } = await openPage(async (p) => {
      await p.addInitScript(([key, text]) => {
        if (!sessionStorage.getItem('seeded')) {
          localStorage.setItem(key, text);
          sessionStorage.setItem('seeded', '1');
        }
      }, [BROWSER_KEY, draft]);
      await prepare(p);
    });
    await page.waitForSelector('#modalRoot .modal-title');
    const shown = await page.evaluate(() => ({
      dialogs: document.querySelectorAll('#modalRoot .modal').length,
      title: document.querySelector('#modalRoot .modal-title').textContent,
      text: document.querySelector('#modalRoot .modal-text').textContent,
      buttons: document.querySelectorAll('#modalRoot button').length,
      project: typeof state === 'object' ? state.project : 'no state',
      topbar: !!document.querySelector('.topbar') && document.querySelector('.topbar').getBoundingClientRect().height > 0,
    }));
    assert.strictEqual(shown.dialogs, 1);
    assert.strictEqual(shown.title, '工作台无法启动');
    for (const name of names) assert.ok(shown.text.includes(name), `${shown.text} names ${name}`);
    assert.match(shown.text, /已保存的草稿保持不变/);
    assert.strictEqual(shown.buttons, 0, 'nothing to click that would carry on');
    assert.strictEqual(shown.project, null, 'no project installed');
    assert.strictEqual(shown.topbar, true, 'the shell is shown');

    await page.waitForTimeout(800);  // longer than the autosave delay
    await page.reload();
    await page.waitForSelector('#modalRoot .modal-title');
    assert.strictEqual(await page.evaluate((k) => localStorage.getItem(k), BROWSER_KEY), draft);
    await context.close();
  });
}
