'use strict';
// Schematic editing in Chromium against build/web, with real pointer and
// key events: a component dragged from the palette lands where it is
// dropped, moves, resizes from a corner; two items linked, the arrow
// following a moved end; deletion with the linked arrow and its undo;
// automatic layout; the template picker; undo kept to its own schematic;
// Ctrl+Z in a text field; zoom. Also the editor's screenshot.
const test = require('node:test');
const assert = require('node:assert');
const { useBrowserSession, artifactPath } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

function openWorkbench() {
  return session.openWorkbench({ ready: '#navSchematics [data-schematic-id]' });
}

// A new blank schematic, shown, with the given items added at their places.
async function blankSchematic(page, items = []) {
  await page.click('.nav-head [data-cmd="addSchematic"]');
  await page.evaluate((list) => {
    for (const [key, x, y] of list) addCompToSchematic(key, x, y);
    state.schemSel = null;
    renderAll();
  }, items);
}

// Where the canvas is on screen: its corner and the screen px per canvas px.
function canvasGeometry(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('#schemStage svg');
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, k: r.width / Number(svg.getAttribute('width')) };
  });
}
const onScreen = (g, x, y) => ({ x: g.left + x * g.k, y: g.top + y * g.k });

const items = (page) => page.evaluate(() => JSON.parse(JSON.stringify(currentRecord('schematic').items)));

// Presses at `from`, moves to `to` in steps and lets go (screen px).
async function drag(page, from, to, steps = 8) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

// Whether the canvas on screen is exactly the engine's drawing of the whole
// schematic with its selection (drags repaint only the items they touch).
function shownIsWholeDrawing(page) {
  return page.evaluate(() => {
    const xml = new XMLSerializer();
    const shown = document.querySelector('#schemStage svg').cloneNode(true);
    shown.removeAttribute('style');
    const svg = QuarnSchematic.render(currentRecord('schematic'), { selectId: state.schemSel }).svg;
    const whole = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    return xml.serializeToString(shown) === xml.serializeToString(whole);
  });
}

async function clickCanvas(page, x, y) {
  const at = onScreen(await canvasGeometry(page), x, y);
  await page.mouse.click(at.x, at.y);
}

test('a component dragged from the palette lands at the drop point, then moves and resizes', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await blankSchematic(page);
  let g = await canvasGeometry(page);
  const button = await page.locator('#schemPalette [data-comp="tcell"]').boundingBox();
  const drop = onScreen(g, 300, 200);
  await drag(page, { x: button.x + button.width / 2, y: button.y + button.height / 2 }, drop, 12);
  let list = await items(page);
  assert.strictEqual(list.length, 1);
  assert.strictEqual(list[0].type, 'tcell');
  assert.ok(Math.abs(list[0].x - 300) <= 1 && Math.abs(list[0].y - 200) <= 1, `dropped at ${list[0].x}, ${list[0].y}`);
  assert.strictEqual(await toastText(page), '已添加「T 细胞」，可拖动调整位置');
  assert.strictEqual(await page.evaluate(() => state.schemSel), list[0].id);

  // A click without travel selects and changes nothing: no undo step.
  const historyBefore = await page.evaluate(() => schemHistory.length);
  await clickCanvas(page, list[0].x, list[0].y);
  assert.strictEqual(await page.evaluate(() => schemHistory.length), historyBefore);

  // Move: the item follows the pointer; positions are held to half pixels.
  const start = { x: list[0].x, y: list[0].y };
  g = await canvasGeometry(page);
  await drag(page, onScreen(g, start.x, start.y), onScreen(g, start.x + 150.3, start.y + 80.6));
  list = await items(page);
  assert.ok(Math.abs(list[0].x - (start.x + 150.3)) <= 0.75, `moved to x ${list[0].x}`);
  assert.ok(Math.abs(list[0].y - (start.y + 80.6)) <= 0.75, `moved to y ${list[0].y}`);
  assert.strictEqual(list[0].x * 2 % 1, 0);
  assert.strictEqual(list[0].y * 2 % 1, 0);
  assert.strictEqual(await page.evaluate(() => schemHistory.length), historyBefore + 1);
  assert.ok(await shownIsWholeDrawing(page), 'after the move');
  // The move is autosaved.
  await page.waitForFunction((x) => (localStorage.getItem(autosaveKey()) || '').includes('"x":' + x + ','), list[0].x);

  // Resize from the south-east corner: the scale follows the ratio of the
  // pointer's distances from the centre.
  const handle = await page.locator('#schemStage [data-resize="se"]').boundingBox();
  const from = { x: handle.x + handle.width / 2, y: handle.y + handle.height / 2 };
  g = await canvasGeometry(page);
  const centre = onScreen(g, list[0].x, list[0].y);
  const to = { x: centre.x + (from.x - centre.x) * 1.6, y: centre.y + (from.y - centre.y) * 1.6 };
  await drag(page, from, to);
  list = await items(page);
  assert.ok(Math.abs(list[0].scale - 1.6) <= 0.02, `scale ${list[0].scale}`);
  const readout = await page.textContent('[data-schem-readout="scale"]');
  assert.strictEqual(readout, Math.round(list[0].scale * 100) + '%');
  assert.ok(await shownIsWholeDrawing(page), 'after the resize');
  // The exports read the drawing without the selection frame.
  assert.ok(await page.evaluate(() => state.chart.svg === QuarnSchematic.render(currentRecord('schematic')).svg &&
    !state.chart.svg.includes('#7c5cff')));
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a link follows its ends; deleting an end takes the arrow, undo brings both back; automatic layout', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await blankSchematic(page, [['tcell', 200, 300], ['bcell', 600, 300]]);
  await clickCanvas(page, 200, 300);
  await page.click('#inspector [data-cmd="schemLink"][data-kind="arrowdash"]');
  assert.strictEqual(await toastText(page), '再点击另一个元件完成连线，Esc 取消');
  assert.ok(await page.evaluate(() => document.getElementById('schemScroll').classList.contains('is-linking')));
  await clickCanvas(page, 600, 300);
  let list = await items(page);
  assert.strictEqual(list.length, 3);
  const [a, b, arrow] = list;
  assert.deepStrictEqual([arrow.type, arrow.link, arrow.x, arrow.y, arrow.rot], ['arrowdash', { a: a.id, b: b.id }, 400, 300, 0]);
  assert.strictEqual(await toastText(page), '已创建连线，移动两端元件会自动跟随');

  // Move the end item 200 px down: the arrow turns and keeps between them.
  const g = await canvasGeometry(page);
  await drag(page, onScreen(g, 600, 300), onScreen(g, 600, 500));
  list = await items(page);
  const moved = list[2];
  assert.ok(Math.abs(list[1].y - 500) <= 0.75);
  assert.ok(Math.abs(moved.rot - 26.6) <= 0.3, `arrow turned to ${moved.rot}`);
  assert.ok(Math.abs(moved.x - 400) <= 2 && Math.abs(moved.y - 400) <= 2, `arrow at ${moved.x}, ${moved.y}`);
  assert.ok(await shownIsWholeDrawing(page), 'after moving a linked item');

  // Escape leaves link mode with its message.
  await clickCanvas(page, 200, 300);
  await page.click('#inspector [data-cmd="schemLink"][data-kind="arrow"]');
  await page.keyboard.press('Escape');
  assert.strictEqual(await toastText(page), '已取消连线');
  assert.strictEqual(await page.evaluate(() => state.schemConnect), null);

  await clickCanvas(page, 200, 300);
  await page.keyboard.press('Delete');
  assert.strictEqual(await toastText(page), '已删除元件');
  assert.deepStrictEqual((await items(page)).map((it) => it.id), [b.id]);
  assert.ok(await shownIsWholeDrawing(page), 'after deleting an end');
  await page.keyboard.press('Control+z');
  assert.strictEqual(await toastText(page), '已撤回上一步');
  assert.deepStrictEqual(await items(page), list);
  assert.ok(await shownIsWholeDrawing(page), 'after the undo');

  await page.click('#inspector [data-cmd="schemAutoLayout"]');
  assert.strictEqual(await toastText(page), '已按连线层级整理布局');
  list = await items(page);
  assert.ok(list[0].x < list[1].x, 'the start column lies left of the end column');
  assert.strictEqual(list[0].y, list[1].y);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('palette click, inspector typing, Delete inside a text field, panning the stage', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await blankSchematic(page, [['text', 200, 200], ['minibar', 600, 300]]);
  // Adding and undoing redraw only what changed: the untouched items keep
  // their drawn elements, and the canvas stays the engine's whole drawing.
  const marked = () => page.evaluate(() => document.querySelector('#schemStage [data-item]').quarnMark === 1);
  await page.evaluate(() => { document.querySelector('#schemStage [data-item]').quarnMark = 1; });
  // A palette click adds beside the item added last (the mini chart), on
  // its row, clear of it; a second click goes on beside the first.
  await page.click('#schemPalette [data-comp="tcell"]');
  assert.ok(await shownIsWholeDrawing(page), 'after a palette click');
  await page.click('#schemPalette [data-comp="tcell"]');
  let list = await items(page);
  assert.deepStrictEqual([list[2].type, list[2].y, list[3].type, list[3].y], ['tcell', 300, 'tcell', 300]);
  assert.ok(list[2].x - 26 >= 600 + 75 && list[3].x - 26 >= list[2].x + 26, `beside: ${list[2].x}, ${list[3].x}`);
  await page.keyboard.press('Control+z');
  list = await items(page);
  assert.strictEqual(list.length, 3);
  assert.ok(await shownIsWholeDrawing(page), 'after undoing an added item');
  assert.ok(await marked(), 'the first item kept its drawn element through adding and undoing');

  await clickCanvas(page, 200, 200);
  const text = page.locator('#inspector [data-schem-item="text"]');
  await text.click();
  await page.keyboard.press('Control+a');
  await page.keyboard.type('Hello');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Delete');
  list = await items(page);
  assert.strictEqual(list.length, 3, 'Delete in the text field keeps the item');
  assert.strictEqual(list[0].text, 'Hel');
  assert.ok(await shownIsWholeDrawing(page), 'after typing');

  await clickCanvas(page, 600, 300);
  await page.fill('#inspector [data-schem-item="data"]', '1, 2，3；x 4');
  assert.deepStrictEqual((await items(page))[1].data, [1, 2, 3, 4]);
  const width = page.locator('#inspector [data-schem-field="width"]');
  await width.fill('');
  await width.type('100');
  assert.strictEqual(await page.evaluate(() => currentRecord('schematic').width), 320);
  assert.strictEqual(await page.textContent('#schemStage .chart-summary'), '3 个元件 · 画布 320 × 620 px');
  await width.fill('1600');
  await page.fill('#inspector [data-schem-field="height"]', '1400');
  // Saved with the edit.
  await page.waitForFunction(() => (localStorage.getItem(autosaveKey()) || '').includes('"width":1600,"height":1400'));

  // Panning: at 200% the canvas overflows; dragging empty canvas scrolls.
  await page.click('[data-cmd="schemZoomIn"]');
  await page.click('[data-cmd="schemZoomIn"]');
  await page.click('[data-cmd="schemZoomIn"]');
  await page.click('[data-cmd="schemZoomIn"]');
  assert.strictEqual(await page.textContent('#schemZoomLabel'), '200%');
  const stage = await page.locator('#schemScroll').boundingBox();
  const from = { x: stage.x + stage.width - 40, y: stage.y + stage.height - 40 };
  await drag(page, from, { x: from.x - 200, y: from.y - 120 });
  const scroll = await page.evaluate(() => {
    const el = document.getElementById('schemScroll');
    return [el.scrollLeft, el.scrollTop, el.scrollHeight - el.clientHeight];
  });
  assert.ok(scroll[2] > 120, 'the canvas overflows the stage downwards too');
  assert.ok(Math.abs(scroll[0] - 200) <= 2 && Math.abs(scroll[1] - 120) <= 2, `scrolled to ${scroll}`);
  assert.strictEqual(await page.evaluate(() => state.schemSel), null, 'a press on empty canvas clears the selection');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('the template picker makes a schematic, which the navigation shows and deletes', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('#navSchematics [data-schematic-id]');
  await page.click('#inspector [data-cmd="schemTemplates"]');
  const cards = await page.$$eval('#modalRoot [data-template]', (list) => list.map((c) => c.querySelector('b').textContent));
  assert.deepStrictEqual(cards, ['受体信号通路', '淋巴结 · 转移对比', '肿瘤微环境', '实验流程']);
  assert.strictEqual(await page.textContent('#modalRoot .modal-title'), '选择示意图模板');
  await page.click('#modalRoot [data-template="flow"]');
  assert.strictEqual(await page.evaluate(() => document.getElementById('modalRoot').hidden), true);
  assert.strictEqual(await toastText(page), '已新建模板：实验流程');
  // Each entry: its name, and whether it is the current one.
  const nav = () => page.$$eval('#navSchematics [data-schematic-id]',
    (l) => l.map((e) => [e.textContent.trim(), e.classList.contains('is-current')]));
  assert.deepStrictEqual(await nav(), [['淋巴结转移 · 示例', false], ['实验流程', true]]);
  assert.strictEqual(await page.textContent('#schemTitle'), '实验流程');
  assert.ok((await items(page)).length > 3);

  // The picker's close button and its backdrop both close it.
  await page.click('#inspector [data-cmd="schemTemplates"]');
  await page.click('#modalRoot [data-modal-cancel]');
  assert.strictEqual(await page.evaluate(() => document.getElementById('modalRoot').hidden), true);

  await page.click('#inspector [data-cmd="deleteSchematic"]');
  assert.strictEqual(await toastText(page), '已删除示意图');
  assert.deepStrictEqual(await nav(), [['淋巴结转移 · 示例', true]]);
  assert.strictEqual(await page.textContent('#schemTitle'), '淋巴结转移 · 示例');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('undo stays with its own schematic; Ctrl+Z in a text field does not undo', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  // B: a new schematic whose one undo step is the empty canvas before its item.
  await blankSchematic(page, [['bcell', 300, 300]]);
  // A (the demonstration schematic): three nudges of one item.
  await page.click('#navSchematics li:first-child [data-schematic-id]');
  const aStart = await items(page);
  const target = aStart.find((it) => it.type === 'lymphnode');
  await clickCanvas(page, target.x, target.y);
  const selected = await page.evaluate(() => state.schemSel);
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
  const x0 = aStart.find((it) => it.id === selected).x;
  const aX = async () => (await items(page)).find((it) => it.id === selected).x;
  assert.strictEqual(await aX(), x0 + 3);
  assert.ok(await shownIsWholeDrawing(page), 'after the nudges');

  // On B, undo restores B's own step, never A's drawing, and then has none.
  await page.click('#navSchematics li:nth-child(2) [data-schematic-id]');
  assert.strictEqual(await page.textContent('#schemTitle'), '示意图 2');
  await page.click('#viewSchematic [data-cmd="schemUndo"]');
  assert.strictEqual(await toastText(page), '已撤回上一步');
  assert.deepStrictEqual(await items(page), []);
  await page.click('#viewSchematic [data-cmd="schemUndo"]');
  assert.strictEqual(await toastText(page), '没有可撤回的操作');
  assert.deepStrictEqual(await items(page), []);

  // Back on A: Ctrl+Z in the name field edits text, not the drawing.
  await page.click('#navSchematics li:first-child [data-schematic-id]');
  assert.strictEqual(await aX(), x0 + 3);
  await page.click('#inspector [data-schem-field="name"]');
  await page.keyboard.press('Control+z');
  assert.strictEqual(await aX(), x0 + 3);
  // Out of the field, Ctrl+Z undoes A's last nudge.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Control+z');
  assert.strictEqual(await toastText(page), '已撤回上一步');
  assert.strictEqual(await aX(), x0 + 2);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('zoom: the buttons step by 25%, the value returns to 100%, Ctrl and the wheel zoom too', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('#navSchematics [data-schematic-id]');
  const shownWidth = () => page.evaluate(() => document.querySelector('#schemStage svg').getBoundingClientRect().width);
  const fit = await shownWidth();
  await page.click('[data-cmd="schemZoomIn"]');
  assert.strictEqual(await page.textContent('#schemZoomLabel'), '125%');
  assert.ok(Math.abs(await shownWidth() - fit * 1.25) <= 1);
  await page.click('[data-cmd="schemZoomFit"]');
  assert.strictEqual(await page.textContent('#schemZoomLabel'), '100%');
  for (let i = 0; i < 3; i++) await page.click('[data-cmd="schemZoomOut"]');
  assert.strictEqual(await page.textContent('#schemZoomLabel'), '50%');
  await page.click('[data-cmd="schemZoomFit"]');
  const stage = await page.locator('#schemScroll').boundingBox();
  await page.mouse.move(stage.x + stage.width / 2, stage.y + stage.height / 2);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.getElementById('schemZoomLabel').textContent === '110%');
  assert.strictEqual(await page.evaluate(() => window.visualViewport.scale), 1);

  // At 100% the canvas keeps fitting the stage as the window and the
  // inspector change its width.
  await page.click('[data-cmd="schemZoomFit"]');
  const fitsStage = () => page.waitForFunction(() => {
    const svg = document.querySelector('#schemStage svg');
    const want = schemDisplaySize(Number(svg.getAttribute('width')), Number(svg.getAttribute('height')),
      measuredSchemStageWidth(document.getElementById('schemScroll')), 1);
    return svg.style.width === want.width + 'px' && svg.style.height === want.height + 'px';
  }, null, { timeout: 5000 });
  const wide = await shownWidth();
  await page.setViewportSize({ width: 1100, height: 900 });
  await fitsStage();
  assert.ok(await shownWidth() < wide, 'narrower with the window');
  await page.setViewportSize({ width: 1400, height: 900 });
  await fitsStage();
  assert.ok(Math.abs(await shownWidth() - wide) <= 1, 'back to its width');
  await page.evaluate(() => toggleInspector());
  await fitsStage();
  assert.ok(await shownWidth() > wide, 'wider with the inspector folded');
  await page.evaluate(() => toggleInspector());
  await fitsStage();
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('screenshot: the editor with the demonstration schematic, its palette and inspector', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('#navSchematics [data-schematic-id]');
  const list = await items(page);
  const chart = list.find((it) => it.type === 'minibar') || list[0];
  await clickCanvas(page, chart.x, chart.y);
  assert.strictEqual(await page.evaluate(() => state.schemSel), chart.id);
  assert.ok(await page.$('#inspector [data-schem-item="data"]'));
  await page.waitForTimeout(2400);   // the toast has gone
  await page.screenshot({ path: artifactPath('schematic-editor.png') });
  assert.deepStrictEqual(errors, []);
  await context.close();
});
