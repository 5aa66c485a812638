'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage } = require('./page-harness');
const { plain } = require('./load-core');

const NAME = 10000;
const NOTE = 1024 * 1024;

function project(fields) {
  return Object.assign({ name: 'p', tables: [{ id: 't1', name: '表', columns: [{ name: 'a', values: [1, 2] }] }] }, fields);
}

test('texts are cut at their limit without splitting a character: names by characters, notes by UTF-8 bytes', () => {
  const { ctx } = loadPage();
  const cases = [
    { label: 'a name at the limit stays', text: 'n'.repeat(NAME), kind: 'name', want: NAME },
    { label: 'a name one past is cut', text: 'n'.repeat(NAME + 1), kind: 'name', want: NAME },
    // The 10 000th unit would be the first half of a pair: the pair goes whole.
    { label: 'a pair across the cut goes whole', text: 'n'.repeat(NAME - 1) + '😀', kind: 'name', want: NAME - 1 },
    { label: 'a Latin note at 1 MB stays', text: 'x'.repeat(NOTE), kind: 'note', want: NOTE },
    { label: 'a Latin note one byte past is cut', text: 'x'.repeat(NOTE + 1), kind: 'note', want: NOTE },
    // 3 bytes each: 349 525 characters are 1 048 575 bytes, one more is past.
    { label: 'a Chinese note is cut by its bytes', text: '胶'.repeat(400000), kind: 'note', want: 349525 },
    { label: 'a note of pairs keeps whole pairs', text: '😀'.repeat(300000), kind: 'note', want: 2 * 262144 },
  ];
  for (const c of cases) {
    const cut = ctx.textWithinLimit(c.text, c.kind);
    assert.strictEqual(cut.length, c.want, c.label);
    assert.ok(c.text.startsWith(cut), c.label);
    assert.strictEqual(ctx.textOverLimit(cut, c.kind), false, c.label);
    assert.strictEqual(Buffer.from(cut, 'utf8').toString('utf8'), cut, c.label + ': no lone half of a pair');
  }
});

test('a project past the limits is cut where it is too long, and says what was cut; the rest stays as it was', () => {
  const { ctx } = loadPage();
  const longId = 'g'.repeat(NAME + 50);
  const tables = Array.from({ length: 10003 }, (_, i) => ({ id: 't' + i, name: '表 ' + i, columns: [] }));
  tables[0] = {
    id: 't0', name: '名'.repeat(NAME + 5), xLabel: 'x', columns: [{ name: 'c'.repeat(50000), values: [1, null, 3] }],
  };
  const image = 'data:image/png;base64,' + 'A'.repeat(3 * NOTE);
  const p = project({
    name: 'P'.repeat(NAME * 3),
    tables,
    graphs: [{ id: longId, tableId: 't0', name: 'g', title: 'T'.repeat(NAME + 1) }],
    results: [{ id: 'r', tableId: 't0', note: '论'.repeat(NOTE), sections: [{ title: 's', rows: [['x'.repeat(NOTE + 7)]] }] }],
    blots: [{ id: 'b', lanes: ['l'.repeat(NAME + 1), 'ok'], meta: { leftTop: 'm'.repeat(NAME * 5) },
      rows: [{ id: 'row', antibody: 'GAPDH', image }] }],
    schematics: [{ id: 's', items: [{ id: 'i', type: 'text', text: 'w'.repeat(NAME * 2), label: 'L'.repeat(NAME + 1),
      link: { a: longId, b: 'i' } }] }],
    unknown: 'u'.repeat(NAME * 2),
  });
  const cut = plain(ctx.limitProject(p));
  assert.deepStrictEqual(cut, ['8 个名称超过 10000 个字符', '2 段备注超过 1 MB', '10003 张数据表中只保留前 10000 张']);
  assert.strictEqual(p.tables.length, 10000);
  assert.strictEqual(p.tables[9999].id, 't9999');
  assert.strictEqual(p.name.length, NAME);
  assert.strictEqual(p.tables[0].name.length, NAME);
  assert.strictEqual(p.tables[0].columns[0].name.length, NAME);
  assert.deepStrictEqual(plain(p.tables[0].columns[0].values), [1, null, 3]);
  // An id is cut the same way wherever it is cited, so links hold.
  assert.strictEqual(p.graphs[0].id, p.schematics[0].items[0].link.a);
  assert.strictEqual(p.graphs[0].title.length, NAME);
  // Notes keep up to 1 MB: the schematic's 20 000-character text box and
  // the panel note of 50 000 stay whole.
  assert.strictEqual(p.schematics[0].items[0].text.length, NAME * 2);
  assert.strictEqual(p.blots[0].meta.leftTop.length, NAME * 5);
  assert.strictEqual(p.results[0].note.length, 349525);
  assert.strictEqual(p.results[0].sections[0].rows[0][0].length, NOTE);
  assert.deepStrictEqual(plain(p.blots[0].lanes.map((l) => l.length)), [NAME, 2]);
  // Pictures are not texts; fields the program does not know are kept as they are.
  assert.strictEqual(p.blots[0].rows[0].image, image);
  assert.strictEqual(p.unknown.length, NAME * 2);

  assert.deepStrictEqual(plain(ctx.limitProject(project())), [], 'a project within the limits is untouched');
});

test('opening a file past the limits installs the cut project and tells what was cut; a draft the same at start-up', async () => {
  const page = loadPage();
  const text = JSON.stringify({ app: 'Quarn', project: project({ name: '长'.repeat(NAME + 1) }) });
  const opened = page.ctx.openProjectText(text, null);
  assert.strictEqual(page.ctx.state.project, opened);
  assert.strictEqual(opened.name.length, NAME);
  assert.deepStrictEqual(page.toasts(), ['已打开项目：' + '长'.repeat(80) + '…（超出上限的内容已截去：1 个名称超过 10000 个字符）']);

  const draft = page.ctx.readDraftText(text, 0);
  assert.strictEqual(draft.project.name.length, NAME);
  assert.deepStrictEqual(plain(draft.cut), ['1 个名称超过 10000 个字符']);
});

test('adding a record past its list limit is refused with the reason, the project unchanged', () => {
  const page = loadPage();
  const p = project();
  p.tables = Array.from({ length: 10000 }, (_, i) => ({ id: 't' + i, name: 'n', columns: [] }));
  page.ctx.state.project = p;
  page.ctx.addTable();
  assert.strictEqual(p.tables.length, 10000);
  assert.deepStrictEqual(page.toasts(), ['无法新建数据表：项目最多 10000 张数据表']);
  const cases = [
    [9999, 'tables', 1, null],
    [9999, 'tables', 2, '灰度定量失败：项目最多 10000 张数据表'],
    [10000, 'graphs', 1, '无法生成图表：项目最多 10000 张图表'],
    [10000, 'results', 1, '分析失败：项目最多 10000 条分析结果'],
  ];
  for (const [held, list, more, want] of cases) {
    const q = project();
    q[list] = new Array(held).fill(null);
    const lead = want ? want.split('：')[0] : '无法导入';
    assert.strictEqual(page.ctx.recordLimitProblem(q, list, more, lead), want, list + ' ' + held + '+' + more);
  }
});
