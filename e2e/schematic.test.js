'use strict';
// The demonstration schematic in Chromium against build/web: it is part of
// the demonstration project on a first start and after "载入示例", and the
// schematic view draws it as the engine renders it.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');

const session = useBrowserSession();

const shownSchematics = (page) => page.evaluate(() =>
  state.project.schematics.map((s) => ({ name: s.name, items: s.items.length, width: s.width, height: s.height })));

// What the schematic view shows: title, chip, the drawn items, the line
// under the canvas, and whether the canvas is the current figure.
function schematicView(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('#schemStage svg');
    const parsed = new DOMParser().parseFromString(state.chart.svg, 'image/svg+xml').documentElement;
    const xml = new XMLSerializer();
    // The shown canvas carries its zoomed size as a style of its own.
    const shown = svg ? svg.cloneNode(true) : null;
    if (shown) shown.removeAttribute('style');
    return {
      visible: !document.getElementById('viewSchematic').hidden,
      title: document.getElementById('schemTitle').textContent,
      chip: document.getElementById('schemChip').textContent,
      items: svg ? svg.querySelectorAll('[data-item]').length : 0,
      size: svg ? [svg.getAttribute('width'), svg.getAttribute('height')] : null,
      summary: document.querySelector('#schemStage .chart-summary').textContent,
      isFigure: shown !== null && xml.serializeToString(parsed) === xml.serializeToString(shown),
      drawn: svg ? svg.getBoundingClientRect().width > 100 : false,
    };
  });
}

test('the demonstration schematic on a first start, drawn by the schematic view', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  assert.deepStrictEqual(await shownSchematics(page), [{ name: '淋巴结转移 · 示例', items: 31, width: 1060, height: 680 }]);

  await page.click('#navSchematics [data-schematic-id]');
  const view = await schematicView(page);
  assert.deepStrictEqual(view, {
    visible: true,
    title: '淋巴结转移 · 示例',
    chip: 'Graphical Abstract',
    items: 31,
    size: ['1060', '680'],
    summary: '31 个元件 · 选中后可拖动、缩放、旋转 · 画布 1060 × 680 px · 导出 SVG 为矢量、PNG 为 3 倍高清',
    isFigure: true,
    drawn: true,
  });
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('"载入示例" brings the demonstration schematic back', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.evaluate(() => {
    state.project.schematics = [];
    renderAll();
  });
  assert.deepStrictEqual(await shownSchematics(page), []);
  await page.click('[data-cmd="loadDemo"]');
  await page.click('#modalRoot [data-modal-ok]');
  assert.deepStrictEqual(await shownSchematics(page), [{ name: '淋巴结转移 · 示例', items: 31, width: 1060, height: 680 }]);
  await page.click('#navSchematics [data-schematic-id]');
  assert.strictEqual((await schematicView(page)).items, 31);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
