'use strict';
// The dark theme in the real desktop program: the native menu's theme actions
// switch the page's surfaces while the figure sheet stays white, the choice
// holds from the next start, and the dark views are saved as screenshots.
const test = require('node:test');
const assert = require('node:assert');
const { useDesktopSession } = require('./lib/desktop');
const { artifactPath } = require('./lib/browser');

const session = useDesktopSession();
const { skip } = session;

async function start(home) {
  const host = await session.launch({ home });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state && !!state.project, null, { timeout: 60000 });
  return { host, page };
}

// The theme attribute and the colours of the page's surfaces and of the figure sheet.
function themeColours(page) {
  return page.evaluate(() => {
    const colour = (selector) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element).backgroundColor : null;
    };
    return {
      theme: document.documentElement.getAttribute('data-theme'),
      stored: localStorage.getItem('quarn.theme'),
      body: colour('body'),
      topbar: colour('.topbar'),
      nav: colour('#nav'),
      sheet: colour('#chartStage .figure-sheet'),
    };
  });
}

async function quit(host, page) {
  await page.evaluate(() => { window.quarnHost.invoke('quit_app'); }).catch(() => {});
  assert.deepStrictEqual(await host.exited, { code: 0, signal: null });
}

test('dark theme from the native menu in the desktop program', { skip, timeout: 240000 }, async () => {
  const home = session.newHome();
  const { host, page } = await start(home);
  await page.evaluate(() => document.querySelector('#navGraphs [data-graph-id]').click());
  await page.waitForFunction(() => !!document.querySelector('#chartStage .figure-sheet svg'));

  const cases = [
    { action: 'theme-dark', theme: 'dark', body: 'rgb(18, 16, 23)', panel: 'rgb(28, 25, 36)', panel2: 'rgb(36, 32, 45)' },
    { action: 'theme-light', theme: 'light', body: 'rgb(244, 244, 248)', panel: 'rgb(255, 255, 255)', panel2: 'rgb(251, 250, 253)' },
    { action: 'theme-dark', theme: 'dark', body: 'rgb(18, 16, 23)', panel: 'rgb(28, 25, 36)', panel2: 'rgb(36, 32, 45)' },
  ];
  for (const c of cases) {
    await page.evaluate((action) => quarnMenu(action), c.action);
    assert.deepStrictEqual(await themeColours(page), {
      theme: c.theme, stored: c.theme, body: c.body, topbar: c.panel, nav: c.panel2, sheet: 'rgb(255, 255, 255)',
    }, c.action);
  }
  await page.screenshot({ path: artifactPath('desktop-dark-graph.png') });
  await quit(host, page);

  const again = await start(home);
  const colours = await themeColours(again.page);
  assert.strictEqual(colours.theme, 'dark', 'the stored theme holds from the next start');
  assert.strictEqual(colours.body, 'rgb(18, 16, 23)');
  await again.page.screenshot({ path: artifactPath('desktop-dark-data.png') });
  await quit(again.host, again.page);
});
