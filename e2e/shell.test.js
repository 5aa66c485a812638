'use strict';
// The workbench page in Chromium against build/web (run `make web` first):
// start-up, autosave, dialogs, navigation, the native-menu entry points,
// desktop mode with a recording bridge, and the layout at three widths.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession, artifactPath } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const BROWSER_KEY = 'quarn.project.v1.local';
const DESKTOP_KEY = 'quarn.project.v1';

const session = useBrowserSession();

// A fresh profile (empty storage) at the given width. In desktop mode a
// bridge is put in place before the page's scripts run; it records every
// command in window.__hostCalls and answers null.
async function openWorkbench({ width = 1400, height = 900, desktop = false } = {}) {
  const context = await session.browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (desktop) {
    await page.addInitScript(() => {
      // The overlay leaves 2.1 s after start-up; on a busy machine that can be
      // before the first table is drawn, so whether it showed is noted when
      // the document is parsed.
      document.addEventListener('DOMContentLoaded', () => {
        const welcome = document.getElementById('welcome');
        window.__welcomeAtStart = !!welcome && getComputedStyle(welcome).display !== 'none';
      });
      window.__hostCalls = [];
      window.quarnHost = {
        invoke(command, args) {
          window.__hostCalls.push([command, JSON.parse(JSON.stringify(args === undefined ? null : args))]);
          return Promise.resolve(null);
        },
      };
    });
  }
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  return { context, page, errors };
}

function storedProject(page, key) {
  return page.evaluate((k) => {
    const text = localStorage.getItem(k);
    return text ? JSON.parse(text).project : null;
  }, key);
}

// Waits until the autosave under `key` holds a project for which the
// expression (with `project` in scope) is true. The expression is judged
// here: the page's security policy refuses compiling text into code.
async function waitForAutosave(page, key, expression) {
  const holds = new Function('project', 'return ' + expression);
  const deadline = Date.now() + 30000;
  for (;;) {
    const project = await storedProject(page, key);
    if (project && holds(project)) return;
    if (Date.now() > deadline) throw new Error('timed out waiting for an autosave where ' + expression);
    await page.waitForTimeout(100);
  }
}

const hidden = (page, selector) => page.locator(selector).first().isHidden();
const text = (page, selector) => page.locator(selector).first().innerText();

test('first start shows the demonstration and the autosave holds it', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  assert.deepStrictEqual(await page.evaluate(() => [
    document.querySelectorAll('#navTables [data-table-id]').length,
    document.querySelectorAll('#navGraphs [data-graph-id]').length,
    document.querySelectorAll('#navBlots [data-blot-id]').length,
  ]), [7, 8, 1]);
  assert.strictEqual(await text(page, '#dataTitle'), '转染效率 · 四组');
  assert.strictEqual(await text(page, '#dataChip'), 'Column 分组表');
  assert.strictEqual(await page.locator('#viewData').isVisible(), true);
  assert.strictEqual(await page.getAttribute('#navTables .is-current', 'data-table-id'), 't_demo_1');
  assert.strictEqual(await page.inputValue('#projectName'), '转染效率与剂量反应');
  assert.strictEqual(await text(page, '#inspector .insp-title'), '表设置');
  assert.deepStrictEqual(await page.locator('#inspector .ov-name').allInnerTexts(),
    ['对照 (n=5)', '低剂量 (n=5)', '中剂量 (n=5)', '高剂量 (n=5)']);
  assert.deepStrictEqual(await page.locator('#inspector .ov-value').allInnerTexts(),
    ['12.4 ± 0.24', '22.1 ± 0.44', '38.8 ± 0.48', '55.8 ± 0.54']);

  await waitForAutosave(page, BROWSER_KEY, 'project.tables.length === 7');
  const saved = await storedProject(page, BROWSER_KEY);
  assert.deepStrictEqual([saved.name, saved.tables.length, saved.graphs.length, saved.blots.length],
    ['转染效率与剂量反应', 7, 8, 1]);
  assert.strictEqual(await storedProject(page, DESKTOP_KEY), null, 'a browser never writes the desktop key');
  assert.match(await text(page, '#saveState'), /^已保存 \d\d:\d\d$/);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a reload keeps the renamed project', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.fill('#projectName', '我的实验记录');
  assert.strictEqual(await text(page, '#saveState'), '保存中…');
  await waitForAutosave(page, BROWSER_KEY, 'project.name === \'我的实验记录\'');
  await page.reload();
  await page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await page.inputValue('#projectName'), '我的实验记录');
  assert.strictEqual(await page.locator('#navTables [data-table-id]').count(), 7);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('dialogs close on Escape, on the dimmed layer and on cancel; the toast restarts', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const modalShown = () => page.locator('#modalRoot').isVisible();

  await page.click('[data-cmd="loadDemo"]');
  assert.strictEqual(await text(page, '#modalRoot .modal-title'), '载入示例数据');
  await page.keyboard.press('Escape');
  assert.strictEqual(await modalShown(), false);

  await page.click('[data-cmd="loadDemo"]');
  await page.mouse.click(8, 300); // the dimmed layer, outside the dialog
  assert.strictEqual(await modalShown(), false);

  // Escape skips the cancel action, 取消 runs it; the first text box takes the focus.
  const open = () => page.evaluate(() => {
    window.__cancelled = 0;
    openModal('<p>x</p><input id="probe" type="text">', '确定', () => false, {
      onCancel() { window.__cancelled += 1; },
    });
  });
  await open();
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'probe');
  await page.click('#modalRoot [data-modal-ok]');
  assert.strictEqual(await modalShown(), true, 'an action that returns false keeps the dialog');
  await page.keyboard.press('Escape');
  assert.strictEqual(await page.evaluate(() => window.__cancelled), 0);
  await open();
  await page.click('#modalRoot [data-modal-cancel]');
  assert.strictEqual(await modalShown(), false);
  assert.strictEqual(await page.evaluate(() => window.__cancelled), 1);

  // Confirming the demonstration replaces a renamed project.
  await page.fill('#projectName', '别的项目');
  await page.click('[data-cmd="loadDemo"]');
  await page.click('#modalRoot [data-modal-ok]');
  assert.strictEqual(await modalShown(), false);
  assert.strictEqual(await page.inputValue('#projectName'), '转染效率与剂量反应');
  assert.strictEqual(await toastText(page), '已载入示例数据');

  await page.evaluate(() => toast('第一条'));
  await page.waitForTimeout(1200);
  await page.evaluate(() => toast('第二条'));
  await page.waitForTimeout(1200);
  assert.strictEqual(await page.locator('#toast').isVisible(), true, 'the second message restarted the timer');
  assert.strictEqual(await toastText(page), '第二条');
  await page.waitForSelector('#toast', { state: 'hidden', timeout: 3000 });
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('navigation entries switch the view and every switch schedules the autosave', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await waitForAutosave(page, BROWSER_KEY, 'project.tables.length === 7');

  const savingAfterClick = await page.evaluate(() => {
    document.querySelector('[data-graph-id="g_demo_3"]').click();
    return document.getElementById('saveState').classList.contains('saving');
  });
  assert.strictEqual(savingAfterClick, true);
  assert.strictEqual(await page.locator('#viewGraph').isVisible(), true);
  assert.strictEqual(await hidden(page, '#viewData'), true);
  assert.strictEqual(await text(page, '#graphTitle'), '相关性散点');
  assert.strictEqual(await page.getAttribute('#nav .is-current', 'data-graph-id'), 'g_demo_3');
  assert.strictEqual(await page.locator('#nav .is-current').count(), 1);
  assert.strictEqual(await page.locator('#inspector .insp-fold').count(), 1);

  await page.click('[data-blot-id="b_demo_1"]');
  assert.strictEqual(await page.locator('#viewBlot').isVisible(), true);
  assert.strictEqual(await text(page, '#blotTitle'), 'FBXO16 敲低 · 免疫印迹');

  await page.click('[data-table-id="t_demo_2"]');
  assert.strictEqual(await page.locator('#viewData').isVisible(), true);
  assert.strictEqual(await text(page, '#dataTitle'), '剂量-反应曲线');
  assert.strictEqual(await text(page, '#dataChip'), 'XY 表');
  assert.strictEqual(await page.inputValue('#inspector [data-table-field="xLabel"]'), '浓度 (nM)');
  assert.strictEqual(await page.locator('#inspector .ov-row').count(), 1, 'the X column has no overview line');

  // Inspector edits: the name reaches the title and the navigation; a long
  // name slides, a short one does not.
  const entry = page.locator('[data-table-id="t_demo_2"]');
  await page.fill('#inspector [data-table-field="name"]', '剂量-反应曲线 · 第三批重复实验 · 含阴性对照与阳性对照');
  assert.strictEqual(await text(page, '#dataTitle'), '剂量-反应曲线 · 第三批重复实验 · 含阴性对照与阳性对照');
  await page.waitForFunction(() => document.querySelector('[data-table-id="t_demo_2"]').classList.contains('is-overflow'));
  assert.match(await entry.evaluate((el) => el.style.getPropertyValue('--nav-shift')), /^-\d+(\.\d+)?px$/);
  await page.fill('#inspector [data-table-field="name"]', '短名');
  await page.waitForFunction(() => !document.querySelector('[data-table-id="t_demo_2"]').classList.contains('is-overflow'));
  assert.strictEqual(await entry.innerText(), '短名');

  await page.click('[data-table-id="t_demo_1"]');
  await page.selectOption('#inspector [data-table-field="type"]', 'xy');
  assert.strictEqual(await text(page, '#dataChip'), 'XY 表');
  assert.strictEqual(await page.locator('#inspector [data-table-field="xLabel"]').count(), 1);
  await waitForAutosave(page, BROWSER_KEY, 'project.tables[0].type === \'xy\' && project.tables[1].name === \'短名\'');

  await page.click('[data-cmd="addTable"]');
  assert.strictEqual(await page.locator('#navTables [data-table-id]').count(), 8);
  assert.strictEqual(await text(page, '#navTables .is-current'), '数据表 8');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('keyboard: Escape hides the analysis menu, Ctrl+S saves', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('[data-cmd="analysisMenu"]');
  assert.strictEqual(await page.locator('#analysisMenu').isVisible(), true);
  await page.keyboard.press('Escape');
  assert.strictEqual(await page.locator('#analysisMenu').isVisible(), false);
  await page.click('[data-cmd="analysisMenu"]');
  await page.click('#gridWrap', { position: { x: 5, y: 5 } });
  assert.strictEqual(await page.locator('#analysisMenu').isVisible(), false, 'a click elsewhere hides it');

  const download = page.waitForEvent('download');
  await page.keyboard.press('Control+s');
  assert.strictEqual((await download).suggestedFilename(), '转染效率与剂量反应.quarn');
  assert.strictEqual(await toastText(page), '项目已保存为 .quarn 文件');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('native menu actions: unknown ids are ignored, expired recent entries say so', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.evaluate(() => window.quarnMenu('no-such-action'));
  assert.strictEqual(await page.locator('#modalRoot').isVisible(), false);
  assert.strictEqual(await page.locator('#toast').isVisible(), false);

  await page.evaluate(() => {
    localStorage.setItem('quarn.recent.v1', JSON.stringify([
      { path: '/p/b.quarn', name: 'B', at: 2 }, { path: '/p/a.quarn', name: 'A', at: 1 }]));
    window.quarnMenu('recent-3');
  });
  assert.strictEqual(await toastText(page), '该记录已失效，请从「全部项目」中重新打开');

  await page.evaluate(() => window.quarnMenu('toggle-inspector'));
  assert.strictEqual(await page.evaluate(() => document.body.classList.contains('inspector-folded')), true);
  assert.strictEqual(Math.round((await page.locator('#inspectorCol').boundingBox() || { width: 0 }).width), 0);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('desktop mode: welcome overlay, desktop controls, recent menu, quit dialog', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench({ desktop: true });
  const calls = () => page.evaluate(() => window.__hostCalls);
  assert.strictEqual(await page.evaluate(() => window.__welcomeAtStart), true);
  assert.strictEqual(await text(page, '#modeLabel'), '桌面版 v0.3.22');
  for (const selector of ['.brand-name', '#appVersion', '[data-cmd="cloudSave"]', '[data-cmd="myProjects"]', '#accountBox', '#prefsArea']) {
    assert.strictEqual(await hidden(page, selector), true, selector + ' is hidden on the desktop');
  }
  assert.strictEqual(await hidden(page, '[data-cmd="save"]'), false);
  // The draft is asked for as the scripts start; the recent list follows.
  assert.deepStrictEqual((await calls()).filter((c) => c[0] === 'set_recent_projects')[0], ['set_recent_projects', { paths: [] }]);
  await page.waitForSelector('#welcome', { state: 'detached', timeout: 4000 });
  await page.screenshot({ path: artifactPath('shell-desktop-1400.png') });

  await waitForAutosave(page, DESKTOP_KEY, 'project.tables.length === 7');
  assert.strictEqual(await storedProject(page, BROWSER_KEY), null);

  await page.evaluate(() => window.quarnUpdate({ state: 'confirm-close' }));
  assert.strictEqual(await text(page, '#modalRoot .modal-title'), '退出 Vantri Quarn');
  await page.click('#modalRoot [data-modal-cancel]');
  assert.ok(!(await calls()).some((c) => c[0] === 'quit_app'), 'cancel sends nothing');
  await page.evaluate(() => window.quarnUpdate({ state: 'confirm-close' }));
  await page.click('#modalRoot [data-modal-ok]');
  assert.deepStrictEqual((await calls()).filter((c) => c[0] === 'quit_app'), [['quit_app', {}]]);

  // The manual is the embedded copy, shown in the program's own window.
  await page.click('[data-cmd="manual"]');
  await page.waitForSelector('.manual-overlay:not([hidden]) iframe.manual-frame');
  assert.strictEqual(await page.getAttribute('iframe.manual-frame', 'src'), '/manual/index.html?lang=zh');
  assert.ok(!(await calls()).some((c) => c[0] === 'open_external'), 'no browser and no network for the manual');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('browser mode shows the product name and hides the desktop-only parts', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  assert.strictEqual(await page.locator('#welcome').count(), 0);
  assert.strictEqual(await text(page, '#modeLabel'), '在线模式');
  assert.strictEqual(await page.locator('.brand-name').isVisible(), true);
  assert.strictEqual(await hidden(page, '[data-cmd="save"]'), true);
  for (const selector of ['[data-cmd="cloudSave"]', '[data-cmd="myProjects"]', '#accountBox', '#quotaBtn']) {
    assert.strictEqual(await hidden(page, selector), true, selector + ' stays hidden without an account service');
  }
  assert.deepStrictEqual(errors, []);
  await context.close();
});

async function box(page, selector) {
  const b = await page.locator(selector).first().boundingBox();
  return b && { x: Math.round(b.x), y: Math.round(b.y), width: Math.round(b.width), height: Math.round(b.height) };
}

// The sliding inspector panel is closed: hidden once its slide has ended.
function inspectorSlidesAway(page) {
  return page.waitForFunction(() => getComputedStyle(document.getElementById('inspectorCol')).visibility === 'hidden',
    null, { timeout: 2000 });
}

test('layout at 1400, 1000 and 760 px wide', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench({ width: 1400 });
  assert.strictEqual((await box(page, '.topbar')).height, 52);
  assert.strictEqual((await box(page, '#nav')).width, 208);
  assert.strictEqual((await box(page, '#inspectorCol')).width, 286);
  assert.strictEqual(await hidden(page, '.btn-style'), true);
  assert.strictEqual(await hidden(page, '.reopen-tab'), true);
  await page.screenshot({ path: artifactPath('shell-1400.png') });

  // Folded on a wide window, the fold survives a trip through a narrow one.
  await page.click('#inspector .insp-fold');
  assert.strictEqual((await box(page, '#inspectorCol')).width, 0);
  assert.strictEqual(await hidden(page, '.btn-style'), false);
  assert.strictEqual(await hidden(page, '.reopen-tab'), false);
  await page.setViewportSize({ width: 900, height: 900 });
  await inspectorSlidesAway(page);
  await page.setViewportSize({ width: 1400, height: 900 });
  assert.strictEqual((await box(page, '#inspectorCol')).width, 0);
  await page.click('.reopen-tab');
  assert.strictEqual((await box(page, '#inspectorCol')).width, 286);

  await page.setViewportSize({ width: 1000, height: 900 });
  assert.strictEqual((await box(page, '#nav')).width, 188);
  await inspectorSlidesAway(page);
  assert.strictEqual(await hidden(page, '.btn-style'), false);
  await page.screenshot({ path: artifactPath('shell-1000.png') });
  await page.click('.btn-style');
  await page.waitForFunction(() => {
    const r = document.getElementById('inspectorCol').getBoundingClientRect();
    return Math.round(r.right) === 1000 && Math.round(r.width) === 260 && r.top >= 52;
  });
  await page.screenshot({ path: artifactPath('shell-1000-inspector.png') });
  await page.click('#inspector .insp-fold');
  await inspectorSlidesAway(page);

  await page.setViewportSize({ width: 760, height: 900 });
  const nav = await box(page, '#nav');
  const views = await box(page, '#views');
  assert.ok(nav.y + nav.height <= views.y, 'the navigation is a strip above the view area');
  assert.strictEqual(nav.width, 760);
  for (const selector of ['.nav-foot', '#saveState', '.top-new', '.top-open', '.top-import', '.nav-empty']) {
    assert.strictEqual(await hidden(page, selector), true, selector + ' is hidden on a narrow window');
  }
  await page.screenshot({ path: artifactPath('shell-760.png') });
  assert.deepStrictEqual(errors, []);
  await context.close();
});
