'use strict';
// Band densitometry in Chromium against build/web. First the accuracy on
// synthetic strips of known truth after the cropper's own JPEG compression
// (flat, sloped and uneven membranes with noise, inverted photographs, one
// and twelve lanes, saturated bands); then end to end: a synthetic gel cropped
// into three rows with the cropper, "灰度定量" pressed, both tables checked
// against the truth, and a column-scatter graph and a t test made from them.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession, cropPictureBox } = require('./lib/browser');
const { toastText } = require('./lib/toast');
const { installSyntheticGel, compareToTruth } = require('./lib/synthetic-gel');

const session = useBrowserSession();

async function openWorkbench() {
  const opened = await session.openWorkbench();
  await installSyntheticGel(opened.page);
  return opened;
}

// Draws the strip, stores it as the cropper does (JPEG at its quality),
// reads the pixels back as the button does and measures them.
function measureThroughJpeg(page, layout) {
  return page.evaluate(async (s) => {
    const gel = syntheticGel(s);
    const address = gel.canvas.toDataURL('image/jpeg', STRIP_JPEG_QUALITY);
    const picture = await stripPixels(address);
    const lanes = QuarnBlot.densitometry(picture.data, picture.width, picture.height, s.lanes);
    return { lanes, truth: gel.truth[0] };
  }, layout);
}

test('relative densities after JPEG compression come within 3 % of the truth', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const six = [150, 90, 45, 30, 120, 180];
  const cases = [
    ['flat', { width: 600, height: 80, lanes: 6, background: 'flat', depths: six }],
    ['sloped', { width: 600, height: 80, lanes: 6, background: 'sloped', depths: six }],
    ['uneven', { width: 600, height: 80, lanes: 6, background: 'uneven', depths: six }],
    ['an empty lane', { width: 500, height: 70, lanes: 5, background: 'sloped', depths: [140, 0, 70, 0, 35] }],
    ['one lane', { width: 300, height: 60, lanes: 1, background: 'uneven', depths: [130] }],
    ['twelve lanes', { width: 1200, height: 160, lanes: 12, background: 'uneven',
      depths: [170, 150, 130, 110, 95, 80, 65, 50, 40, 35, 30, 160] }],
    ['inverted', { width: 600, height: 80, lanes: 6, background: 'flat', depths: six, inverted: true }],
    ['inverted, uneven', { width: 600, height: 80, lanes: 6, background: 'uneven', depths: [150, 0, 45, 30, 120, 180], inverted: true }],
  ];
  let worstOfAll = 0;
  for (const [name, c] of cases) {
    const layout = {
      width: c.width, height: c.height, lanes: c.lanes, background: c.background, inverted: !!c.inverted,
      sigmaX: c.width / c.lanes / 10, sigmaY: c.height / 10, noise: 1.5, seed: c.width + c.lanes,
      rows: [{ y: c.height / 2, depths: c.depths }],
    };
    const { lanes, truth } = await measureThroughJpeg(page, layout);
    assert.strictEqual(lanes.length, c.lanes, name);
    const { worst, emptiest } = compareToTruth(lanes.map((l) => l.density), truth);
    console.log(`# ${name}: worst relative error ${(100 * worst).toFixed(2)} %` +
      (truth.includes(0) ? `, empty lane ${(100 * emptiest).toFixed(2)} % of the strongest` : ''));
    worstOfAll = Math.max(worstOfAll, worst);
    assert.ok(worst <= 0.03, `${name}: ${(100 * worst).toFixed(2)} %`);
    assert.ok(emptiest < 0.01, `${name}: a lane without a band reads ${(100 * emptiest).toFixed(2)} %`);
    for (const lane of lanes) {
      assert.strictEqual(lane.inverted, layout.inverted, name);
      assert.strictEqual(lane.saturated, false, name);
    }
  }
  console.log(`# worst over all strips: ${(100 * worstOfAll).toFixed(2)} %`);

  // Bands darker than the membrane is light clip at black (white when inverted): flagged in their lanes only.
  for (const inverted of [false, true]) {
    const { lanes } = await measureThroughJpeg(page, {
      width: 600, height: 80, lanes: 6, background: 'flat', inverted, sigmaX: 10, sigmaY: 8, noise: 1.5, seed: 3,
      rows: [{ y: 40, depths: [400, 120, 600, 60, 300, 200] }],
    });
    assert.deepStrictEqual(lanes.map((l) => l.saturated), [true, false, true, false, true, false], `inverted ${inverted}`);
  }
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// Drags a selection between two corners given as fractions of the shown picture.
async function dragSelection(page, from, to) {
  const box = await cropPictureBox(page);
  await page.mouse.move(box.x + box.width * from[0], box.y + box.height * from[1]);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * to[0], box.y + box.height * to[1], { steps: 6 });
  await page.mouse.up();
}

const tables = (page) => page.evaluate(() => JSON.parse(JSON.stringify(state.project.tables)));

test('cropped rows to a density table and a relative expression table, then a graph and a t test', { timeout: 120000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  // 1100 × 600: five 200-pixel lanes between 50-pixel margins, three band rows.
  const gel = {
    width: 1100, height: 600, left: 50, laneWidth: 200, lanes: 5, sigmaX: 20, sigmaY: 9,
    background: 'sloped', noise: 1.5, seed: 17,
    rows: [
      { y: 100, antibody: 'FBXO16', depths: [150, 110, 70, 40, 0] },
      { y: 300, antibody: 'N-cadherin', depths: [60, 90, 120, 150, 100] },
      { y: 500, antibody: 'GAPDH', depths: [120, 100, 130, 110, 90] },
    ],
  };
  const { photo, truth } = await page.evaluate((layout) => {
    const made = syntheticGel(layout);
    return { photo: made.canvas.toDataURL('image/png').split(',')[1], truth: made.truth };
  }, gel);

  await page.click('[data-cmd="addBlot"]');
  const lanes = await page.evaluate(() => activeBlot().lanes);
  assert.strictEqual(lanes.length, 5);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#viewBlot [data-cmd="importGel"]')]);
  await chooser.setFiles({ name: 'gel.png', mimeType: 'image/png', buffer: Buffer.from(photo, 'base64') });
  await page.waitForSelector('#cropStage img');
  for (const row of gel.rows) {
    await dragSelection(page, [50 / 1100, (row.y - 60) / 600], [1050 / 1100, (row.y + 60) / 600]);
    await page.fill('#cropAntibody', row.antibody);
    await page.click('[data-modal-ok]');
    assert.strictEqual(await toastText(page), '已添加一条条带，可继续框选');
  }
  await page.click('.modal [data-modal-cancel]');

  const before = (await tables(page)).length;
  await page.click('#inspector [data-cmd="bandDensitometry"]');
  await page.waitForFunction((n) => state.project.tables.length === n + 2, before);
  assert.strictEqual(await toastText(page), '已生成灰度定量表和相对表达量表；内参：GAPDH；行：FBXO16、N-cadherin、GAPDH');
  const [densities, relative] = (await tables(page)).slice(before);
  assert.strictEqual(await page.evaluate(() => [state.view, state.activeTableId].join(' ')), 'data ' + densities.id);

  assert.strictEqual(densities.name, '灰度定量 · 拼图 2');
  assert.strictEqual(densities.type, 'column');
  assert.deepStrictEqual(densities.columns.map((c) => c.name), lanes);
  const byRow = (table, r) => table.columns.map((c) => c.values[r]);
  gel.rows.forEach((row, r) => {
    const { worst, emptiest } = compareToTruth(byRow(densities, r), truth[r]);
    console.log(`# cropped ${row.antibody}: worst relative error ${(100 * worst).toFixed(2)} %`);
    assert.ok(worst <= 0.03, `${row.antibody}: ${(100 * worst).toFixed(2)} %`);
    assert.ok(emptiest < 0.01, `${row.antibody}: empty lane ${emptiest}`);
  });

  // Each target over GAPDH in its lane, the first lane = 1: as the density
  // table says to four decimals, and within 6 % of the truth (two measured ratios).
  assert.strictEqual(relative.name, '相对表达量 · 拼图 2');
  assert.deepStrictEqual(relative.columns.map((c) => c.name), lanes);
  const control = byRow(densities, 2), controlTruth = truth[2];
  for (const r of [0, 1]) {
    const got = byRow(relative, r), values = byRow(densities, r);
    for (let lane = 0; lane < 5; lane++) {
      const expected = (values[lane] / control[lane]) / (values[0] / control[0]);
      assert.ok(Math.abs(got[lane] - expected) <= 5e-5, `row ${r} lane ${lane}: ${got[lane]} vs ${expected}`);
      const truthRatio = (truth[r][lane] / controlTruth[lane]) / (truth[r][0] / controlTruth[0]);
      if (truthRatio === 0) assert.ok(got[lane] < 0.01, `row ${r} lane ${lane}: ${got[lane]}`);
      else assert.ok(Math.abs(got[lane] / truthRatio - 1) <= 0.06, `row ${r} lane ${lane}: ${got[lane]} vs ${truthRatio}`);
    }
  }

  // Ordinary tables: a column-scatter graph of the relative table, a t test on the densities.
  await page.click('#navTables .nav-item[title="相对表达量 · 拼图 2"]');
  await page.click('#viewData [data-cmd="graphFromTable"]');
  assert.strictEqual(await toastText(page), '已生成图表，可在右侧调整样式');
  const graph = await page.evaluate(() => JSON.parse(JSON.stringify(state.project.graphs[state.project.graphs.length - 1])));
  assert.strictEqual(graph.tableId, relative.id);
  assert.strictEqual(graph.type, 'columnScatter');
  assert.ok(await page.isVisible('#chartStage svg'));

  await page.click('#navTables .nav-item[title="灰度定量 · 拼图 2"]');
  await page.click('[data-cmd="analysisMenu"]');
  await page.click('#analysisMenu [data-analysis="ttest"]');
  await page.click('#modalRoot [data-modal-ok]');
  // A new blot numbers its lanes; the table's columns are named after them.
  assert.strictEqual(await page.locator('#resultTitle').innerText(), 't 检验 · 1 vs 2');
  const result = await page.evaluate(() => JSON.parse(JSON.stringify(currentRecord('result'))));
  assert.strictEqual(result.tableId, densities.id);

  // Saved with the project like any table.
  const saved = await page.evaluate(async () => {
    await flushAutosave();
    return JSON.parse(localStorage.getItem(autosaveKey())).project.tables.map((t) => t.name);
  });
  assert.ok(saved.includes('灰度定量 · 拼图 2') && saved.includes('相对表达量 · 拼图 2'), JSON.stringify(saved));
  assert.deepStrictEqual(errors, []);
  await context.close();
});
