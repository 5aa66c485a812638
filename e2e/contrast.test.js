'use strict';
// Both themes over every surface: every visible text on the main views and the
// page's own surfaces (dialogs, update dialog, toast, menus) reaches WCAG AA
// against the background it is drawn on (4.5:1, large text 3:1), computed from
// the elements' computed colours; figures, which keep their own colours, are
// left out. The dark theme darkens the page's panels while figure sheets stay
// white. The dark views are saved as screenshots.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession, artifactPath } = require('./lib/browser');

const session = useBrowserSession();

async function openWorkbench(theme) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 } });
  // Nothing leaves the machine: the chat panel's frame gets no outside page.
  await context.route('**/*', (route) =>
    (route.request().url().startsWith(session.server.url) ? route.continue() : route.abort()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript((value) => {
    if (window === window.top) localStorage.setItem('quarn.theme', value);
  }, theme);
  await page.goto(session.server.url + '/app/index.html');
  await page.waitForSelector('#navTables [data-table-id]');
  return { context, page, errors };
}

// Runs in the page: the texts under `rootSelector` whose contrast falls short, as
// readable lines, and the effective background of each of `surfaces` (selectors).
function colourReport({ rootSelector, surfaces }) {
  const parse = (text) => {
    const m = /rgba?\(([^)]+)\)/.exec(text);
    if (!m) return null;
    const parts = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return { r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1 };
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  const luminance = (c) => {
    const channel = (v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const ratio = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const hex = (c) => '#' + [c.r, c.g, c.b].map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');
  // The colour behind an element: its own and its ancestors' backgrounds over the white canvas.
  const background = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = parse(getComputedStyle(e).backgroundColor);
      if (colour && colour.a > 0) layers.push(colour);
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const opacity = (element) => {
    let product = 1;
    for (let e = element; e; e = e.parentElement) product *= Number(getComputedStyle(e).opacity);
    return product;
  };
  const describe = (element) => {
    const parts = [];
    for (let e = element; e && e !== document.body && parts.length < 3; e = e.parentElement) {
      parts.unshift(e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
        (e.classList.length ? '.' + [...e.classList].join('.') : ''));
    }
    return parts.join(' > ');
  };
  // Figures keep their own colours; inactive controls are exempt from the contrast rule.
  const exempt = (element) => element.closest('svg, .figure-canvas, .schem-canvas') ||
    element.closest('button:disabled, [aria-disabled="true"], option');

  const checked = new Set();
  const found = [];
  const walker = document.createTreeWalker(document.querySelector(rootSelector), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    const text = node.textContent.trim();
    if (!text || !element || checked.has(element) || exempt(element)) continue;
    checked.add(element);
    const style = getComputedStyle(element);
    const range = document.createRange();
    range.selectNodeContents(node);
    const box = range.getBoundingClientRect();
    if (style.visibility !== 'visible' || box.width === 0 || box.height === 0) continue;
    const alpha = opacity(element);
    if (alpha === 0) continue;
    const behind = background(element);
    const colour = parse(style.color);
    const shown = over({ ...colour, a: colour.a * alpha }, behind);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const needed = large ? 3 : 4.5;
    const value = ratio(shown, behind);
    if (value < needed) {
      found.push(`${value.toFixed(2)}:1 (needs ${needed}) ${hex(shown)} on ${hex(behind)} «${text.slice(0, 30)}» ${describe(element)}`);
    }
  }
  const backgrounds = {};
  for (const selector of surfaces) {
    const element = document.querySelector(selector);
    backgrounds[selector] = element ? luminance(background(element)) : null;
  }
  return { lowContrast: found, backgrounds };
}

// The main views, and the surfaces that open over them (a modal layer dims
// the page behind it: only the layer is read then). `panels` are the page's own
// surfaces on it, which the dark theme must darken; `sheets` are figure sheets,
// which stay white.
const SURFACES = [
  { name: 'data', panels: ['.topbar', '#nav', '.view-bar', '.grid-wrap .sheet-cell', '#inspector'], show: async () => {} },
  { name: 'graph', sheets: ['#chartStage .figure-sheet'], show: (page) => page.click('#navGraphs [data-graph-id]') },
  { name: 'blot', sheets: ['#blotStage .figure-sheet'], show: (page) => page.click('#navBlots [data-blot-id]') },
  { name: 'schematic', panels: ['#schemPalette'], sheets: ['#schemStage .figure-sheet'],
    show: (page) => page.click('#navSchematics [data-schematic-id]') },
  { name: 'result', panels: ['#resultStage'], show: (page) => page.click('#navResults [data-result-id]') },
  { name: 'update', root: '#updateMask', panels: ['.upd-dialog'],
    show: (page) => page.evaluate(() => showUpdateDialog({ version: '0.4.0', current: '0.3.22' })) },
  { name: 'dialog', root: '#modalRoot', panels: ['#modalRoot .modal'], show: (page) => page.evaluate(() => openModal(dialogText('退出 Vantri Quarn', '当前项目的改动未能自动保存，退出后将会丢失。确定要关闭软件吗？'), '退出', () => {}, { otherText: '保存当前项目', otherAction: () => {} })) },
  { name: 'toast', show: (page) => page.evaluate(() => toast('已删除该列')) },
  { name: 'chat', root: '.chat-overlay', panels: ['.chat-bar'], show: (page) => page.evaluate(() => VantriChat.open()) },
  { name: 'preferences', panels: ['#prefsMenu'], show: (page) => page.evaluate(() => togglePrefs()) },
  { name: 'analysis-menu', panels: ['#analysisMenu'], show: async (page) => {
    await page.click('#navTables [data-table-id]');
    await page.click('#analysisBtn');
  } },
];

for (const theme of ['light', 'dark']) {
  test(`the ${theme} theme covers the page's surfaces and every text reaches AA contrast`, { timeout: 120000 }, async () => {
    const { context, page, errors } = await openWorkbench(theme);
    assert.strictEqual(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), theme);
    const offenders = new Map();   // a text that falls short on several surfaces is listed once
    const wrongSurfaces = [];
    for (const surface of SURFACES) {
      await page.evaluate(() => {
        closeModal();
        closePrefs();
        VantriChat.close();
        document.getElementById('updateMask').hidden = true;
      });
      await surface.show(page);
      // Colours are read once opening animations and fades have ended (a looping one never does).
      await page.waitForFunction(() => document.getAnimations().every((a) =>
        a.playState !== 'running' || a.effect.getTiming().iterations === Infinity), null, { timeout: 5000 });
      const panels = surface.panels || [];
      const sheets = surface.sheets || [];
      const report = await page.evaluate(colourReport, { rootSelector: surface.root || 'body', surfaces: [...panels, ...sheets] });
      for (const line of report.lowContrast) {
        if (!offenders.has(line)) offenders.set(line, `${surface.name}: ${line}`);
      }
      // Dark panels are dark (luminance under that of #4a4a4a), figure sheets white in both themes.
      for (const selector of panels) {
        const value = report.backgrounds[selector];
        const right = value !== null && (theme === 'dark' ? value < 0.07 : value > 0.8);
        if (!right) wrongSurfaces.push(`${surface.name}: ${selector} has luminance ${value}`);
      }
      for (const selector of sheets) {
        if (report.backgrounds[selector] !== 1) wrongSurfaces.push(`${surface.name}: ${selector} is not white`);
      }
      if (theme === 'dark') await page.screenshot({ path: artifactPath(`dark-${surface.name}.png`) });
    }
    assert.deepStrictEqual(errors, []);
    assert.deepStrictEqual(wrongSurfaces, []);
    const lines = [...offenders.values()];
    assert.ok(lines.length === 0, `${lines.length} texts below AA in the ${theme} theme:\n${lines.join('\n')}`);
    await context.close();
  });
}
