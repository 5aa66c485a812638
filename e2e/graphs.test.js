'use strict';
// The graph view and its inspector in Chromium against build/web: each
// control on a demonstration graph changes the drawn chart as it should,
// significance marks come and go, a graph is made and deleted.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

// A fresh demonstration project with one graph shown.
async function showGraph(page, id) {
  await page.evaluate(() => installShownProject(demoProject()));
  await page.click('[data-graph-id="' + id + '"]');
}

// The current figure's text, after checking that the chart on screen is
// that text (both serialised alike).
async function shownSvg(page) {
  const [svg, same] = await page.evaluate(() => {
    const text = state.chart.svg;
    const parsed = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    const xml = new XMLSerializer();
    return [text, xml.serializeToString(parsed) === xml.serializeToString(document.querySelector('#chartStage svg'))];
  });
  assert.ok(same, 'the chart on screen is the current figure');
  return svg;
}
const count = (text, part) => text.split(part).length - 1;
// Height of the first group's error bar in pixels.
function errorSpan(svg) {
  const m = /<g stroke="#1c1a26" stroke-width="1.2"><line x1="[0-9.]+" y1="([0-9.]+)" x2="[0-9.]+" y2="([0-9.]+)"/.exec(svg);
  return Number(m[2]) - Number(m[1]);
}
const field = (name) => '#inspector [data-graph-field="' + name + '"]';

// [graph, what the user does, what the drawn chart must then show]
const CONTROL_CASES = [
  ['g_demo_1', 'type → bar', (p) => p.selectOption(field('type'), 'bar'),
    (svg) => count(svg, 'opacity="0.82" rx="2"') === 4],
  ['g_demo_1', 'type → box', (p) => p.selectOption(field('type'), 'box'),
    (svg) => count(svg, 'opacity="0.16"') === 4 && !svg.includes('stroke-linecap="round"')],
  ['g_demo_1', 'title', (p) => p.fill(field('title'), 'A <b> & C'),
    (svg) => svg.includes('font-size="15" font-weight="600" fill="#1c1a26">A &lt;b&gt; &amp; C</text>')],
  ['g_demo_1', 'theme chip Nature', (p) => p.click('#inspector [data-theme-chip="nature"]'),
    (svg) => svg.includes('stroke="#3b5bdb"') && !svg.includes('#7c3aed')],
  ['g_demo_1', 'theme chip 灰度', (p) => p.click('#inspector [data-theme-chip="mono"]'),
    (svg) => svg.includes('stroke="#2f2f35"') && svg.includes('fill="#151518"')],
  ['g_demo_1', 'error bars → none', (p) => p.selectOption(field('errorBars'), 'none'),
    (svg) => count(svg, '<g stroke="#1c1a26" stroke-width="1.2">') === 0],
  ['g_demo_1', 'error bars → 95% CI: 1.96 times the SEM bar', (p) => p.selectOption(field('errorBars'), 'ci'),
    (svg, before) => before && Math.abs(errorSpan(svg) / errorSpan(before) - 1.96) < 0.1],
  ['g_demo_1', 'points off', (p) => p.uncheck(field('showPoints')),
    (svg) => count(svg, 'r="3"') === 0],
  ['g_demo_1', 'jitter 0: every dot on its group centre', (p) => p.fill(field('jitter'), '0'),
    (svg) => new Set([...svg.matchAll(/<circle cx="([0-9.]+)"/g)].map((m) => m[1])).size === 4],
  ['g_demo_1', 'bar style hollow', async (p) => { await p.selectOption(field('type'), 'bar'); await p.selectOption(field('barStyle'), 'hollow'); },
    (svg) => count(svg, 'fill="#ffffff" opacity="1" stroke="') === 4],
  ['g_demo_1', 'X labels at -45°', (p) => p.selectOption(field('xLabelRotate'), '-45'),
    (svg) => count(svg, 'rotate(-45)') === 4],
  ['g_demo_8', 'marker style bracket', (p) => p.selectOption(field('signifStyle'), 'bracket'),
    (svg) => count(svg, '<g stroke="#2a2530" stroke-width="1.1" fill="none"><path d="M') === 3],
  ['g_demo_1', 'X title', (p) => p.fill(field('xTitle'), 'Dose'),
    (svg) => svg.includes('font-size="12.8" font-weight="600" fill="#1c1a26">Dose</text>')],
  ['g_demo_1', 'Y title', (p) => p.fill(field('yTitle'), 'Rate'),
    (svg) => svg.includes('rotate(-90)" text-anchor="middle" font-size="12.8" font-weight="600" fill="#1c1a26">Rate</text>')],
  ['g_demo_1', 'Y max 95: the axis ends at the tick above', (p) => p.fill(field('yMax'), '95'),
    (svg) => svg.includes('>100</text>') && !svg.includes('>120</text>')],
  ['g_demo_1', 'Y min 30', (p) => p.fill(field('yMin'), '30'),
    (svg) => svg.includes('>30</text>') && !svg.includes('>0</text>')],
  ['g_demo_1', 'grid on', (p) => p.check(field('showGrid')),
    (svg) => count(svg, 'stroke="#eceaf2"') === 5],
  ['g_demo_6', 'legend off', (p) => p.uncheck(field('showLegend')),
    (svg) => !svg.includes('width="10" height="10"')],
  ['g_demo_1', 'canvas 900 × 600', (p) => p.click('#inspector [data-size="900"]'),
    (svg) => svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="900" height="600" viewBox="0 0 900 600"')],
  ['g_demo_6', 'connecting line off', (p) => p.uncheck(field('connect')),
    (svg) => !svg.includes('opacity="0.85"')],
  ['g_demo_6', 'linear fit', (p) => p.selectOption(field('fit'), 'linear'),
    (svg) => count(svg, 'stroke-width="2.2" stroke-linejoin="round"') === 1],
  ['g_demo_6', 'type → dose brings the four-parameter fit', (p) => p.selectOption(field('type'), 'dose'),
    (svg) => svg.includes('EC50 = ')],
  ['g_demo_3', 'logarithmic X axis', (p) => p.check(field('logX')),
    (svg) => svg.includes('>10</text>') && svg.includes('>1</text>')],
];

test('each inspector control changes the drawn chart', { timeout: 180000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  for (const [graph, label, act, check] of CONTROL_CASES) {
    await showGraph(page, graph);
    const before = await shownSvg(page);
    assert.ok(!check(before), label + ': already true before the edit');
    await act(page);
    const after = await shownSvg(page);
    assert.ok(check(after, before), label);
  }
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('name, type chip, summary and inspector rebuilds', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await showGraph(page, 'g_demo_1');
  assert.strictEqual(await page.textContent('#graphChip'), '柱状 + 散点');
  assert.strictEqual(await page.textContent('.chart-summary'), '每组 n = 5 / 5 / 5 / 5 · 误差线：SEM · 主题：期刊');
  await page.fill(field('name'), '新的名字');
  assert.strictEqual(await page.textContent('#graphTitle'), '新的名字');
  assert.strictEqual(await page.textContent('#navGraphs .is-current'), '新的名字');
  // The name box keeps focus while typing: it was not rebuilt.
  assert.strictEqual(await page.evaluate(() => document.activeElement.getAttribute('data-graph-field')), 'name');

  await page.selectOption(field('type'), 'box');
  assert.strictEqual(await page.textContent('#graphChip'), '箱线图');
  await page.selectOption(field('errorBars'), 'sd');
  assert.strictEqual(await page.textContent('.chart-summary'), '每组 n = 5 / 5 / 5 / 5 · 误差线：SD · 主题：期刊');
  await page.click('#inspector [data-theme-chip="lancet"]');
  assert.strictEqual(await page.getAttribute('#inspector .is-on[data-theme-chip]', 'data-theme-chip'), 'lancet');
  assert.match(await page.textContent('.chart-summary'), /主题：Lancet$/);

  // A Y bound that is no number is stored as automatic.
  await page.fill(field('yMin'), 'abc');
  assert.strictEqual(await page.evaluate(() => state.project.graphs[0].yMin), null);

  // The X-label list stores the option's text.
  await page.selectOption(field('xLabelRotate'), '-60');
  assert.strictEqual(await page.evaluate(() => state.project.graphs[0].xLabelRotate), '-60');

  // XY graphs get the curve group and no bar group.
  await page.click('[data-graph-id="g_demo_6"]');
  assert.deepStrictEqual(await page.$$eval('#inspector .insp-group-title', (els) => els.map((e) => e.textContent)),
    ['主题配色', '曲线', '坐标轴', '画布', '导出尺寸']);
  await page.click('[data-graph-id="g_demo_1"]');
  assert.deepStrictEqual(await page.$$eval('#inspector .insp-group-title', (els) => els.map((e) => e.textContent)),
    ['主题配色', '数据呈现', '柱形与标注', '坐标轴', '画布', '导出尺寸']);
  await context.close();
});

test('significance marks: added, edited and removed from the inspector', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await showGraph(page, 'g_demo_1');
  const bracket = '<g stroke="#2a2530" stroke-width="1.1" fill="none">';
  assert.strictEqual(count(await shownSvg(page), bracket), 0);
  await page.click('#inspector [data-cmd="addSignif"]');
  await page.click('#inspector [data-cmd="addSignif"]');
  assert.strictEqual(await page.locator('#inspector .signif-row').count(), 2);
  assert.strictEqual(count(await shownSvg(page), bracket), 2);

  await page.selectOption('#inspector [data-signif-index="1"][data-signif-field="b"]', '3');
  await page.fill('#inspector [data-signif-index="1"][data-signif-field="label"]', 'ns');
  assert.deepStrictEqual(await page.evaluate(() => state.project.graphs[0].signif),
    [{ a: 0, b: 1, label: '***' }, { a: 0, b: 3, label: 'ns' }]);
  assert.ok((await shownSvg(page)).includes('fill="#2a2530">ns</text>'));

  await page.click('#inspector .signif-row:first-of-type [data-cmd="delSignif"]');
  assert.deepStrictEqual(await page.evaluate(() => state.project.graphs[0].signif), [{ a: 0, b: 3, label: 'ns' }]);
  assert.strictEqual(count(await shownSvg(page), bracket), 1);
  await page.click('#inspector [data-cmd="delSignif"]');
  assert.strictEqual(count(await shownSvg(page), bracket), 0);
  assert.strictEqual(await page.locator('#inspector .signif-row').count(), 0);
  await context.close();
});

test('a graph made from the data view, then deleted after confirmation', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await page.click('#viewData [data-cmd="graphFromTable"]');
  assert.strictEqual(await toastText(page), '已生成图表，可在右侧调整样式');
  assert.strictEqual(await page.textContent('#graphTitle'), '图表 9');
  assert.strictEqual(await page.locator('#navGraphs [data-graph-id]').count(), 9);
  assert.ok(await page.isVisible('#chartStage svg'));

  await page.click('#inspector [data-cmd="deleteGraph"]');
  assert.match(await page.textContent('#modalRoot'), /确定删除「图表 9」？数据表不会受影响。/);
  await page.click('#modalRoot button:has-text("删除")');
  assert.strictEqual(await toastText(page), '已删除图表 · 撤销');
  assert.strictEqual(await page.locator('#navGraphs [data-graph-id]').count(), 8);
  assert.strictEqual(await page.evaluate(() => [state.view, state.activeGraphId].join(' ')), 'graph g_demo_1');
  assert.strictEqual(await page.textContent('#graphTitle'), '转染效率 · 柱状散点');
  assert.strictEqual(await page.evaluate(() => state.project.tables.length), 7);
  await context.close();
});

test('a graph whose table turned to column layout shows the failure, then draws again with a column type', { timeout: 60000 }, async () => {
  const { context, page } = await session.openWorkbench();
  await showGraph(page, 'g_demo_6');
  await page.evaluate(() => { state.project.tables.find((t) => t.id === 't_demo_6').type = 'column'; renderAll(); });
  assert.match(await page.textContent('#chartStage .chart-note.is-failed'), /^图表渲染失败：/);
  assert.strictEqual(await page.evaluate(() => state.chart), null);
  await page.selectOption(field('type'), 'bar');
  assert.ok(await page.isVisible('#chartStage svg'));
  await context.close();
});
