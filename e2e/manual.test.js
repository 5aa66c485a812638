'use strict';
// The built-in manual: opened from the top bar and from the help menu with
// no network beyond the program's own files, in the interface language, with
// every section, its methods paragraphs and its pictures. The pictures are
// taken here from the real workbench in both languages (e2e/artifacts/manual);
// QUARN_MANUAL_PICTURES=1 writes them into web/manual/img for the manual.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { useBrowserSession, artifactPath } = require('./lib/browser');

const session = useBrowserSession();
const MANUAL_IMAGES = path.join(__dirname, '..', 'web', 'manual', 'img');
const SECTIONS = ['quick-start', 'tables', 'analyses', 'analysis-desc', 'analysis-ttest', 'analysis-anova',
  'analysis-corr', 'analysis-linear', 'analysis-fourpl', 'graphs', 'export', 'blots', 'densitometry',
  'schematics', 'files', 'shortcuts'];
const CHINESE = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
const PICTURE = { width: 1100, height: 700 };

// The workbench in `lang` with every request outside the program's own files
// refused; answers the page and the list of refused addresses.
async function openOffline(lang) {
  const context = await session.browser.newContext({ viewport: PICTURE });
  const refused = [];
  await context.route((url) => !url.href.startsWith(session.server.url + '/'), (route) => {
    refused.push(route.request().url());
    return route.abort('internetdisconnected');
  });
  await context.addInitScript((l) => localStorage.setItem('quarn.lang', l), lang);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  return { context, page, refused, errors };
}

// The manual's pictures: each view of the demonstration as a user sees it.
async function takePictures(page, lang) {
  const write = process.env.QUARN_MANUAL_PICTURES === '1';
  const shoot = async (name) => {
    await page.evaluate(() => document.fonts.ready);
    const file = `${name}-${lang}.jpg`;
    const bytes = await page.screenshot({ type: 'jpeg', quality: 78 });
    fs.writeFileSync(artifactPath(path.join('manual', file).replace(/\\/g, '/')), bytes);
    if (write) fs.writeFileSync(path.join(MANUAL_IMAGES, file), bytes);
  };
  fs.mkdirSync(path.dirname(artifactPath('manual/x')), { recursive: true });
  await page.click('#nav [data-table-id="t_demo_1"]');
  await shoot('table');
  await page.click('[data-cmd="analysisMenu"]');
  await page.click('#analysisMenu [data-analysis="ttest"]');
  await page.waitForSelector('#modalRoot:not([hidden]) .modal');
  await page.selectOption('#anaB', '3');
  await shoot('analysis');
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction(() => state.view === 'result');
  await shoot('result');
  await page.click('#nav [data-graph-id="g_demo_8"]');
  await page.waitForSelector('#chartStage svg');
  await shoot('graph');
  await page.click('#nav [data-blot-id]');
  await page.waitForSelector('#viewBlot:not([hidden]) svg');
  await shoot('blot');
  await page.click('#nav [data-schematic-id]');
  await page.waitForSelector('#viewSchematic:not([hidden]) svg');
  await shoot('schematic');
}

// What the manual frame shows: its language, the sections of the shown
// language, their pictures, the version it names.
function readManual() {
  const lang = document.documentElement.getAttribute('data-lang');
  const block = document.querySelector(lang === 'en' ? '.lang-en' : '.lang-zh');
  const other = document.querySelector(lang === 'en' ? '.lang-zh' : '.lang-en');
  const sections = [...block.querySelectorAll('[data-section]')].map((el) => ({
    name: el.getAttribute('data-section'), text: el.textContent.trim().length, shown: el.getClientRects().length > 0,
  }));
  const pictures = [...block.querySelectorAll('img')].map((img) => ({ src: img.getAttribute('src'), ok: img.complete && img.naturalWidth > 0 }));
  return {
    lang,
    title: document.title,
    otherHidden: getComputedStyle(other).display === 'none',
    sections,
    pictures,
    methods: block.querySelectorAll('.methods').length,
    versions: [...block.querySelectorAll('.app-version')].map((el) => el.textContent),
    text: block.innerText,
    links: [...block.querySelectorAll('.manual-toc a')].map((a) => a.getAttribute('href')),
  };
}

for (const lang of ['zh', 'en']) {
  test(`the manual in ${lang} opens offline with every section and picture`, { timeout: 120000 }, async () => {
    const { context, page, refused, errors } = await openOffline(lang);
    await takePictures(page, lang);

    // From the top bar, then again from the help menu's action.
    for (const open of [() => page.click('.topbar [data-cmd="manual"]'), () => page.evaluate(() => quarnMenu('help'))]) {
      await open();
      await page.waitForSelector('.manual-overlay:not([hidden]) iframe.manual-frame');
      const frame = await (await page.$('iframe.manual-frame')).contentFrame();
      await frame.waitForFunction(() => document.readyState === 'complete' &&
        [...document.images].every((img) => img.complete));
      const manual = await frame.evaluate(readManual);
      assert.strictEqual(manual.lang, lang);
      assert.ok(manual.otherHidden, 'only one language is shown');
      assert.match(manual.title, lang === 'en' ? /Product Manual/ : /产品手册/);
      assert.deepStrictEqual(manual.sections.map((s) => s.name), SECTIONS);
      for (const s of manual.sections) assert.ok(s.shown && s.text > 80, `section ${s.name} is shown and written`);
      assert.strictEqual(manual.pictures.length, 6);
      for (const p of manual.pictures) {
        assert.ok(p.ok, `picture ${p.src} loads`);
        assert.ok(p.src.endsWith(`-${lang}.jpg`), `picture ${p.src} is of the ${lang} interface`);
      }
      assert.ok(manual.methods >= 7, 'a methods paragraph per analysis and for densitometry');
      assert.deepStrictEqual([...new Set(manual.versions)], [await page.evaluate(() => APP_VERSION)]);
      for (const href of manual.links) assert.ok(await frame.$(href), `contents link ${href} has its target`);
      if (lang === 'en') assert.deepStrictEqual(manual.text.match(new RegExp(CHINESE.source, 'g')), null);
      await page.keyboard.press('Escape');
      await page.waitForSelector('.manual-overlay', { state: 'hidden' });
    }
    assert.ok(refused.every((url) => url.startsWith('https://quarn.vantri.example/chat-embed.html')),
      'nothing but the support chat reaches for the network:\n' + refused.join('\n'));
    assert.deepStrictEqual(errors, []);
    await context.close();
  });
}
