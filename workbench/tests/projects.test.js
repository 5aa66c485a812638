'use strict';
// The recent list, the my-projects dialog, opening and deleting project
// files, the new project and deleting the current project.
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage } = require('./page-harness');
const { plain } = require('./load-core');

const PROJECT_TEXT = (name) => JSON.stringify({ app: 'Quarn', version: 1, project: { name, tables: [] } });

// A desktop page whose host answers from `answers` (command → function of
// args, returning a value or a Promise; a thrown error rejects). The
// dialogs are recorded, not shown: page.dialog() is the one on screen.
function desktopPage({ answers = {}, recent } = {}) {
  const storage = new MemoryStorage(recent === undefined ? {} : { 'quarn.recent.v1': recent });
  const host = [];
  const page = loadPage({
    storage,
    host: (command, args) => {
      host.push([command, plain(args)]);
      const answer = answers[command];
      return answer ? answer(args) : null;
    },
  });
  const dialogs = [];
  page.ctx.openModal = (html, okText, ok, options) => dialogs.push({ html, okText, ok, options: options || {} });
  page.ctx.closeModal = () => dialogs.push(null);
  page.ctx.installShownProject = (project) => { page.ctx.state.project = project; page.calls.push(['installed', project]); };
  page.ctx.state.project = { name: '当前', tables: [] };
  page.host = host;
  page.dialog = () => dialogs[dialogs.length - 1] || null;
  page.dialogs = dialogs;
  page.recentPaths = () => plain(page.ctx.recentProjects().map((e) => e.path));
  page.menuSyncs = () => host.filter((c) => c[0] === 'set_recent_projects').map((c) => plain(c[1].paths));
  page.deletes = () => plain(host.filter((c) => c[0] === 'delete_project_file').map((c) => c[1].path));
  return page;
}

const entries = (paths) => JSON.stringify(paths.map((path, i) => ({ path, name: 'P' + i, at: i })));
const settle = () => new Promise((resolve) => setImmediate(resolve));
// A fake element for commands that read their target.
const target = (attrs, checked) => ({ checked, getAttribute: (name) => attrs[name] });

test('stored values that are not a list of entries read as an empty list', () => {
  const cases = [
    [undefined, []],
    ['', []],
    ['not json', []],
    ['{"path":"/a.quarn"}', []],
    ['"[]"', []],
    ['null', []],
    ['[]', []],
    ['[1, null, "x", {"path": 3}, {"name": "n"}, {"path": "/a.quarn", "name": "A"}]', ['/a.quarn']],
    [entries(['/b.quarn', '/a.quarn']), ['/b.quarn', '/a.quarn']],
  ];
  for (const [stored, paths] of cases) {
    const page = desktopPage({ recent: stored });
    assert.deepStrictEqual(page.recentPaths(), paths, String(stored));
  }
});

test('remembering and forgetting: one entry per exact path, newest first, at most 20, mirrored into the menu', () => {
  // [label, steps, resulting paths]; a step is [path, name] to remember or ['-', path] to forget.
  const twentyOne = Array.from({ length: 21 }, (_, i) => ['/p/' + i + '.quarn', 'n' + i]);
  const cases = [
    ['first save', [['/a.quarn', 'A']], ['/a.quarn']],
    ['no path, no entry', [['', 'A'], [null, 'B']], []],
    ['newest first', [['/a.quarn', 'A'], ['/b.quarn', 'B']], ['/b.quarn', '/a.quarn']],
    ['reopened moves to the front', [['/a.quarn', 'A'], ['/b.quarn', 'B'], ['/a.quarn', 'A2']], ['/a.quarn', '/b.quarn']],
    ['letter case differs: two entries', [['/a.quarn', 'A'], ['/A.quarn', 'A']], ['/A.quarn', '/a.quarn']],
    ['21 files keep the 20 newest', twentyOne, twentyOne.slice(1).reverse().map((s) => s[0])],
    ['forget', [['/a.quarn', 'A'], ['/b.quarn', 'B'], ['-', '/a.quarn']], ['/b.quarn']],
    ['forget an unknown path', [['/a.quarn', 'A'], ['-', '/c.quarn']], ['/a.quarn']],
  ];
  for (const [label, steps, paths] of cases) {
    const page = desktopPage();
    for (const [a, b] of steps) {
      if (a === '-') page.ctx.forgetRecent(b);
      else page.ctx.rememberRecent(a, b);
    }
    assert.deepStrictEqual(page.recentPaths(), paths, label);
    const syncs = page.menuSyncs();
    assert.deepStrictEqual(syncs.length ? syncs[syncs.length - 1] : [], paths, label + ': menu');
  }
});

test('an entry holds the path, the name (or 未命名项目) and the time, in that order', () => {
  const page = desktopPage();
  page.ctx.Date.now = () => 1700000000000;
  page.ctx.rememberRecent('/a.quarn', 'A');
  page.ctx.rememberRecent('/a.quarn', 'A2');
  page.ctx.rememberRecent('/b.quarn', '');
  assert.strictEqual(page.storage.getItem('quarn.recent.v1'),
    '[{"path":"/b.quarn","name":"未命名项目","at":1700000000000},{"path":"/a.quarn","name":"A2","at":1700000000000}]');
});

test('a store that refuses writes keeps the old list and the page going; a browser sends nothing to a menu', () => {
  const page = desktopPage({ recent: entries(['/a.quarn']) });
  page.storage.refuse = true;
  page.ctx.rememberRecent('/b.quarn', 'B');
  assert.deepStrictEqual(page.recentPaths(), ['/a.quarn']);

  const browser = loadPage();
  browser.ctx.rememberRecent('/b.quarn', 'B');
  browser.ctx.syncRecentMenu();
  assert.deepStrictEqual(plain(browser.ctx.recentProjects().map((e) => e.path)), ['/b.quarn']);
});

test('the menu\'s recent items open their file; a missing entry shows the expired toast', async () => {
  const page = desktopPage({
    recent: entries(['/new.quarn', '/old.quarn']),
    answers: { read_project_file: (a) => ({ path: a.path, content: PROJECT_TEXT('旧项目') }) },
  });
  page.ctx.quarnMenu('recent-3');
  assert.deepStrictEqual(page.toasts(), ['该记录已失效，请从「全部项目」中重新打开']);
  page.ctx.quarnMenu('recent-1');
  await settle();
  assert.deepStrictEqual(page.host.filter((c) => c[0] === 'read_project_file'), [['read_project_file', { path: '/old.quarn' }]]);
  assert.strictEqual(page.ctx.state.project.name, '旧项目');
  assert.strictEqual(page.ctx.state.filePath, '/old.quarn');
  assert.deepStrictEqual(page.recentPaths(), ['/old.quarn', '/new.quarn']);
  assert.strictEqual(page.toasts()[1], '已打开项目：旧项目');
});

test('opening from the list: the answer\'s path wins, failures leave everything as it was', async () => {
  const cases = [
    ['answer names the path', (a) => ({ path: '/real/x.quarn', content: PROJECT_TEXT('X') }), '/real/x.quarn', '已打开项目：X'],
    ['answer without a path', () => ({ content: PROJECT_TEXT('') }), '/x.quarn', '已打开项目：未命名'],
    ['read fails', () => Promise.reject(new Error('没有那个文件或目录')), null, '打开失败：没有那个文件或目录'],
    ['not JSON', () => ({ path: '/x.quarn', content: '{oops' }), null, '打开失败：'],
    ['no tables', () => ({ path: '/x.quarn', content: '{"app":"Quarn","project":{"name":"x"}}' }), null, '打开失败：文件格式不正确'],
  ];
  for (const [label, answer, filePath, toastText] of cases) {
    const page = desktopPage({ recent: entries(['/x.quarn', '/y.quarn']), answers: { read_project_file: answer } });
    page.ctx.state.filePath = '/before.quarn';
    // Its file holds it as it is.
    page.ctx.markFileWritten(page.ctx.state.filePath);
    page.ctx.renderDesktopProjects(true);
    await page.ctx.openProjectByPath('/x.quarn');
    const [shown] = page.toasts();
    assert.ok(toastText.endsWith('：') ? shown.startsWith(toastText) && shown.length > toastText.length : shown === toastText, label + ': ' + shown);
    if (filePath) {
      assert.strictEqual(page.ctx.state.filePath, filePath, label);
      assert.strictEqual(page.recentPaths()[0], filePath, label);
      assert.strictEqual(page.dialog(), null, label + ': dialog closed');
    } else {
      assert.strictEqual(page.ctx.state.filePath, '/before.quarn', label);
      assert.strictEqual(page.ctx.state.project.name, '当前', label);
      assert.deepStrictEqual(page.recentPaths(), ['/x.quarn', '/y.quarn'], label);
      assert.ok(page.dialog().html.includes('我的项目'), label + ': dialog stays');
    }
  }
});

// The rows, ticks and buttons a rendering of the dialog shows.
function dialogView(html) {
  const rows = [...html.matchAll(/<div class="project-row">.*?data-path="([^"]*)"([^>]*)>/g)].map((m) => [m[1], / checked/.test(m[2])]);
  const all = /data-cmd="projectsAll"( checked)?/.exec(html);
  const del = /data-cmd="projectsDeleteSelected"( disabled)?>([^<]*)</.exec(html);
  const more = /data-cmd="projectsExpand">([^<]*)</.exec(html);
  return {
    rows,
    allTicked: Boolean(all && all[1]),
    deleteButton: del ? [del[2], !del[1]] : null,
    more: more ? more[1] : null,
  };
}

test('my projects: five of twelve shown, 全选 takes all twelve, expanding shows them, the selection survives re-rendering', () => {
  const paths = Array.from({ length: 12 }, (_, i) => '/p/' + i + '.quarn');
  const page = desktopPage({ recent: entries(paths) });
  page.ctx.runCommand('myProjects');
  let d = page.dialog();
  assert.ok(d.options.wide);
  assert.strictEqual(d.okText, null);
  assert.ok(d.html.includes('<h2 class="modal-title">我的项目</h2>'));
  assert.ok(d.html.includes('最近打开或保存过的 .quarn 文件。勾选后可批量删除。'));
  let view = dialogView(d.html);
  assert.deepStrictEqual(view.rows.map((r) => r[0]), paths.slice(0, 5));
  assert.deepStrictEqual(view.deleteButton, ['删除所选', false]);
  assert.strictEqual(view.more, '查看全部 12 个项目');
  assert.ok(d.html.includes('<strong class="project-name-line" title="/p/0.quarn">P0</strong>'));

  page.ctx.runCommand('projectPick', target({ 'data-path': '/p/1.quarn' }));
  view = dialogView(page.dialog().html);
  assert.deepStrictEqual(view.rows.filter((r) => r[1]).map((r) => r[0]), ['/p/1.quarn']);
  assert.deepStrictEqual(view.deleteButton, ['删除所选（1）', true]);
  assert.strictEqual(view.allTicked, false);

  page.ctx.runCommand('projectsAll', target({}, true));
  view = dialogView(page.dialog().html);
  assert.strictEqual(view.allTicked, true);
  assert.deepStrictEqual(view.deleteButton, ['删除所选（12）', true]);

  page.ctx.runCommand('projectsExpand');
  view = dialogView(page.dialog().html);
  assert.strictEqual(view.rows.length, 12);
  assert.ok(view.rows.every((r) => r[1]));
  assert.strictEqual(view.more, '收起');

  page.ctx.runCommand('projectPick', target({ 'data-path': '/p/11.quarn' }));
  view = dialogView(page.dialog().html);
  assert.strictEqual(view.allTicked, false);
  assert.deepStrictEqual(view.deleteButton, ['删除所选（11）', true]);

  // A fresh opening clears the selection but keeps the expanded flag.
  page.ctx.runCommand('myProjects');
  view = dialogView(page.dialog().html);
  assert.strictEqual(view.rows.length, 12);
  assert.ok(view.rows.every((r) => !r[1]));
  page.ctx.runCommand('projectsAll', target({}, false));
  assert.deepStrictEqual(dialogView(page.dialog().html).deleteButton, ['删除所选', false]);
});

test('my projects with an empty list shows only the hint; names and paths are escaped', () => {
  const empty = desktopPage();
  empty.ctx.showMyProjects();
  const html = empty.dialog().html;
  assert.ok(html.includes('还没有保存过的项目，点击顶栏「另存为」保存第一个项目。'));
  assert.ok(!html.includes('projectsAll'));

  const odd = desktopPage({ recent: JSON.stringify([{ path: '/a"<b>.quarn', name: '<i>x</i>', at: 1 }]) });
  odd.ctx.showMyProjects();
  assert.ok(odd.dialog().html.includes('data-path="/a&quot;&lt;b&gt;.quarn"'));
  assert.ok(odd.dialog().html.includes('&lt;i&gt;x&lt;/i&gt;'));
  assert.ok(!odd.dialog().html.includes('<i>'));
});

test('deleting one file from the list acts on its path only: asks with the file and folder, deletes, forgets; the open project stays', async () => {
  const cases = [
    // label, the file deleted, the open file, host answer, recent left, toast, the open file afterwards, the warning line
    ['another file', '/p/a.quarn', '/q/a.quarn', () => null, ['/q/a.quarn'], '项目已删除', '/q/a.quarn', '文件会移到系统回收站。'],
    ['the open project\'s own file', '/p/a.quarn', '/p/a.quarn', () => null, ['/q/a.quarn'], '项目已删除', null,
      '这是当前打开的项目的文件；删除后项目仍然打开，成为未保存的项目。'],
    ['refused', '/p/a.quarn', '/q/a.quarn', () => Promise.reject(new Error('只允许删除 .quarn 项目文件')), ['/p/a.quarn', '/q/a.quarn'],
      '删除失败：只允许删除 .quarn 项目文件', '/q/a.quarn', '文件会移到系统回收站。'],
  ];
  for (const [label, deleted, open, answer, left, toastText, openAfter, warning] of cases) {
    const page = desktopPage({ recent: entries(['/p/a.quarn', '/q/a.quarn']), answers: { delete_project_file: answer } });
    page.ctx.state.filePath = open;
    const tables = plain(page.ctx.state.project.tables);
    page.ctx.showMyProjects();
    page.ctx.runCommand('projectDelete', target({ 'data-path': deleted }));
    const confirm = page.dialog();
    assert.strictEqual(confirm.html,
      '<h2 class="modal-title">删除项目</h2><p class="modal-text">确定删除「P0」？<br>文件 a.quarn 位于 /p<br>' + warning + '</p>', label);
    assert.strictEqual(confirm.okText, '删除');
    confirm.ok();
    await settle();
    assert.deepStrictEqual(page.deletes(), [deleted], label);
    assert.deepStrictEqual(page.recentPaths(), left, label);
    assert.deepStrictEqual(page.toasts(), [toastText], label);
    assert.ok(!page.ctx.state.project.blank, label + ': the open project stays');
    assert.deepStrictEqual(plain(page.ctx.state.project.tables), tables, label);
    assert.strictEqual(page.ctx.state.filePath, openAfter, label);
    assert.ok(page.dialog().html.includes('我的项目'), label + ': back to the list');
  }

  const page = desktopPage({ recent: entries(['/a.quarn']) });
  page.ctx.showMyProjects();
  page.ctx.runCommand('projectDelete', target({ 'data-path': '/a.quarn' }));
  page.dialog().options.onCancel();
  assert.ok(page.dialog().html.includes('我的项目'));
  assert.deepStrictEqual(page.deletes(), []);
});

test('batch deletion runs one file after another and reports failures; the failed entry stays ticked', async () => {
  const pending = [];
  const page = desktopPage({
    recent: entries(['/a.quarn', '/b.quarn', '/c.quarn', '/d.quarn']),
    answers: { delete_project_file: (a) => new Promise((resolve, reject) => pending.push({ path: a.path, resolve, reject })) },
  });
  page.ctx.state.filePath = '/c.quarn';
  page.ctx.showMyProjects();
  for (const path of ['/a.quarn', '/b.quarn', '/c.quarn']) page.ctx.runCommand('projectPick', target({ 'data-path': path }));
  page.ctx.runCommand('projectsDeleteSelected');
  const confirm = page.dialog();
  assert.strictEqual(confirm.html,
    '<h2 class="modal-title">删除项目</h2><p class="modal-text">确定删除所选 3 个项目文件？<br>文件会移到系统回收站。</p>');
  confirm.ok();
  const answered = [];
  for (const outcome of ['ok', 'fail', 'ok']) {
    await settle();
    assert.strictEqual(pending.length, 1, 'one request at a time');
    const next = pending.shift();
    answered.push(next.path);
    if (outcome === 'ok') next.resolve(null);
    else next.reject(new Error('busy'));
  }
  await settle();
  assert.deepStrictEqual(answered, ['/a.quarn', '/b.quarn', '/c.quarn']);
  assert.deepStrictEqual(page.toasts(), ['已删除 2 个，1 个删除失败']);
  assert.deepStrictEqual(page.recentPaths(), ['/b.quarn', '/d.quarn']);
  assert.ok(!page.ctx.state.project.blank, 'the open project stays open');
  assert.strictEqual(page.ctx.state.filePath, null, 'its file was deleted: it is tied to none');
  const view = dialogView(page.dialog().html);
  assert.deepStrictEqual(view.rows, [['/b.quarn', true], ['/d.quarn', false]]);
  assert.deepStrictEqual(view.deleteButton, ['删除所选（1）', true]);
});

test('batch deletion of all twelve after 全选; nothing selected does nothing', async () => {
  const paths = Array.from({ length: 12 }, (_, i) => '/p/' + i + '.quarn');
  const page = desktopPage({ recent: entries(paths), answers: { delete_project_file: () => null } });
  page.ctx.showMyProjects();
  const before = page.dialogs.length;
  page.ctx.runCommand('projectsDeleteSelected');
  assert.strictEqual(page.dialogs.length, before);
  page.ctx.runCommand('projectsAll', target({}, true));
  page.ctx.runCommand('projectsDeleteSelected');
  page.dialog().ok();
  for (let i = 0; i < 14; i++) await settle();
  assert.deepStrictEqual(page.deletes(), paths);
  assert.deepStrictEqual(page.toasts(), ['已删除 12 个项目']);
  assert.deepStrictEqual(page.recentPaths(), []);
  assert.ok(page.dialog().html.includes('还没有保存过的项目'));
});

test('new project asks, then installs the blank project with its table and graph', () => {
  const page = desktopPage();
  page.ctx.state.filePath = '/old.quarn';
  page.ctx.state.cloudId = 'c1';
  page.ctx.quarnMenu('new-chart');
  const d = page.dialog();
  assert.strictEqual(d.html, '<h2 class="modal-title">新建项目</h2>' +
    '<p class="modal-text">当前项目会先从浏览器草稿中移除，请先保存需要保留的项目。</p>' +
    '<p class="modal-text">将创建一个空白 Column 分组表和一张示例图表。</p>');
  assert.strictEqual(d.okText, '新建');
  d.ok();
  const project = page.ctx.state.project;
  assert.strictEqual(project.tables.length, 1);
  assert.strictEqual(project.graphs.length, 1);
  assert.strictEqual(project.blank, undefined);
  assert.strictEqual(page.ctx.state.filePath, null);
  assert.strictEqual(page.ctx.state.cloudId, null);
  assert.deepStrictEqual(page.toasts(), ['已新建项目']);
  assert.deepStrictEqual(page.deletes(), []);
});

test('deleting the current project: with a file the host deletes it first; without one nothing reaches the host', async () => {
  const cases = [
    ['saved', '/cur.quarn', () => null, '文件会移到系统回收站。', ['/cur.quarn'], '项目已删除', true],
    ['unsaved', null, () => null, '当前项目还没有保存成文件，删除后内容会清空。', [], '项目已删除', true],
    ['refused', '/cur.quarn', () => Promise.reject(new Error('拒绝访问')), '文件会移到系统回收站。', ['/cur.quarn'], '删除失败：拒绝访问', false],
  ];
  for (const [label, filePath, answer, warning, deleted, toastText, emptied] of cases) {
    const page = desktopPage({ recent: entries(['/cur.quarn', '/other.quarn']), answers: { delete_project_file: answer } });
    page.ctx.state.filePath = filePath;
    page.ctx.quarnMenu('delete-project');
    assert.strictEqual(page.dialog().html, '<h2 class="modal-title">删除当前项目</h2><p class="modal-text">确定删除「当前」？<br>' + warning + '</p>', label);
    page.dialog().ok();
    await settle();
    assert.deepStrictEqual(page.deletes(), deleted, label);
    assert.deepStrictEqual(page.toasts(), [toastText], label);
    assert.strictEqual(Boolean(page.ctx.state.project.blank), emptied, label);
    assert.deepStrictEqual(page.recentPaths(), filePath && emptied ? ['/other.quarn'] : ['/cur.quarn', '/other.quarn'], label);
    if (!emptied) assert.strictEqual(page.ctx.state.filePath, filePath, label);
  }
});
