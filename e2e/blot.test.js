'use strict';
// Blot figures in Chromium against build/web: the demonstration blot drawn as
// its golden file, and the gel cropper end to end with a synthetic gel
// photograph (dark bands on a light membrane): two rows cropped, one
// replaced, strips of the right pixel size shown by the figure, a row and
// the blot deleted.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { useBrowserSession, cropPictureBox } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const ROOT = path.resolve(__dirname, '..');
const session = useBrowserSession();

// A gel photograph drawn in the page: a light membrane with `rows` rows of
// six dark bands, as PNG bytes.
async function gelPhoto(page, width, height, rows = 3) {
  const base64 = await page.evaluate(([w, h, n]) => {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext('2d');
    g.fillStyle = '#ebe8e3';
    g.fillRect(0, 0, w, h);
    for (let r = 0; r < n; r++) {
      for (let lane = 0; lane < 6; lane++) {
        g.fillStyle = `rgba(20, 16, 28, ${0.4 + 0.1 * lane})`;
        g.beginPath();
        g.ellipse(w * (lane + 0.5) / 6, h * (r + 1) / (n + 1), w / 16, h / 40, 0, 0, 2 * Math.PI);
        g.fill();
      }
    }
    return canvas.toDataURL('image/png').split(',')[1];
  }, [width, height, rows]);
  return Buffer.from(base64, 'base64');
}

// Chooses `file` in the gel chooser that `button` opens.
async function chooseGel(page, button, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button.click()]);
  await chooser.setFiles(file);
}

// Drags a selection over the shown picture between two corners given as
// fractions of its width and height; returns the selection in shown pixels.
async function dragSelection(page, from, to) {
  const box = await cropPictureBox(page);
  const a = { x: Math.round(box.x + box.width * from[0]), y: Math.round(box.y + box.height * from[1]) };
  const b = { x: Math.round(box.x + box.width * to[0]), y: Math.round(box.y + box.height * to[1]) };
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 6 });
  await page.mouse.up();
  const left = Math.max(Math.min(a.x, b.x) - box.x, 0);
  const right = Math.min(Math.max(a.x, b.x) - box.x, box.width);
  const top = Math.max(Math.min(a.y, b.y) - box.y, 0);
  const bottom = Math.min(Math.max(a.y, b.y) - box.y, box.height);
  return { w: right - left, h: bottom - top, shownWidth: box.width };
}

// The strip size a selection must give: source pixels at full resolution,
// then at most 1200 wide with the proportions kept.
function expectedStrip(selection, naturalWidth) {
  const s = naturalWidth / selection.shownWidth;
  const sw = Math.round(selection.w * s);
  const sh = Math.round(selection.h * s);
  const dw = Math.min(sw, 1200);
  return { width: dw, height: Math.max(1, Math.round(sh * dw / sw)) };
}

// Width, height and darkest and lightest grey of each picture of the active blot's rows.
function stripPixels(page) {
  return page.evaluate(() => Promise.all(activeBlot().rows.map((row) => new Promise((resolve) => {
    if (!row.image) return resolve(null);
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const data = g.getImageData(0, 0, c.width, c.height).data;
      let dark = 255, light = 0;
      for (let i = 0; i < data.length; i += 4) {
        dark = Math.min(dark, data[i]);
        light = Math.max(light, data[i]);
      }
      resolve({ width: img.naturalWidth, height: img.naturalHeight, dark, light, jpeg: row.image.startsWith('data:image/jpeg;base64,/9j/') });
    };
    img.onerror = () => resolve('broken');
    img.src = row.image;
  }))));
}

const rows = (page) => page.evaluate(() => activeBlot().rows.map((r) => ({ id: r.id, antibody: r.antibody, height: r.height, image: r.image })));

test('the demonstration blot is drawn as its golden file', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.click('[data-blot-id="b_demo_1"]');
  await page.waitForSelector('#blotStage svg');
  const golden = fs.readFileSync(path.join(ROOT, 'engine/tests/golden/b_demo_1.svg'), 'utf8');
  assert.strictEqual(await page.evaluate(() => state.chart.svg), golden);
  assert.strictEqual(await page.textContent('#blotTitle'), 'FBXO16 敲低 · 免疫印迹');
  assert.strictEqual(await page.textContent('#blotStage .chart-summary'), '4 条条带 · 5 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清');
  assert.strictEqual(await page.locator('#inspector .blot-row-line').count(), 4);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('gel cropper: crop two rows, replace one, delete a row and the blot', { timeout: 120000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  const photo = await gelPhoto(page, 2400, 1600);
  const file = { name: 'gel.png', mimeType: 'image/png', buffer: photo };

  await page.click('[data-cmd="addBlot"]');
  assert.strictEqual(await toastText(page), '已新建拼图，导入胶图后框选条带');
  assert.strictEqual(await page.textContent('#blotTitle'), '拼图 2');

  await chooseGel(page, page.locator('#viewBlot [data-cmd="importGel"]'), file);
  await page.waitForSelector('#cropStage img');
  assert.strictEqual(await page.textContent('.modal-title'), '裁剪条带');
  assert.strictEqual(await page.inputValue('#cropAntibody'), 'Target');
  // A row follows its strip's proportions unless the user sets a height.
  assert.strictEqual(await page.inputValue('#cropHeight'), '');
  assert.strictEqual(await page.getAttribute('#cropHeight', 'placeholder'), '自动');
  // Shown whole inside the dialog.
  const shown = await page.locator('#cropStage img').boundingBox();
  const dialog = await page.locator('.modal').boundingBox();
  assert.ok(shown.width <= dialog.width && shown.height <= 900 * 0.56 + 1, JSON.stringify([shown, dialog]));

  // Confirming without a selection says so and keeps the dialog.
  await page.click('[data-modal-ok]');
  assert.strictEqual(await toastText(page), '请先在胶图上框选条带');

  // Row 1: the whole width of the first band row (wider than 1200 source pixels).
  const first = await dragSelection(page, [0.01, 0.21], [0.99, 0.29]);
  assert.ok(await page.isVisible('#cropBox'));
  await page.fill('#cropAntibody', '  GAPDH  ');
  await page.fill('#cropHeight', '500');
  await page.click('[data-modal-ok]');
  assert.strictEqual(await toastText(page), '已添加一条条带，可继续框选');
  assert.strictEqual(await page.textContent('#cropHint'), '已添加。继续拖拽可框选下一条，抗体名可先改再确认。');
  assert.ok(await page.isHidden('#cropBox'));
  assert.ok(await page.isVisible('#cropStage'), 'the dialog stays open');

  // Row 2: two lanes of the second band row (under 1200 source pixels: kept).
  const second = await dragSelection(page, [0.34, 0.54], [0.66, 0.46]);
  await page.fill('#cropAntibody', 'Tubulin');
  await page.fill('#cropHeight', '');
  await page.click('[data-modal-ok]');
  assert.strictEqual(await toastText(page), '已添加一条条带，可继续框选');
  await page.click('.modal [data-modal-cancel]');
  assert.ok(await page.isHidden('#modalRoot'));

  let list = await rows(page);
  assert.deepStrictEqual(list.map((r) => [r.antibody, r.height == null ? 'auto' : r.height]), [['GAPDH', 160], ['Tubulin', 'auto']]);
  let pixels = await stripPixels(page);
  const want1 = expectedStrip(first, 2400);
  const want2 = expectedStrip(second, 2400);
  assert.strictEqual(want1.width, 1200);
  assert.ok(want2.width < 1200);
  for (const [got, want] of [[pixels[0], want1], [pixels[1], want2]]) {
    assert.strictEqual(got.jpeg, true);
    assert.strictEqual(got.width, want.width);
    assert.ok(Math.abs(got.height - want.height) <= 1, JSON.stringify([got, want]));
    assert.ok(got.dark < 110 && got.light > 200, 'a band on the membrane: ' + JSON.stringify(got));
  }
  // The figure shows both strips: the first stretched to its set height, the
  // second at its own proportions.
  const images = await page.$$eval('#blotStage svg image', (els) => els.map((e) =>
    [e.getAttribute('href'), Number(e.getAttribute('width')), Number(e.getAttribute('height'))]));
  assert.deepStrictEqual(images.map((i) => i[0]), [list[0].image, list[1].image]);
  assert.strictEqual(images[0][2], 160);
  assert.ok(Math.abs(images[1][2] - images[1][1] * pixels[1].height / pixels[1].width) <= 1, JSON.stringify([images[1], pixels[1]]));
  assert.strictEqual(await page.textContent('#blotStage .chart-summary'), '2 条条带 · 5 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清');

  // Replace the first row's picture from the same file (chosen again), then
  // confirm once more in the same dialog: that appends.
  await chooseGel(page, page.locator('#inspector [data-cmd="replaceBand"]').first(), file);
  await page.waitForSelector('#cropStage img');
  assert.strictEqual(await page.inputValue('#cropAntibody'), 'Tubulin', 'the last name is offered');
  assert.strictEqual(await page.inputValue('#cropHeight'), '');
  const third = await dragSelection(page, [0.0, 0.70], [0.5, 0.80]);
  await page.fill('#cropAntibody', 'β-actin');
  await page.fill('#cropHeight', '60');
  await page.click('[data-modal-ok]');
  assert.strictEqual(await toastText(page), '已替换条带图');
  await dragSelection(page, [0.1, 0.2], [0.3, 0.3]);
  await page.click('[data-modal-ok]');
  assert.strictEqual(await toastText(page), '已添加一条条带，可继续框选');
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#modalRoot'));

  const before = list;
  list = await rows(page);
  assert.strictEqual(list.length, 3);
  assert.strictEqual(list[0].id, before[0].id, 'the replaced row keeps its place and id');
  assert.notStrictEqual(list[0].image, before[0].image);
  assert.deepStrictEqual(list.map((r) => [r.antibody, r.height == null ? 'auto' : r.height]), [['β-actin', 60], ['Tubulin', 'auto'], ['β-actin', 60]]);
  assert.strictEqual(list[1].image, before[1].image);
  pixels = await stripPixels(page);
  const want3 = expectedStrip(third, 2400);
  // The selection is dragged in whole screen pixels over a picture shown at
  // a fractional size, so the strip may differ from the exact arithmetic by
  // a pixel or two at this 3.7x enlargement.
  assert.ok(Math.abs(pixels[0].width - want3.width) <= 2, JSON.stringify([pixels[0], want3]));
  assert.ok(Math.abs(pixels[0].height - want3.height) <= 2, JSON.stringify([pixels[0], want3]));

  // The inspector's "×" deletes a row at once; then the blot itself.
  await page.locator('#inspector [data-cmd="delBlotRow"]').nth(1).click();
  assert.deepStrictEqual((await rows(page)).map((r) => r.id), [list[0].id, list[2].id]);
  assert.strictEqual(await page.locator('#blotStage svg image').count(), 2);
  const blotId = await page.evaluate(() => activeBlot().id);
  await page.click('#inspector [data-cmd="deleteBlot"]');
  assert.strictEqual(await toastText(page), '已删除拼图 · 撤销');
  assert.deepStrictEqual(await page.evaluate(() => state.project.blots.map((b) => b.id)), ['b_demo_1']);
  assert.notStrictEqual(blotId, 'b_demo_1');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('gel cropper: a file that is no picture, and closing clears the pending row', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.click('[data-blot-id="b_demo_1"]');
  await chooseGel(page, page.locator('#viewBlot [data-cmd="importGel"]'),
    { name: 'gel.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
  await page.waitForFunction(() => document.getElementById('toast').textContent === '图片读取失败，请换一张胶图');
  assert.ok(await page.isHidden('#modalRoot'));

  const photo = await gelPhoto(page, 600, 400);
  await chooseGel(page, page.locator('#inspector [data-cmd="replaceBand"]').first(), { name: 'g.png', mimeType: 'image/png', buffer: photo });
  await page.waitForSelector('#cropStage img');
  assert.strictEqual(await page.evaluate(() => state.pendingBandRow), 'row_demo_1');
  await page.click('.modal [data-modal-cancel]');
  assert.strictEqual(await page.evaluate(() => state.pendingBandRow), null);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a blot figure with strips exports as PNG', { timeout: 60000 }, async () => {
  const { context, page, errors } = await session.openWorkbench();
  await page.click('[data-blot-id="b_demo_1"]');
  const photo = await gelPhoto(page, 900, 600);
  await chooseGel(page, page.locator('#viewBlot [data-cmd="importGel"]'), { name: 'g.png', mimeType: 'image/png', buffer: photo });
  await page.waitForSelector('#cropStage img');
  await dragSelection(page, [0.05, 0.2], [0.95, 0.3]);
  await page.click('[data-modal-ok]');
  await page.click('.modal [data-modal-cancel]');
  // The raster of the figure, as the PNG export makes it.
  const png = await page.evaluate(() => rasterizeFigure(state.chart, 3, 'image/png').then((blob) => blob.arrayBuffer())
    .then((buffer) => Array.from(new Uint8Array(buffer).subarray(16, 24))));
  const width = (png[0] << 24) | (png[1] << 16) | (png[2] << 8) | png[3];
  const height = (png[4] << 24) | (png[5] << 16) | (png[6] << 8) | png[7];
  const figure = await page.evaluate(() => [state.chart.width, state.chart.height]);
  // The raster rounds a figure whose strip rows follow their proportions.
  assert.deepStrictEqual([width, height], figure.map((v) => Math.floor(v * 3 + 0.5)));
  assert.deepStrictEqual(errors, []);
  await context.close();
});
