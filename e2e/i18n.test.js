'use strict';
// Interface language and theme in Chromium: switching restores the page
// exactly, new content is translated while English is on, the records keep
// their own names, the preference menu and the stored preferences.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

async function openWorkbench(stored = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript((values) => {
    if (window !== window.top || sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    for (const [k, v] of Object.entries(values)) localStorage.setItem(k, v);
  }, stored);
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  return { context, page, errors };
}

const setLang = (page, lang) => page.evaluate((l) => QuarnI18n.setLang(l), lang);

test('Chinese → English → Chinese gives back the same markup in every view', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const views = [null, '#navGraphs [data-graph-id]', '#navResults [data-result-id]'];
  for (const entry of views) {
    if (entry) await page.click(entry);
    // Let the autosave after the click settle: its status line changes on its own.
    await page.waitForFunction(() => !document.getElementById('saveState').classList.contains('saving'));
    await page.waitForTimeout(700);
    const before = await page.evaluate(() => document.body.innerHTML);
    await setLang(page, 'en');
    const english = await page.evaluate(() => document.body.innerHTML);
    assert.notStrictEqual(english, before);
    await setLang(page, 'zh');
    assert.strictEqual(await page.evaluate(() => document.body.innerHTML), before, entry || 'data view');
  }
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('English keeps surrounding white space and translates the four attributes', async () => {
  const { context, page } = await openWorkbench();
  const probe = () => page.evaluate(() => {
    const box = document.createElement('div');
    box.id = 'probe';
    box.innerHTML = '<span>\n  新建  </span><button title="在线客服" aria-label="新建项目">x</button>' +
      '<input placeholder="可留空"><img alt="示例"><span data-no-i18n>新建</span><textarea>新建</textarea>';
    document.body.appendChild(box);
  });
  await setLang(page, 'en');
  await probe();
  await page.waitForTimeout(20);   // the watcher runs after the insertion
  const seen = await page.evaluate(() => {
    const box = document.getElementById('probe');
    return {
      text: box.firstChild.firstChild.nodeValue,
      title: box.querySelector('button').title,
      aria: box.querySelector('button').getAttribute('aria-label'),
      placeholder: box.querySelector('input').placeholder,
      alt: box.querySelector('img').alt,
      skipped: box.querySelector('[data-no-i18n]').textContent,
      area: box.querySelector('textarea').value,
    };
  });
  assert.deepStrictEqual(seen, {
    text: '\n  New  ', title: 'Live support', aria: 'New project', placeholder: 'Optional', alt: 'Sample',
    skipped: '新建', area: '新建',
  });
  await setLang(page, 'zh');
  assert.strictEqual(await page.evaluate(() => document.getElementById('probe').innerHTML),
    '<span>\n  新建  </span><button title="在线客服" aria-label="新建项目">x</button>' +
    '<input placeholder="可留空"><img alt="示例"><span data-no-i18n="">新建</span><textarea>新建</textarea>');
  await context.close();
});

test('toasts shown while English is on come out in English', async () => {
  const { context, page } = await openWorkbench();
  await setLang(page, 'en');
  const cases = [
    ['已删除该列', 'Column deleted'],
    ['已粘贴 3 行 × 2 列', 'Pasted 3 rows × 2 columns'],
  ];
  for (const [zh, en] of cases) {
    await page.evaluate((text) => toast(text), zh);
    await page.waitForFunction((text) => document.getElementById('toast').textContent === text, en);
    assert.strictEqual(await toastText(page), en);
  }
  await context.close();
});

test('an attribute the page rewrites while English is on is translated, and switching back gives its last value', async () => {
  const { context, page } = await openWorkbench();
  await setLang(page, 'en');
  await page.evaluate(() => {
    const probe = document.createElement('button');
    probe.id = 'probe';
    probe.title = '在线客服';
    document.body.appendChild(probe);
  });
  const title = () => page.evaluate(() => document.getElementById('probe').title);
  await page.waitForFunction(() => document.getElementById('probe').title === 'Live support');
  // Each value the page writes, and what English shows for it.
  const cases = [
    ['新建项目', 'New project'],
    ['发现新版本 v0.4.0，点击查看', 'New version v0.4.0 available. Click to view.'],
    ['实验 A', '实验 A'],
    ['新建项目', 'New project'],
  ];
  for (const [written, shown] of cases) {
    await page.evaluate((value) => document.getElementById('probe').setAttribute('title', value), written);
    await page.waitForFunction((value) => document.getElementById('probe').title === value, shown);
    assert.strictEqual(await title(), shown, written);
  }
  await setLang(page, 'zh');
  assert.strictEqual(await title(), '新建项目');
  await context.close();
});

test('a graph named 图表 2 shows Chart 2 in the navigation; its record and name box stay Chinese', async () => {
  const { context, page } = await openWorkbench();
  await setLang(page, 'en');
  await page.evaluate(() => {
    state.project.graphs[0].name = '图表 2';
    renderAll();
  });
  await page.click('#navGraphs [data-graph-id]');
  const first = page.locator('#navGraphs [data-graph-id]').first();
  assert.strictEqual((await first.innerText()).trim(), 'Chart 2');
  assert.strictEqual(await page.evaluate(() => state.project.graphs[0].name), '图表 2');
  const nameBox = page.locator('#inspector input').first();
  assert.strictEqual(await nameBox.inputValue(), '图表 2');
  await context.close();
});

test('stored preferences are read exactly and applied before the first layout', async () => {
  const cases = [
    [{ 'quarn.lang': 'en', 'quarn.theme': 'dark' }, 'en', 'dark', 'Vantri Quarn · Web Workbench'],
    [{ 'quarn.lang': 'EN', 'quarn.theme': 'Dark' }, 'zh-CN', 'light', 'Vantri Quarn · 在线工作台'],
    [{ 'quarn.lang': 'fr' }, 'zh-CN', 'light', 'Vantri Quarn · 在线工作台'],
  ];
  for (const [stored, lang, theme, title] of cases) {
    const { context, page } = await openWorkbench(stored);
    const seen = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      theme: document.documentElement.getAttribute('data-theme'),
      title: document.title,
      button: document.querySelector('[data-cmd="new"]').textContent,
    }));
    assert.deepStrictEqual(seen, { lang, theme, title, button: lang === 'en' ? 'New' : '新建' }, JSON.stringify(stored));
    await context.close();
  }
});

test('the preference menu applies a choice, marks it, remembers it and closes on an outside click', async () => {
  const { context, page } = await openWorkbench();
  const marked = () => page.$$eval('#prefsMenu [data-pref]', (items) =>
    items.filter((i) => i.classList.contains('on') && i.getAttribute('aria-checked') === 'true')
      .map((i) => i.getAttribute('data-value')));
  await page.click('#prefsBtn');
  assert.strictEqual(await page.isVisible('#prefsMenu'), true);
  assert.deepStrictEqual(await marked(), ['zh', 'light']);
  await page.click('#prefsMenu [data-value="en"]');
  assert.strictEqual(await page.isHidden('#prefsMenu'), true);
  assert.strictEqual(await page.getAttribute('#prefsBtn', 'title'), 'Language and background');
  await page.click('#prefsBtn');
  await page.click('#prefsMenu [data-value="dark"]');
  assert.deepStrictEqual(await marked(), ['en', 'dark']);
  await page.click('#prefsBtn');
  await page.click('#views', { position: { x: 300, y: 300 } });
  assert.strictEqual(await page.isHidden('#prefsMenu'), true);
  assert.deepStrictEqual(await page.evaluate(() => [localStorage.getItem('quarn.lang'), localStorage.getItem('quarn.theme')]),
    ['en', 'dark']);
  await page.reload();
  await page.waitForSelector('#navTables [data-table-id]');
  assert.strictEqual(await page.textContent('[data-cmd="new"]'), 'New');
  assert.strictEqual(await page.getAttribute('html', 'data-theme'), 'dark');
  await context.close();
});
