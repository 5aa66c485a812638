'use strict';
// The layout at the usual window widths, in both languages: every view of the
// demonstration is shown at each width, with a screenshot in
// e2e/artifacts/layout, and checked for a tool bar that wraps to a second
// line, a label, button or select whose text is cut, and a shortened name
// without its full text in a tooltip.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { useBrowserSession, artifactPath } = require('./lib/browser');

const session = useBrowserSession();
const WIDTHS = [1000, 1280, 1360, 1400, 1920];
const HEIGHT = 860;

// In the page: what is wrong with the layout as shown.
function layoutFaults() {
  const faults = [];
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const name = (el) => el.id ? '#' + el.id : el.tagName.toLowerCase() + (typeof el.className === 'string' && el.className ? '.' + el.className.trim().split(/\s+/).join('.') : '');
  const textOf = (el) => (el.tagName === 'SELECT' ? (el.selectedOptions[0] || {}).textContent || '' : el.textContent).trim();

  // Bars whose items must stay on one line.
  for (const bar of document.querySelectorAll('.topbar, .view-tools')) {
    if (!shown(bar)) continue;
    const rows = new Set();
    for (const item of bar.children) {
      if (!shown(item)) continue;
      const r = item.getBoundingClientRect();
      if (r.width && r.height) rows.add(Math.round(r.top + r.height / 2));
    }
    if (rows.size > 1) faults.push(`${name(bar)} wraps to ${rows.size} lines`);
    if (bar.scrollWidth > bar.clientWidth + 1) faults.push(`${name(bar)} is wider than its place`);
  }

  // Texts cut without an ellipsis, and ellipses without the full text in a tooltip.
  const measure = document.createElement('canvas').getContext('2d');
  const candidates = document.querySelectorAll('button, select, label, .insp-label, .chip, .view-title, .project-name, .nav-name, .schem-comp-name, th, .insp-value, .brand-name');
  for (const el of candidates) {
    if (!shown(el) || el.closest('[hidden], .figure-canvas, .schem-canvas, .modal-root[hidden]')) continue;
    const text = textOf(el);
    if (!text) continue;
    const style = getComputedStyle(el);
    let over;
    if (el.tagName === 'SELECT') {
      measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const room = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      over = measure.measureText(text).width > room + 1;
    } else if (el.tagName === 'INPUT') {
      continue;
    } else {
      over = el.scrollWidth > el.clientWidth + 1 && style.overflowX !== 'visible';
      // A child that overflows a box that hides it.
      if (!over && style.overflowX === 'visible' && el.parentElement) {
        const box = el.getBoundingClientRect();
        const parent = el.parentElement.getBoundingClientRect();
        const parentStyle = getComputedStyle(el.parentElement);
        over = parentStyle.overflowX !== 'visible' && (box.right > parent.right + 1 || box.left < parent.left - 1);
      }
    }
    if (!over) continue;
    // Shortened on purpose (an ellipsis, a fade, a select holding a long name)
    // only with the full text in a tooltip.
    const ellipsis = style.textOverflow === 'ellipsis' || el.classList.contains('nav-name') || el.tagName === 'SELECT';
    const tip = (el.closest('[title]') || {}).title || '';
    if (!ellipsis) faults.push(`${name(el)} "${text}" is cut`);
    else if (!tip.includes(text)) faults.push(`${name(el)} "${text}" is shortened without its full text in a tooltip`);
  }
  return faults;
}

const VIEWS = [
  ['table', '#nav [data-table-id="t_demo_1"]', '#viewData'],
  ['xy table', '#nav [data-table-id="t_demo_2"]', '#viewData'],
  ['graph', '#nav [data-graph-id="g_demo_8"]', '#viewGraph'],
  ['result', '#nav [data-result-id]', '#viewResult'],
  ['blot', '#nav [data-blot-id]', '#viewBlot'],
  ['schematic', '#nav [data-schematic-id]', '#viewSchematic'],
];

for (const lang of ['en', 'zh']) {
  test(`every view holds its layout at ${WIDTHS.join(', ')} px in ${lang}`, { timeout: 240000 }, async () => {
    const context = await session.browser.newContext({ viewport: { width: WIDTHS[0], height: HEIGHT } });
    await context.addInitScript((l) => localStorage.setItem('quarn.lang', l), lang);
    const page = await context.newPage();
    await page.goto(session.server.url + '/app/index.html');
    await page.waitForSelector('#navTables [data-table-id]');
    fs.mkdirSync(artifactPath('layout'), { recursive: true });
    const found = [];
    for (const width of WIDTHS) {
      await page.setViewportSize({ width, height: HEIGHT });
      for (const [view, entry, shownView] of VIEWS) {
        await page.click(entry);
        await page.waitForSelector(`${shownView}:not([hidden])`);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 120))));
        await page.screenshot({ path: artifactPath(`layout/${lang}-${width}-${view.replace(' ', '-')}.jpg`), type: 'jpeg', quality: 70 });
        for (const fault of await page.evaluate(layoutFaults)) found.push(`${width} px ${view}: ${fault}`);
      }
    }
    await context.close();
    assert.deepStrictEqual(found, []);
  });
}
