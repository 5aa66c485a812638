'use strict';
// What a project must look like before it is installed: the shape check,
// and what opening, the autosave and saving do with a document that fails it.
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage } = require('./page-harness');
const { plain } = require('./load-core');

const table = (extra = {}) => ({ id: 't1', name: '表', type: 'column', columns: [{ name: 'a', values: [1, null, 2.5] }], ...extra });
const project = (extra = {}) => ({ name: 'P', tables: [table()], ...extra });

// Written by hand: JSON.stringify itself overflows the stack on such depths.
function nestedText(depth, leaf) {
  return '['.repeat(depth) + JSON.stringify(leaf) + ']'.repeat(depth);
}

function nested(depth, leaf = 1) {
  let value = leaf;
  for (let i = 0; i < depth; i++) value = [value];
  return value;
}

// [label, project, problem (null when it installs)]
const shapes = [
  ['a plain project', project(), null],
  ['further fields of any kind are kept', project({ extra: { any: [1, 'x', { deep: nested(20) }] } }), null],
  ['absent and null fields pass', { tables: [{ id: 't', name: null, columns: [{ values: [null] }] }], name: null }, null],
  ['other lists that are not lists (completed empty)', project({ graphs: 'x', blots: 5, results: {} }), null],
  ['the inspector stores the label angle as text', project({ graphs: [{ id: 'g', xLabelRotate: '-30' }] }), null],
  ['a full graph, result, blot and schematic', project({
    graphs: [{ id: 'g', name: 'G', tableId: 't1', type: 'bar', signif: [{ a: 0, b: 1, label: '*' }], yMin: null, showGrid: false }],
    results: [{ id: 'r', name: 'R', sections: [{ rows: [[1, 'a']] }], engine: { kind: 'corr', payload: { x: 0, y: 1 } } }],
    blots: [{ id: 'b', meta: { time: '72h' }, lanes: ['a'], rows: [{ id: 'row1', bands: [0.5, null], height: 46 }] }],
    schematics: [{ id: 's', items: [{ id: 'i', type: 'cell', x: 1, link: { a: 'i', b: 'j' }, data: [1, 2] }] }],
  }), null],
  ['not a record', [project()], '文件格式不正确'],
  ['no table list', { name: 'x', tables: {} }, '文件格式不正确'],
  ['a table name that is a nested list', project({ tables: [table({ name: nested(3, 'x') })] }),
    '文件格式不正确：第 1 张数据表的名称不是文本'],
  ['a table id that is a list', project({ tables: [table(), table({ id: ['t'] })] }),
    '文件格式不正确：第 2 张数据表的标识不是文本'],
  ['a table without id', project({ tables: [{ name: 'x' }] }), '文件格式不正确：第 1 张数据表的标识缺失'],
  ['a table that is text', project({ tables: ['t'] }), '文件格式不正确：第 1 张数据表不是记录'],
  ['a cell holding text', project({ tables: [table({ columns: [{ name: 'a', values: [1, '2'] }] })] }),
    '文件格式不正确：第 1 张数据表的第 1 列的第 2 个单元格不是数字'],
  ['columns that are not a list', project({ tables: [table({ columns: { 0: {} } })] }),
    '文件格式不正确：第 1 张数据表的列不是列表'],
  ['an X mark that is not a flag', project({ tables: [table({ columns: [{ isX: 'yes', values: [] }] })] }),
    '文件格式不正确：第 1 张数据表的第 1 列的X 列标记不是是/否值'],
  ['a project name that is a number', project({ name: 7 }), '文件格式不正确：项目名称不是文本'],
  ['a graph id that is a record', project({ graphs: [{ id: { a: 1 } }] }), '文件格式不正确：第 1 张图表的标识不是文本'],
  ['a significance mark with a text index', project({ graphs: [{ id: 'g', signif: [{ a: '0', b: 1 }] }] }),
    '文件格式不正确：第 1 张图表的第 1 个显著性标记的起点组不是数字'],
  ['a result engine that is text', project({ results: [{ id: 'r', engine: 'anova' }] }),
    '文件格式不正确：第 1 条分析结果的重算信息不是记录'],
  ['a lane name that is a list', project({ blots: [{ id: 'b', lanes: ['a', ['b']] }] }),
    '文件格式不正确：第 1 张拼图的第 2 个泳道名不是文本'],
  ['a schematic item whose link end is a number', project({ schematics: [{ id: 's', items: [{ id: 'i', link: { a: 1 } }] }] }),
    '文件格式不正确：第 1 张示意图的第 1 个元素的连接的起点不是文本'],
  ['nesting far deeper than a project', project({ extra: nested(100000) }), '文件格式不正确：内容嵌套过深，不是项目文件'],
  ['deep nesting where a name belongs', project({ tables: [table({ name: nested(100000, 'x') })] }),
    '文件格式不正确：内容嵌套过深，不是项目文件'],
];

test('the shape check passes installable projects and names the first problem of the others', () => {
  const { ctx } = loadPage();
  for (const [label, value, problem] of shapes) {
    assert.strictEqual(ctx.projectShapeProblem(value), problem, label);
  }
});

test('every project that passes writes a document that reads back the same', () => {
  const { ctx } = loadPage();
  for (const [label, value, problem] of shapes) {
    if (problem) continue;
    ctx.state.project = value;
    const back = ctx.parseProjectText(ctx.documentText(ctx.projectPayload(), false));
    assert.deepStrictEqual(plain(back), plain(value), label);
  }
});

// A desktop page with a current project tied to a file and a stored draft.
function desktopWithDraft(answer) {
  const storage = new MemoryStorage();
  const page = loadPage({ storage, host: (command) => (command === 'open_project_file' ? answer : null) });
  const current = { name: 'current', tables: [table()] };
  page.ctx.state.project = current;
  page.ctx.state.filePath = '/cur.quarn';
  // Its file holds it as it is.
  page.ctx.markFileWritten(page.ctx.state.filePath);
  storage.setItem('quarn.project.v1', JSON.stringify({ app: 'Quarn', project: current }));
  return { ...page, current, draft: storage.getItem('quarn.project.v1') };
}

test('opening a document that fails installs nothing and says why in Chinese', async () => {
  const cases = [
    ['a deeply nested table name', JSON.stringify({ project: project({ tables: [table({ name: '@' })] }) })
      .replace('"@"', nestedText(50000, 'x')),
      '打开失败：文件格式不正确：内容嵌套过深，不是项目文件'],
    ['a table id that is a list', JSON.stringify(project({ tables: [table({ id: [[['t']]] })] })),
      '打开失败：文件格式不正确：第 1 张数据表的标识不是文本'],
    ['broken JSON', '{"tables": [', '打开失败：文件不是有效的项目文档（JSON 文本已损坏）'],
    ['unfinished JSON nested very deep', '['.repeat(200000), '打开失败：文件不是有效的项目文档（JSON 文本已损坏）'],
  ];
  for (const [label, content, toast] of cases) {
    const page = desktopWithDraft({ path: '/p/bad.quarn', content });
    await page.ctx.openProjectNative();
    assert.strictEqual(page.ctx.state.project, page.current, label);
    assert.strictEqual(page.ctx.state.filePath, '/cur.quarn', label);
    assert.strictEqual(page.named('renderAll').length, 0, label);
    assert.strictEqual(page.storage.getItem('quarn.project.v1'), page.draft, label);
    assert.strictEqual(page.storage.getItem('quarn.recent.v1'), null, label);
    assert.deepStrictEqual(page.toasts(), [toast], label);
  }
});

test('a project that fails while it is shown is taken back and the current one returns', async () => {
  const good = JSON.stringify(project({ name: 'new' }));
  const page = desktopWithDraft({ path: '/p/new.quarn', content: good });
  let renders = 0;
  page.ctx.renderAll = () => {
    if (renders++ === 0) throw new RangeError('Maximum call stack size exceeded');
  };
  await page.ctx.openProjectNative();
  assert.strictEqual(page.ctx.state.project, page.current);
  assert.strictEqual(page.ctx.state.filePath, '/cur.quarn');
  assert.deepStrictEqual(page.toasts(), ['打开失败：文件格式不正确：项目内容无法显示']);
});

test('an autosave of the wrong shape reads as no autosave', () => {
  const deep = ['a deep draft', null, 'deep'];
  for (const [label, value, problem] of shapes.concat([deep])) {
    if (value && problem && problem.includes('嵌套')) continue;
    const text = value ? JSON.stringify({ app: 'Quarn', project: value }) : JSON.stringify({ project: project() }).replace('"P"', nestedText(100000, 'x'));
    const storage = new MemoryStorage({ 'quarn.project.v1': text });
    const { ctx } = loadPage({ storage });
    assert.strictEqual(ctx.loadSaved() === null, problem !== null, label);
  }
});

test('a project that cannot be written as a document fails its save with a toast', async () => {
  const unwritable = () => ({ name: 'big', tables: [], size: 10n });
  const sent = [];
  const desktop = loadPage({ host: (command) => { sent.push(command); return '/p/x.quarn'; } });
  desktop.ctx.state.project = unwritable();
  await desktop.ctx.saveProjectFile(false);
  await desktop.ctx.saveProjectFile(true);
  assert.deepStrictEqual(desktop.toasts(), ['保存失败：无法生成项目文件', '保存失败：无法生成项目文件']);
  assert.deepStrictEqual(sent.filter((c) => c !== 'set_recent_projects'), []);

  const browser = loadPage();
  browser.ctx.state.project = unwritable();
  await browser.ctx.saveProjectFile(false);
  assert.deepStrictEqual(browser.toasts(), ['保存失败：无法生成项目文件']);
  assert.deepStrictEqual(browser.named('downloadBlob'), []);
});
