'use strict';
// The desktop program's native parts follow the interface language: the menu bar
// (read back from the program's own report of the bar it installed) and the file
// dialogs' titles switch with the page's choice, and the stored choice holds from
// the next start.
const test = require('node:test');
const assert = require('node:assert');
const { waitFor, useDesktopSession } = require('./lib/desktop');
const { artifactPath } = require('./lib/browser');

const session = useDesktopSession();
const { skip } = session;

async function start(home) {
  const host = await session.launch({ home, extraEnv: { QUARN_REPORT_MENU: '1' } });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state && !!state.project, null, { timeout: 60000 });
  return { host, page };
}

// Every menu bar the program installed so far, oldest first.
function menuBars(host) {
  return host.output().split('\n').filter((line) => line.startsWith('menu-bar ')).map((line) => JSON.parse(line.slice(9)));
}

// The bar installed last, once it is the one `ready` accepts.
function barWhen(host, ready, what) {
  return waitFor(() => {
    const bar = menuBars(host).at(-1);
    return bar && ready(bar) ? bar : null;
  }, { what });
}

const titles = (bar) => bar.map((menu) => menu[0]);
const flat = (bar) => bar.flat(Infinity);

const LANGUAGES = {
  en: {
    titles: ['File', 'Edit', 'View', 'Help'],
    items: ['New project', 'Open Project...', 'Open Recent', 'Save Project', 'Save As...', 'Export PDF Document', 'Quit',
      'Undo', 'Copy', 'Select all', 'Style Panel', 'Language', 'Simplified Chinese', 'Full Screen', 'Reload',
      'Check for Updates...', 'About Vantri Quarn'],
    saveDialog: 'Save Quarn Project',
  },
  zh: {
    titles: ['文件', '编辑', '视图', '帮助'],
    items: ['新建项目', '打开项目...', '最近打开', '保存项目', '另存为...', '导出 PDF 文档', '退出', '撤销', '全选', '样式面板',
      '界面语言', '简体中文', '全屏', '刷新', '检测更新...', '关于 Vantri Quarn'],
    saveDialog: '保存 Quarn 项目',
  },
};

// The menu bar shows the language's texts and no Chinese is left in English
// (the language item "English" and project names aside).
function assertBarIn(bar, lang) {
  const expected = LANGUAGES[lang];
  assert.deepStrictEqual(titles(bar), expected.titles);
  const texts = flat(bar);
  for (const item of expected.items) assert.ok(texts.includes(item), `${lang}: ${item} in ${JSON.stringify(bar)}`);
  if (lang === 'en') assert.deepStrictEqual(texts.filter((t) => /[\u3000-\u9fff\uff00-\uffef]/.test(t)), []);
}

// Opens the save dialog from the page, reads its title, and cancels it.
async function saveDialogTitle(host, page, expected) {
  const answer = page.evaluate(() => window.quarnHost.invoke('save_project', { defaultName: 'x.quarn', content: '{}' }));
  const id = await waitFor(async () => (await host.xdotool(['search', '--name', expected]).catch(() => '')).split('\n')[0],
    { what: `the save dialog titled ${expected}` });
  await host.xdotool(['windowfocus', '--sync', id]);
  await host.xdotool(['key', '--clearmodifiers', 'Escape']);
  assert.strictEqual(await answer, null, 'a cancelled dialog answers null');
}

test('native menu and dialogs follow the interface language', { skip, timeout: 300000 }, async (t) => {
  const home = session.newHome();
  const first = await start(home);

  await t.test('Chinese at the first start', async () => {
    assertBarIn(await barWhen(first.host, (bar) => bar[0][0] === '文件', 'a Chinese bar'), 'zh');
    await saveDialogTitle(first.host, first.page, LANGUAGES.zh.saveDialog);
  });

  const cases = [
    { how: 'the native action lang-en', run: (page) => page.evaluate(() => quarnMenu('lang-en')), lang: 'en' },
    { how: 'the native action lang-zh', run: (page) => page.evaluate(() => quarnMenu('lang-zh')), lang: 'zh' },
    { how: 'the page\'s preference menu', run: (page) => page.evaluate(() => applyPrefs('lang', 'en')), lang: 'en' },
  ];
  for (const c of cases) {
    await t.test(`${c.how} switches the menu and the dialogs to ${c.lang}`, async () => {
      const before = menuBars(first.host).length;
      await c.run(first.page);
      assert.strictEqual(await first.page.evaluate(() => document.documentElement.lang), c.lang === 'en' ? 'en' : 'zh-CN');
      const bar = await waitFor(() => menuBars(first.host).length > before && menuBars(first.host).at(-1),
        { what: `a relabelled bar after ${c.how}` });
      assertBarIn(bar, c.lang);
      await saveDialogTitle(first.host, first.page, LANGUAGES[c.lang].saveDialog);
    });
  }

  // The manual is the program's own copy: shown in its window, in the page's language.
  await t.test('the help menu shows the embedded manual in English', async () => {
    await first.page.evaluate(() => quarnMenu('help'));
    const frame = await waitFor(() => first.page.frames().find((f) => f.url().includes('/manual/index.html')),
      { what: 'the manual frame' });
    await frame.waitForFunction(() => document.readyState === 'complete' && [...document.images].every((i) => i.complete),
      null, { timeout: 20000 });
    const manual = await frame.evaluate(() => ({
      lang: document.documentElement.getAttribute('data-lang'),
      sections: [...document.querySelectorAll('.lang-en [data-section]')].filter((s) => s.getClientRects().length).length,
      pictures: [...document.querySelectorAll('.lang-en img')].filter((i) => i.naturalWidth > 0).length,
    }));
    assert.deepStrictEqual(manual, { lang: 'en', sections: 16, pictures: 6 });
    await first.page.screenshot({ path: artifactPath('desktop-manual-en.png') });
    await first.page.keyboard.press('Escape');
    await first.page.waitForFunction(() => document.querySelector('.manual-overlay').hidden);
  });

  // Without a network (as here) the support panel says so and gives the address.
  await t.test('the support panel offline shows a message and the support address', async () => {
    await first.page.evaluate(() => quarnMenu('support'));
    await first.page.waitForFunction(() => !document.querySelector('.chat-offline').hidden, null, { timeout: 20000 });
    const shown = await first.page.evaluate(() => ({
      text: document.querySelector('.chat-offline').innerText,
      frameHidden: document.querySelector('.chat-frame').hidden,
    }));
    assert.match(shown.text, /Support cannot be reached right now[\s\S]*support@vantri\.example/);
    assert.strictEqual(shown.frameHidden, true);
    await first.page.screenshot({ path: artifactPath('desktop-chat-offline-en.png') });
    await first.page.keyboard.press('Escape');
  });

  await t.test('the stored English holds from the next start', async () => {
    await first.page.evaluate(() => { window.quarnHost.invoke('quit_app'); }).catch(() => {});
    assert.deepStrictEqual(await first.host.exited, { code: 0, signal: null });
    const again = await start(home);
    assert.strictEqual(await again.page.evaluate(() => QuarnI18n.lang()), 'en');
    assertBarIn(await barWhen(again.host, (bar) => bar[0][0] === 'File', 'an English bar after the restart'), 'en');
    await again.page.evaluate(() => { window.quarnHost.invoke('quit_app'); }).catch(() => {});
    assert.deepStrictEqual(await again.host.exited, { code: 0, signal: null });
  });
});
