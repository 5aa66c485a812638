'use strict';
// Analyses in Chromium against build/web: the analysis dialogs, running an
// analysis, results rebuilt from edited values, the result view and
// inspector, and the result exports (text, CSV, PNG, PDF) in a browser and
// on the desktop through a fake host bridge.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { execFileSync } = require('child_process');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

// The fake host records every command and answers from window.__answers:
// { value } resolves, { reject } rejects with that text; no entry answers null.
function installFakeHost() {
  window.__calls = [];
  window.__answers = {};
  window.quarnHost = {
    invoke(command, args) {
      window.__calls.push([command, args]);
      const answer = window.__answers[command];
      if (answer && 'reject' in answer) return Promise.reject(answer.reject);
      return Promise.resolve(answer ? answer.value : null);
    },
  };
}

async function openWorkbench({ desktop = false } = {}) {
  const opened = await session.openWorkbench({ init: desktop ? [installFakeHost] : [] });
  if (desktop) await opened.page.evaluate(() => document.getElementById('welcome') && document.getElementById('welcome').remove());
  return opened;
}

const cell = (page, label) => page.getByRole('gridcell', { name: label, exact: true });
const text = (page, selector) => page.locator(selector).innerText();
const results = (page) => page.evaluate(() => JSON.parse(JSON.stringify(state.project.results)));

async function showTable(page, name) {
  await page.click('#navTables .nav-item[title="' + name + '"]');
}

async function openFromMenu(page, kind) {
  await page.click('[data-cmd="analysisMenu"]');
  await page.click('#analysisMenu [data-analysis="' + kind + '"]');
  assert.strictEqual(await page.locator('#analysisMenu').isHidden(), true, 'choosing an entry hides the menu');
}

// The shown dialog: heading, sub-line, messages, lists (label → option
// texts and the chosen value), check boxes and buttons.
function dialog(page) {
  return page.evaluate(() => {
    const root = document.getElementById('modalRoot');
    if (root.hidden) return null;
    const all = (selector) => [...root.querySelectorAll(selector)];
    return {
      heading: root.querySelector('.modal-title').textContent,
      sub: root.querySelector('.ana-sub').textContent,
      messages: all('.ana-message').map((p) => p.textContent),
      lists: all('.ana-field').map((field) => {
        const select = field.querySelector('select');
        return [field.querySelector('.ana-label').textContent, [...select.options].map((o) => o.value + ':' + o.textContent), select.value];
      }),
      checks: all('.ana-check').map((label) => [label.textContent.trim(), label.querySelector('input').checked]),
      buttons: all('.modal-actions button').map((b) => b.textContent),
    };
  });
}

async function confirm(page) {
  await page.click('#modalRoot [data-modal-ok]');
}

test('the six analysis dialogs on a column table and an XY table', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const groups = ['0:对照', '1:低剂量', '2:中剂量', '3:高剂量'];
  const columns = ['0:对照', '1:低剂量', '2:中剂量', '3:高剂量'];
  const expected = {
    desc: { heading: '描述统计', sub: '对每个分组计算 n、均值、SD、SEM 与中位数。', messages: ['将生成一张包含所有分组的汇总表。'], lists: [], checks: [], buttons: ['取消', '开始分析'] },
    ttest: { heading: 't 检验', sub: '默认使用 Welch t 检验（不假设方差齐性），同时给出 Mann-Whitney U 作为非参数补充。', messages: [],
      lists: [['组 A', groups, '0'], ['组 B', groups, '1']], checks: [['配对样本（按行配对）', false]], buttons: ['取消', '运行分析'] },
    anova: { heading: '单因素 ANOVA', sub: '比较 4 组均值，事后比较使用 Bonferroni 校正。',
      messages: ['分组：对照、低剂量、中剂量、高剂量', '要求每组至少 2 个有效数值；缺失值会自动跳过。',
        '勾选“非参数”时改用 Kruskal–Wallis 检验与 Dunn 事后比较。'],
      lists: [['事后比较', ['bonferroni:Bonferroni', 'tukey:Tukey', 'dunnett:Dunnett（与对照组比较）', 'holm-sidak:Holm–Šidák'], 'bonferroni'],
        ['对照组（Dunnett）', groups, '0']],
      checks: [['非参数', false]], buttons: ['取消', '开始分析'] },
    corr: { heading: '相关性分析', sub: '同时计算 Pearson 与 Spearman 相关系数。', messages: [],
      lists: [['X 变量', ['-1:行号', ...columns], '-1'], ['Y 变量', columns, '0']], checks: [], buttons: ['取消', '运行分析'] },
    linear: { heading: '线性回归', sub: '拟合 Y = 截距 + 斜率 × X，并给出 R² 与斜率检验。', messages: [],
      lists: [['X 变量', ['-1:行号', ...columns], '-1'], ['Y 变量', columns, '0']], checks: [], buttons: ['取消', '运行分析'] },
    fourpl: { heading: '四参数 Logistic 拟合', sub: '拟合剂量-反应曲线，要求 X > 0。', messages: [],
      lists: [['X 变量', ['-1:行号', ...columns], '-1'], ['Y 变量', columns, '0']], checks: [], buttons: ['取消', '运行分析'] },
  };
  for (const [kind, want] of Object.entries(expected)) {
    await openFromMenu(page, kind);
    assert.deepStrictEqual(await dialog(page), want, kind);
    await page.click('#modalRoot [data-modal-cancel]');
    assert.strictEqual(await dialog(page), null);
  }
  // The inspector's three quick buttons open the same dialogs.
  for (const [kind, heading] of [['desc', '描述统计'], ['ttest', 't 检验'], ['anova', '单因素 ANOVA']]) {
    await page.click('#inspector [data-quick="' + kind + '"]');
    assert.strictEqual((await dialog(page)).heading, heading);
    await page.keyboard.press('Escape');
  }
  assert.strictEqual((await results(page)).length, 3, 'cancelled dialogs add nothing');

  // An XY table: X offers the X column only, Y every other column.
  await showTable(page, '划痕愈合 · 时间曲线');
  await openFromMenu(page, 'linear');
  assert.deepStrictEqual((await dialog(page)).lists, [['X 变量', ['0:时间 (h)'], '0'], ['Y 变量', ['1:对照', '2:siFBXO16'], '1']]);
  await page.selectOption('#anaY', '2');
  await confirm(page);
  assert.strictEqual(await dialog(page), null);
  assert.strictEqual(await text(page, '#resultTitle'), '线性回归 · siFBXO16 ~ 时间 (h)');
  const [made] = await results(page);
  assert.deepStrictEqual(made.engine, { kind: 'linear', payload: { kind: 'linear', x: 0, y: 2 } });
  assert.strictEqual(await text(page, '#resultCount'), '4');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('the t test dialog: the same group twice stays open; a run shows the result, also from row numbers', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await openFromMenu(page, 'ttest');
  await page.selectOption('#anaB', '0');
  await confirm(page);
  assert.strictEqual(await toastText(page), '请选择两个不同的组');
  assert.strictEqual((await dialog(page)).heading, 't 检验', 'the dialog stays open');
  await page.selectOption('#anaA', '3');
  await page.check('#anaPaired');
  await confirm(page);
  assert.strictEqual(await dialog(page), null);
  assert.strictEqual(await text(page, '#resultTitle'), 't 检验 · 高剂量 vs 对照');
  assert.strictEqual(await text(page, '#resultChip'), 't 检验');
  assert.strictEqual(await text(page, '#resultStage .rp-head .rp-sub >> nth=0'), '配对 t 检验');
  assert.match(await text(page, '#resultStage > .rp-note'), /^结论：两组差异具有统计学意义（P < 0\.0001），高剂量 高于 对照，均值差 43\.4。 配对分析仅纳入两组都有数值的行。$/);
  assert.strictEqual(await page.locator('#navResults .nav-item.is-current').getAttribute('title'), 't 检验 · 高剂量 vs 对照');
  assert.deepStrictEqual((await results(page))[0].engine.payload, { kind: 'ttest', a: 3, b: 0, paired: true });

  // Correlation of a column against the row numbers.
  await showTable(page, '转染效率 · 四组');
  await openFromMenu(page, 'corr');
  await page.selectOption('#anaY', '2');
  await confirm(page);
  assert.strictEqual(await text(page, '#resultTitle'), '相关性 · 行号 × 中剂量');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('failing analyses say why and add nothing', { timeout: 90000 }, async () => {
  const { context, page } = await openWorkbench();
  await page.click('[data-cmd="addTable"]');
  await page.waitForSelector('#gridWrap [contenteditable][aria-label="第 1 行 A 组"]');
  const cases = [
    ['desc', '没有可统计的数据'],
    ['anova', '至少需要 2 组有效数据'],
    ['ttest', '每组至少需要 2 个有效数值'],
    ['corr', '有效数据点少于 3 个'],
    ['fourpl', '至少需要 5 个 X > 0 的有效数据点'],
  ];
  for (const [kind, message] of cases) {
    await openFromMenu(page, kind);
    await confirm(page);
    assert.strictEqual(await dialog(page), null, kind + ': the dialog closes');
    assert.strictEqual(await toastText(page), message, kind);
  }
  // A group index that no longer exists.
  await page.evaluate(() => runAnalysis('ttest', { kind: 'ttest', a: 0, b: 7, paired: false }));
  assert.strictEqual(await toastText(page), '请选择两个组');
  await page.evaluate(() => runAnalysis('linear', { kind: 'linear', x: 9, y: 0 }));
  assert.strictEqual(await toastText(page), '请选择变量');
  assert.strictEqual((await results(page)).length, 3);
  assert.strictEqual(await page.locator('#viewData').isVisible(), true);
  await context.close();
});

test('typing and pasting rebuild the ANOVA in place; emptying a group keeps the old t test', { timeout: 90000 }, async () => {
  const { context, page } = await openWorkbench();
  const before = (await results(page))[0];
  await cell(page, '第 1 行 对照').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('30');
  await page.waitForFunction(() => state.project.results[0].sections[0].rows[0][2] === '15.96');
  let [anova] = await results(page);
  assert.deepStrictEqual([anova.id, anova.date, anova.engine, anova.demo], [before.id, before.date, before.engine, undefined]);
  assert.notStrictEqual(anova.note, before.note);

  // A paste into the same table rebuilds it again.
  await cell(page, '第 1 行 低剂量').evaluate((box) => {
    box.focus();
    const data = new DataTransfer();
    data.setData('text/plain', '1\n2\n3\n4\n5\n');
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => state.project.results[0].sections[0].rows[1][2] === '3');
  [anova] = await results(page);
  assert.strictEqual(anova.id, before.id);
  assert.deepStrictEqual((await results(page)).map((r) => r.id).slice(1), (await page.evaluate(() => state.project.results.slice(1).map((r) => r.id))));

  // A t test of the first two groups, then the first group emptied cell by cell.
  await page.click('#navTables .nav-item[title="转染效率 · 四组"]');
  await page.evaluate(() => runAnalysis('ttest', { kind: 'ttest', a: 0, b: 1, paired: false }));
  await page.click('#navTables .nav-item[title="转染效率 · 四组"]');
  const tTest = (await results(page))[0];
  // Emptied within one pause of typing (the boxes take input events as typing gives them).
  await page.evaluate(() => {
    for (let row = 1; row <= 5; row++) {
      const box = document.querySelector('#gridWrap [aria-label="第 ' + row + ' 行 对照"]');
      box.textContent = '';
      box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'deleteContentBackward' }));
    }
  });
  await page.waitForFunction(() => document.getElementById('toast').textContent === '每组至少需要 2 个有效数值');
  await page.waitForTimeout(400);
  assert.deepStrictEqual((await results(page))[0], tTest, 'the previous result stays');
  assert.strictEqual((await results(page))[1].id, before.id);
  await context.close();
});

test('the result view, its inspector and deleting results', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('#navResults .nav-item[title="单因素 ANOVA · 转染效率 · 四组"]');
  assert.strictEqual(await text(page, '#resultTitle'), '单因素 ANOVA · 转染效率 · 四组');
  assert.strictEqual(await text(page, '#resultChip'), '单因素 ANOVA');
  const paper = await page.evaluate(() => {
    const stage = document.getElementById('resultStage');
    return {
      kicker: stage.querySelector('.rp-head .rp-kicker').textContent,
      title: stage.querySelector('.rp-head h2').textContent,
      subs: [...stage.querySelectorAll('.rp-head .rp-sub')].map((e) => e.textContent),
      sections: [...stage.querySelectorAll('.rp-section > h3')].map((e) => e.textContent),
      heads: [...stage.querySelectorAll('.rp-section')].map((s) => [...s.querySelectorAll('th')].map((th) => th.textContent).join('|')),
      sigCells: stage.querySelectorAll('td.sig').length,
      firstPairP: stage.querySelectorAll('.rp-section')[2].querySelector('tbody tr td:nth-child(4)').className,
      note: stage.querySelector(':scope > .rp-note').innerHTML,
      meta: [...stage.querySelectorAll('.rp-meta span')].map((e) => e.textContent),
    };
  });
  assert.deepStrictEqual(paper.subs.slice(0, 1), ['Bonferroni 事后比较']);
  assert.match(paper.subs[1], /^\d{4}-\d\d-\d\d \d\d:\d\d$/);
  assert.deepStrictEqual([paper.kicker, paper.title], ['单因素 ANOVA', '单因素 ANOVA · 转染效率 · 四组']);
  assert.deepStrictEqual(paper.sections, ['描述统计', '方差分析表', '事后比较（Bonferroni 校正）', '前提检验']);
  assert.deepStrictEqual(paper.heads, ['组别|n|均值|SD|SEM', '来源|平方和 SS|df|均方 MS|F|P 值', '比较|均值差|t|校正 P|显著性',
    '检验|对象|统计量|P 值']);
  assert.strictEqual(paper.sigCells, 7, 'the ANOVA P and six pairs are marked');
  assert.strictEqual(paper.firstPairP, 'sig');
  assert.strictEqual(paper.note, '<b>结论：</b>F(3, 16) = 1.89e+3，P &lt; 0.0001，η² = 0.997。共 6 对分组差异显著（Bonferroni 校正后）。');
  assert.deepStrictEqual(paper.meta, ['转染效率与剂量反应', '结果由本地计算生成，请结合实验设计复核']);
  const sig = await page.locator('#resultStage td.sig').first().evaluate((td) => getComputedStyle(td).fontWeight);
  assert.strictEqual(sig, '700');

  const inspector = () => page.evaluate(() => ({
    head: document.querySelector('#inspector .insp-title').textContent,
    lines: [...document.querySelectorAll('#inspector .ov-row')].map((row) => row.textContent),
    buttons: [...document.querySelectorAll('#inspector .insp-buttons button')].map((b) => b.textContent),
    note: document.querySelector('#inspector .insp-note').textContent,
  }));
  const shown = await inspector();
  assert.strictEqual(shown.head, '结果信息');
  assert.deepStrictEqual(shown.lines.slice(0, 2), ['方法单因素 ANOVA', '数据表转染效率 · 四组']);
  assert.match(shown.lines[2], /^生成时间\d{4}-\d\d-\d\d \d\d:\d\d$/);
  assert.deepStrictEqual(shown.buttons, ['复制结果文本', '用源数据生成图表', '删除结果']);
  assert.strictEqual(shown.note, 'P 值保留四位小数；小于 0.0001 显示为 < 0.0001。显著性标记：* P<0.05，** P<0.01，*** P<0.001。');

  // A graph from the result's table, as the data view makes one.
  const graphCount = await page.evaluate(() => state.project.graphs.length);
  await page.click('#inspector [data-cmd="graphFromResult"]');
  const graph = await page.evaluate(() => ({ view: state.view, count: state.project.graphs.length, tableId: activeGraph().tableId }));
  assert.deepStrictEqual(graph, { view: 'graph', count: graphCount + 1, tableId: 't_demo_1' });
  await page.click('#navResults .nav-item[title="单因素 ANOVA · 转染效率 · 四组"]');

  // A result whose table is gone.
  await page.evaluate(() => { state.project.results[0].tableId = 'gone'; renderAll(); });
  const orphan = await inspector();
  assert.strictEqual(orphan.lines[1], '数据表已删除');
  assert.deepStrictEqual(orphan.buttons, ['复制结果文本', '删除结果']);

  // Deleting: the next result shows; after the last one the data view.
  await page.click('#inspector [data-cmd="deleteResult"]');
  assert.strictEqual(await toastText(page), '已删除结果 · 撤销');
  assert.strictEqual(await text(page, '#resultTitle'), '相关性 · mRNA 相对表达量 × 蛋白灰度值');
  assert.strictEqual(await text(page, '#resultCount'), '2');
  await page.click('#inspector [data-cmd="deleteResult"]');
  await page.click('#inspector [data-cmd="deleteResult"]');
  assert.strictEqual(await page.locator('#viewData').isVisible(), true);
  assert.strictEqual(await text(page, '#resultCount'), '0');
  await page.evaluate(() => { state.view = 'result'; renderAll(); });
  assert.strictEqual(await text(page, '#resultTitle'), '没有分析结果');
  assert.strictEqual(await text(page, '#resultChip'), '统计');
  assert.strictEqual(await text(page, '#resultStage'), '在数据表页点击「分析」运行一次统计检验，结果会自动保存在这里。');
  assert.strictEqual(await text(page, '#inspector .insp-message'), '运行分析后，这里会显示结果说明。');

  // Loading the demonstration brings its three results back.
  await page.click('[data-cmd="loadDemo"]');
  await page.click('#modalRoot [data-modal-ok]');
  assert.strictEqual(await text(page, '#resultCount'), '3');
  assert.deepStrictEqual((await results(page)).map((r) => [r.engine.kind, r.demo]), [['anova', true], ['corr', true], ['linear', true]]);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a note or text section from a file shows markup other than bold and line breaks as text', { timeout: 60000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const hostile = '<b>结论：</b><img src=x onerror="window.__ran=1">A &amp; B<br><script>window.__ran=2</script>';
  await page.evaluate((note) => {
    const r = state.project.results[0];
    r.note = note;
    r.sections.push({ title: '说明', type: 'text', html: '<i onmouseover="x()">斜体</i><br>第二行' });
    state.activeResultId = r.id;
    state.view = 'result';
    renderAll();
  }, hostile);
  const shown = await page.evaluate(() => {
    const stage = document.getElementById('resultStage');
    return {
      elements: [...stage.querySelectorAll('.rp-note *')].map((e) => e.tagName),
      note: stage.querySelector(':scope > .rp-note').textContent,
      section: [...stage.querySelectorAll('.rp-section .rp-note')].map((e) => e.textContent),
      ran: window.__ran,
    };
  });
  assert.deepStrictEqual(shown.elements, ['BR', 'B', 'BR']);
  assert.strictEqual(shown.note, '结论：<img src=x onerror="window.__ran=1">A & B<script>window.__ran=2</script>');
  assert.deepStrictEqual(shown.section, ['<i onmouseover="x()">斜体</i>第二行']);
  assert.strictEqual(shown.ran, undefined);
  // The export image holds the same text, and the copy too.
  const figure = await page.evaluate(() => resultExportFigure(currentRecord('result')).svg);
  assert.ok(figure.includes('&lt;img src=x onerror=&quot;window.__ran=1&quot;&gt;A &amp; B<br/>&lt;script&gt;'));
  assert.ok(!/<img|<script|<i /.test(figure));
  const copy = await page.evaluate(() => resultToText(currentRecord('result')));
  assert.ok(copy.endsWith('\n结论：<img src=x onerror="window.__ran=1">A & B<script>window.__ran=2</script>'));
  assert.deepStrictEqual(errors, []);
  await context.close();
});

// Width of a PNG from its header; page size of a PDF from pdfinfo.
const pngWidth = (bytes) => bytes.readUInt32BE(16);
function pdfPageSize(file) {
  const info = execFileSync('pdfinfo', [file]).toString();
  return info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/).slice(1).map(Number);
}

async function download(page, action) {
  const waiting = page.waitForEvent('download');
  await action();
  const file = await waiting;
  const path = await file.path();
  return { name: file.suggestedFilename(), path, bytes: fs.readFileSync(path) };
}

test('browser exports: text copy, CSV bytes, PNG 2250 px wide, PDF page 648 pt wide', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
  // A t test, with a quote in a group's name.
  await page.evaluate(() => {
    activeTable().columns[0].name = '对照 "A"';
    runAnalysis('ttest', { kind: 'ttest', a: 0, b: 1, paired: false });
  });
  const r = (await results(page))[0];
  await page.click('.view-bar [data-cmd="copyResult"], #viewResult [data-cmd="copyResult"]');
  assert.strictEqual(await toastText(page), '结果已复制到剪贴板');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const lines = copied.split('\n');
  assert.deepStrictEqual(lines.slice(0, 6), [r.name, 'Welch 非配对 t 检验', r.date, '', '【组统计】', '组别\tn\t均值\tSD\tSEM']);
  assert.strictEqual(lines[6], '对照 "A"\t5\t12.38\t0.5357\t0.2396');
  assert.ok(lines.includes('P 值\t< 0.0001'));
  // 12.38 − 22.12, the group means above.
  assert.strictEqual(lines.at(-1), '结论：两组差异具有统计学意义（P < 0.0001），对照 "A" 低于 低剂量，均值差 -9.74。');

  const csv = await download(page, () => page.click('#viewResult [data-cmd="csvResult"]'));
  assert.strictEqual(csv.name, 't 检验 · 对照 _A_ vs 低剂量.csv');
  assert.strictEqual(await toastText(page), '已导出结果 CSV');
  assert.strictEqual(csv.bytes.toString('utf8'), '\ufeff组别,n,均值,SD,SEM\n"对照 ""A""","5","12.38","0.5357","0.2396"\n"低剂量","5","22.12","0.9731","0.4352"');

  const png = await download(page, () => page.click('#viewResult [data-cmd="pngResult"]'));
  assert.strictEqual(png.name, 't 检验 · 对照 _A_ vs 低剂量.png');
  assert.strictEqual(await toastText(page), '已导出 PNG 图片');
  assert.strictEqual(png.bytes.subarray(1, 4).toString(), 'PNG');
  assert.strictEqual(pngWidth(png.bytes), 2250);
  const figure = await page.evaluate(() => resultExportFigure(currentRecord('result')));
  assert.strictEqual(png.bytes.readUInt32BE(20), Math.round(figure.height * 2.5));
  assert.ok(figure.height > 500, 'the whole page is measured: ' + figure.height);

  const pdf = await download(page, () => page.click('#viewResult [data-cmd="pdfResult"]:visible'));
  assert.strictEqual(pdf.name, 't 检验 · 对照 _A_ vs 低剂量.pdf');
  assert.strictEqual(await toastText(page), '已导出分析结果 PDF');
  const [width, height] = pdfPageSize(pdf.path);
  assert.strictEqual(width, 648);
  assert.strictEqual(height, Math.round(Math.round(figure.height * 3) * 24) / 100);

  // The export image marks significant cells red and bold.
  const style = await page.evaluate(() => {
    const svg = resultExportFigure(currentRecord('result')).svg;
    const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
    return { wellFormed: !doc.querySelector('parsererror'), sig: doc.querySelectorAll('td.sig').length, css: doc.querySelector('style').textContent };
  });
  assert.strictEqual(style.wellFormed, true);
  assert.ok(style.sig >= 2);
  assert.ok(style.css.includes('.rp-table td.sig{color:#c0392b;font-weight:700}'));
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('export failures: no result, no table, clipboard refused or missing, an image that does not load', { timeout: 90000 }, async () => {
  const { context, page } = await openWorkbench();
  await page.evaluate(() => {
    state.project.results[0].sections = [{ title: '说明', type: 'text', html: '文字' }];
    state.view = 'result';
    renderAll();
  });
  await page.click('#viewResult [data-cmd="csvResult"]');
  assert.strictEqual(await toastText(page), '该结果没有表格');

  await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error('denied')); });
  await page.click('#viewResult [data-cmd="copyResult"]');
  assert.strictEqual(await toastText(page), '复制失败，请手动选择文本');
  await page.evaluate(() => Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined, configurable: true }));
  await page.click('#inspector [data-cmd="copyResult"]');
  assert.strictEqual(await toastText(page), '当前浏览器不支持剪贴板接口');

  // An SVG the image loader refuses.
  await page.evaluate(() => {
    const Real = window.Image;
    window.Image = function () {
      const image = new Real();
      Object.defineProperty(image, 'src', { set() { setTimeout(() => image.onerror()); } });
      return image;
    };
  });
  for (const action of ['pngResult', 'pdfResult']) {
    await page.evaluate(() => toast(''));
    await page.click('#viewResult [data-cmd="' + action + '"]:visible');
    await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
    assert.strictEqual(await toastText(page), '导出失败，请改用导出 CSV', action);
  }

  // No result at all.
  await page.evaluate(() => { state.project.results = []; state.view = 'result'; renderAll(); });
  for (const action of ['pngResult', 'pdfResult']) {
    await page.evaluate(() => toast(''));
    await page.click('#viewResult [data-cmd="' + action + '"]:visible');
    assert.strictEqual(await toastText(page), '请先选择一条分析结果', action);
  }
  await page.evaluate(() => toast(''));
  await page.click('#viewResult [data-cmd="csvResult"]');
  await page.click('#viewResult [data-cmd="copyResult"]');
  assert.strictEqual(await page.evaluate(() => document.getElementById('toast').textContent), '', 'copy and CSV do nothing');
  await context.close();
});

test('desktop exports go to the host; cancel says nothing; a failed write says why; an older host gives a download', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench({ desktop: true });
  await page.click('#navResults .nav-item[title="线性回归 · 蛋白灰度值 ~ mRNA 相对表达量"]');
  const background = ['set_recent_projects', 'write_draft', 'read_draft', 'project_file_exists'];
  const hostCalls = () => page.evaluate((skip) => window.__calls.filter((c) => !skip.includes(c[0])), background);
  const answer = (answers) => page.evaluate((a) => { window.__answers = a; window.__calls = []; toast(''); }, answers);
  const name = '线性回归 · 蛋白灰度值 ~ mRNA 相对表达量';

  await answer({ save_png: { value: '/home/u/r.png' }, save_pdf_vector: { value: '/home/u/r.pdf' } });
  await page.click('#viewResult [data-cmd="pngResult"]');
  await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
  assert.strictEqual(await toastText(page), '已导出 PNG：/home/u/r.png');
  await page.click('#viewResult [data-cmd="pdfResult"]:visible');
  await page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('已导出 PDF'));
  assert.match(await toastText(page), /^已导出 PDF（矢量，190 × \d+ mm）：\/home\/u\/r\.pdf$/);
  const [[pngCommand, pngArgs], [pdfCommand, pdfArgs]] = await hostCalls();
  assert.deepStrictEqual([pngCommand, pngArgs.defaultName, pdfCommand, pdfArgs.defaultName], ['save_png', name + '.png', 'save_pdf_vector', name + '.pdf']);
  assert.strictEqual(pngWidth(Buffer.from(pngArgs.data, 'base64')), 2250);
  // The host prints the page's own SVG, 190 mm wide, as vector paths and text.
  const pagePicture = await page.evaluate(() => resultExportFigure(currentRecord('result')));
  assert.strictEqual(pdfArgs.svg, pagePicture.svg);
  assert.strictEqual(pdfArgs.widthMm, 190);
  assert.ok(Math.abs(pdfArgs.heightMm - 190 * pagePicture.height / pagePicture.width) <= 0.005, pdfArgs.heightMm);

  // Cancelled save dialogs: no message, no download.
  await answer({});
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.click('#viewResult [data-cmd="pngResult"]');
  await page.click('#viewResult [data-cmd="pdfResult"]:visible');
  await page.waitForFunction(() => window.__calls.filter((c) => c[0] === 'save_pdf_vector').length === 1);
  await page.waitForTimeout(300);
  assert.strictEqual(await page.evaluate(() => document.getElementById('toast').textContent), '');
  assert.strictEqual(downloads, 0);

  // A failing write says why, and nothing is downloaded behind the user's back.
  await answer({ save_png: { reject: '磁盘空间不足' }, save_pdf_vector: { reject: '磁盘空间不足' } });
  for (const action of ['pngResult', 'pdfResult']) {
    await page.evaluate(() => toast(''));
    await page.click('#viewResult [data-cmd="' + action + '"]:visible');
    await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
    assert.strictEqual(await toastText(page), '导出失败：磁盘空间不足', action);
  }
  assert.strictEqual(downloads, 0);

  // A host that does not know the command: the same bytes as a download, without a message.
  await answer({ save_png: { reject: '未知命令：save_png' }, save_pdf_vector: { reject: '未知命令：save_pdf_vector' },
    save_pdf: { reject: '未知命令：save_pdf' } });
  const png = await download(page, () => page.click('#viewResult [data-cmd="pngResult"]'));
  assert.deepStrictEqual([png.name, pngWidth(png.bytes)], [name + '.png', 2250]);
  const pdf = await download(page, () => page.click('#viewResult [data-cmd="pdfResult"]:visible'));
  assert.strictEqual(pdf.name, name + '.pdf');
  assert.strictEqual(pdfPageSize(pdf.path)[0], 648);
  assert.strictEqual(await page.evaluate(() => document.getElementById('toast').textContent), '');

  // CSV goes through the host's save dialog as well.
  await answer({ save_csv: { value: '/home/u/r.csv' } });
  await page.click('#viewResult [data-cmd="csvResult"]');
  await page.waitForFunction(() => window.__calls.some((c) => c[0] === 'save_csv'));
  const [csvCall] = (await hostCalls()).filter((c) => c[0] === 'save_csv');
  assert.strictEqual(csvCall[1].defaultName, name + '.csv');
  assert.strictEqual(csvCall[1].content.split('\n')[0], '\ufeff参数,估计值,标准误,t,P 值');
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('the ANOVA dialog\'s post-hoc method, control and nonparametric choice on the demonstration data', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  const titles = () => page.evaluate(() => [...document.querySelectorAll('#viewResult .rp-section h3')].map((h) => h.textContent));

  await openFromMenu(page, 'anova');
  await page.selectOption('#anaPosthoc', 'dunnett');
  await page.selectOption('#anaControl', '1');
  await confirm(page);
  let [made] = await results(page);
  assert.deepStrictEqual(made.engine.payload, { kind: 'anova', posthoc: 'dunnett', control: 1, nonparametric: false });
  assert.strictEqual(made.subtitle, 'Dunnett 事后比较');
  assert.deepStrictEqual(await titles(), ['描述统计', '方差分析表', '事后比较（Dunnett 检验，与对照组比较）', '前提检验']);
  // The control (低剂量) against each other group, in group order.
  assert.deepStrictEqual(made.sections[2].rows.map((row) => row[0]), ['低剂量 vs 对照', '低剂量 vs 中剂量', '低剂量 vs 高剂量']);

  // A typed value rebuilds it with the same choices.
  await showTable(page, '转染效率 · 四组');
  await cell(page, '第 1 行 对照').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('30');
  await page.waitForFunction(() => state.project.results[0].sections[0].rows[0][2] === '15.96');
  [made] = await results(page);
  assert.strictEqual(made.sections[2].title, '事后比较（Dunnett 检验，与对照组比较）');

  // The text copy carries the new sections.
  await page.click('#navResults .nav-item >> nth=0');
  const copied = await page.evaluate(() => resultToText(currentRecord('result')));
  assert.ok(copied.includes('【前提检验】\n检验\t对象\t统计量\tP 值\nShapiro–Wilk 正态性\t对照\t'), copied);

  await showTable(page, '转染效率 · 四组');
  await openFromMenu(page, 'anova');
  await page.check('#anaNonparametric');
  await confirm(page);
  [made] = await results(page);
  assert.strictEqual(made.name, 'Kruskal–Wallis · 转染效率 · 四组');
  assert.deepStrictEqual(await titles(), ['秩统计', '检验结果', 'Dunn 事后比较（Bonferroni 校正）']);

  // In English every heading and reading of the new pages has its translation.
  await page.evaluate(() => QuarnI18n.setLang('en'));
  assert.deepStrictEqual(await titles(), ['Rank statistics', 'Test result', 'Dunn post-hoc comparisons (Bonferroni corrected)']);
  await page.click('#navResults .nav-item >> nth=1');
  assert.deepStrictEqual(await titles(), ['Descriptive statistics', 'ANOVA table', 'Post-hoc comparisons (Dunnett test, against the control)', 'Assumption checks']);
  await page.evaluate(() => QuarnI18n.setLang('zh'));
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test('a grouped table built by hand: group headers, row titles, paste, two-way ANOVA rebuilt live, an empty cell said, undo', { timeout: 90000 }, async () => {
  const { context, page, errors } = await openWorkbench();
  await page.click('[data-cmd="addTable"]');
  await page.selectOption('#inspector [data-table-field="type"]', 'grouped');
  await page.waitForSelector('#gridWrap .sheet.is-grouped');
  assert.strictEqual(await text(page, '#dataChip'), '分组表（双因素）');
  assert.deepStrictEqual(await page.evaluate(() => [...document.querySelectorAll('.sheet-groupname')].map((b) => b.value)), ['B1', 'B2']);
  assert.strictEqual(await page.locator('.sheet-subhead').count(), 6);

  await page.fill('.sheet-rowtitle[data-row="0"]', '野生型');
  await page.fill('.sheet-groupname[data-group="0"]', '对照');
  await cell(page, '第 1 行 对照 · 1').evaluate((box) => {
    box.focus();
    const data = new DataTransfer();
    data.setData('text/plain', '8.02\t7.26\t11.14\t11.64\t12.37\t10.46\n13.39\t12.66\t11.2\t14.17\t15.8\t12.91\n9.8\t10.1\t9.5\t16\t15.56\t17.45\n');
    box.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await openFromMenu(page, 'anova2');
  assert.deepStrictEqual((await dialog(page)).messages, ['因素 A（行）：野生型、A2、A3', '因素 B（列组）：对照、B2', '每个单元格至少需要 1 个有效数值；缺失值会自动跳过。']);
  await confirm(page);
  const sources = () => page.evaluate(() => [...document.querySelectorAll('#viewResult .rp-section')][1].innerText);
  let [made] = await results(page);
  assert.deepStrictEqual(made.engine, { kind: 'anova2', payload: { kind: 'anova2' } });
  assert.deepStrictEqual(made.sections[1].rows.map((row) => row.slice(0, 3)),
    [['A（行）', '37.78', '2'], ['B（列组）', '61.57', '1'], ['A × B 交互', '18.61', '2'], ['残差', '19.14', '12']]);
  assert.ok((await sources()).includes('A × B 交互'));

  // A typed value rebuilds it in place.
  await page.click('#navTables .nav-item >> nth=-1');
  await cell(page, '第 3 行 B2 · 3').click();
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  await page.waitForFunction((id) => state.project.results[0].id === id && state.project.results[0].sections[0].rows[5][3] === '20.52', made.id);

  // An emptied cell: the engine's reason, the empty cell named, the result kept.
  const kept = (await results(page))[0];
  await page.evaluate(() => {
    for (const c of [0, 1, 2]) {
      const box = document.querySelector('#gridWrap [aria-label="第 2 行 对照 · ' + (c + 1) + '"]');
      box.textContent = '';
      box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'deleteContentBackward' }));
    }
  });
  await page.waitForFunction(() => document.getElementById('toast').textContent === '双因素 ANOVA：每个单元格至少需要 1 个有效数值（空单元格：A2 × 对照）');
  assert.deepStrictEqual((await results(page))[0], kept);

  // Undo goes back through the edits to the table as it was pasted; the
  // title typed before stays.
  await page.locator('body').click({ position: { x: 700, y: 700 } });
  await page.keyboard.press('Control+Z');
  await page.waitForFunction(() => activeTable().columns[0].values[1] === 13.39 && activeTable().columns[5].values[2] === 30);
  await page.keyboard.press('Control+Z');
  await page.waitForFunction(() => activeTable().columns[5].values[2] === 17.45);
  assert.strictEqual(await page.locator('.sheet-rowtitle[data-row="0"]').inputValue(), '野生型');
  assert.strictEqual((await results(page))[0].id, made.id, JSON.stringify((await results(page)).map((r) => r.name)));

  // Its chart: clusters named by the row titles, the column groups in the legend.
  await page.click('#viewData [data-cmd="graphFromTable"]');
  await page.waitForFunction(() => state.view === 'graph' && state.chart && /野生型/.test(state.chart.svg));
  const svg = await page.evaluate(() => state.chart.svg);
  for (const name of ['野生型', 'A2', 'A3', '对照', 'B2']) assert.ok(svg.includes('>' + name + '</text>'), name);
  assert.strictEqual(await page.evaluate(() => currentRecord('graph').type), 'bar');

  // In English: the chip, the menu entry and the result page.
  await page.click('#navTables .nav-item >> nth=-1');
  await page.evaluate(() => QuarnI18n.setLang('en'));
  assert.strictEqual(await text(page, '#dataChip'), 'Grouped table');
  await page.click('#navResults .nav-item >> nth=0');
  assert.ok((await sources()).startsWith('ANOVA table (Type III)'), await sources());
  await page.evaluate(() => QuarnI18n.setLang('zh'));
  assert.deepStrictEqual(errors, []);
  await context.close();
});
