'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage } = require('./page-harness');
const { plain } = require('./load-core');

// A desktop page whose host answers each command from `answers` (a value, an
// Error to reject with, or a function of the arguments); every call is kept.
function desktop(answers, { project, filePath = null, storage } = {}) {
  const sent = [];
  const page = loadPage({
    storage,
    host: (command, args) => {
      sent.push([command, args]);
      const answer = typeof answers[command] === 'function' ? answers[command](args) : answers[command];
      return answer instanceof Error || typeof answer === 'string' && answer.startsWith('reject:')
        ? Promise.reject(answer instanceof Error ? answer : answer.slice(7))
        : Promise.resolve(answer === undefined ? null : answer);
    },
  });
  page.ctx.state.project = project || { name: '细胞/活力: 第1批?', tables: [{ id: 't1', columns: [] }] };
  page.ctx.state.filePath = filePath;
  const commands = () => sent.map((s) => s[0]).filter((c) => c !== 'set_recent_projects');
  const args = (command) => sent.filter((s) => s[0] === command).map((s) => s[1]);
  const recent = () => JSON.parse(page.storage.getItem('quarn.recent.v1') || '[]').map((e) => [e.path, e.name]);
  return { ...page, sent, commands, args, recent };
}

const DEFAULT_NAME = '细胞_活力_ 第1批_.quarn';

test('desktop saving: every branch of save as, save to the file and save into the projects folder', async () => {
  const cases = [
    {
      label: 'save as, a path chosen', saveAs: true, answers: { save_project: '/d/a.quarn' },
      commands: ['save_project'], filePath: '/d/a.quarn', recent: [['/d/a.quarn', '细胞/活力: 第1批?']],
      toasts: ['项目已保存：/d/a.quarn'],
    },
    {
      label: 'save as, cancelled', saveAs: true, start: '/old.quarn', answers: { save_project: null },
      commands: ['save_project'], filePath: '/old.quarn', recent: [], toasts: [],
    },
    {
      label: 'save as, the write fails: the reason is told, nothing downloaded', saveAs: true,
      answers: { save_project: new Error('磁盘空间不足') },
      commands: ['save_project'], filePath: null, recent: [], toasts: ['保存失败：磁盘空间不足'],
    },
    {
      label: 'save as, a host without the command: the document is downloaded', saveAs: true,
      answers: { save_project: new Error('未知命令：save_project') },
      commands: ['save_project'], filePath: null, recent: [], toasts: [], download: true,
    },
    {
      label: 'save to the current file', start: '/p/x.quarn', answers: { save_project_to: (a) => a.path },
      commands: ['save_project_to'], filePath: '/p/x.quarn', recent: [['/p/x.quarn', '细胞/活力: 第1批?']],
      toasts: ['项目已保存：/p/x.quarn'],
    },
    {
      label: 'the current file is unwritable: the save dialog opens', start: '/ro/x.quarn',
      answers: { save_project_to: 'reject:Permission denied', save_project: '/home/x.quarn' },
      commands: ['save_project_to', 'save_project'], filePath: '/home/x.quarn', recent: [['/home/x.quarn', '细胞/活力: 第1批?']],
      toasts: ['保存失败：Permission denied', '项目已保存：/home/x.quarn'],
    },
    {
      label: 'unwritable and then cancelled: the file tie is gone', start: '/ro/x.quarn',
      answers: { save_project_to: 'reject:Permission denied', save_project: null },
      commands: ['save_project_to', 'save_project'], filePath: null, recent: [], toasts: ['保存失败：Permission denied'],
    },
    {
      label: 'never saved: into the projects folder', answers: { save_project_default: '/app/projects/细胞_活力_ 第1批_.quarn' },
      commands: ['save_project_default'], filePath: '/app/projects/细胞_活力_ 第1批_.quarn',
      recent: [['/app/projects/细胞_活力_ 第1批_.quarn', '细胞/活力: 第1批?']],
      toasts: ['已保存到我的项目：/app/projects/细胞_活力_ 第1批_.quarn'],
    },
    {
      label: 'projects folder not writable', answers: { save_project_default: new Error('Read-only file system') },
      commands: ['save_project_default'], filePath: null, recent: [], toasts: ['保存失败：Read-only file system'],
    },
  ];
  for (const c of cases) {
    const page = desktop(c.answers, { filePath: c.start || null });
    await page.ctx.saveProjectFile(!!c.saveAs);
    assert.deepStrictEqual(page.commands(), c.commands, c.label);
    assert.strictEqual(page.ctx.state.filePath, c.filePath, c.label);
    assert.deepStrictEqual(page.recent(), c.recent, c.label);
    assert.deepStrictEqual(page.toasts(), c.toasts, c.label);
    const downloads = page.named('downloadBlob');
    assert.strictEqual(downloads.length, c.download ? 1 : 0, c.label);
    const content = page.sent[0][1].content;
    assert.ok(content.startsWith('{\n  "app": "Quarn",\n  "version": 1,\n  "savedAt": "'), c.label);
    assert.deepStrictEqual(plain(JSON.parse(content).project), plain(page.ctx.state.project), c.label);
    if (c.download) assert.deepStrictEqual(downloads[0], [content, 'application/json', DEFAULT_NAME]);
    for (const a of page.args('save_project')) assert.deepStrictEqual(plain(a), { defaultName: DEFAULT_NAME, content }, c.label);
    for (const a of page.args('save_project_to')) assert.deepStrictEqual(plain(a), { path: c.start, content }, c.label);
    for (const a of page.args('save_project_default')) {
      assert.deepStrictEqual(plain(a), { name: '细胞/活力: 第1批?', content }, 'the name goes as typed');
    }
  }
});

test('the default file name follows the file name rule', async () => {
  for (const [name, defaultName] of [['', 'quarn.quarn'], [undefined, 'quarn.quarn'], ['x'.repeat(70), 'x'.repeat(60) + '.quarn']]) {
    const page = desktop({ save_project: null }, { project: { name, tables: [] } });
    await page.ctx.saveProjectFile(true);
    assert.strictEqual(page.args('save_project')[0].defaultName, defaultName);
  }
});

test('an answer that arrives after another project was installed does not tie that project to the file', async () => {
  let answer;
  const page = desktop({ save_project: () => new Promise((resolve) => { answer = resolve; }) });
  const saving = page.ctx.saveProjectFile(true);
  const other = { name: 'other', tables: [] };
  page.ctx.state.project = other;
  answer('/d/first.quarn');
  await saving;
  assert.strictEqual(page.ctx.state.filePath, null);
  assert.deepStrictEqual(page.recent(), [['/d/first.quarn', '细胞/活力: 第1批?']]);
});

test('desktop opening: the project, its file tie, the recent list and the toast', async () => {
  const doc = (project) => JSON.stringify({ app: 'Quarn', version: 1, savedAt: 'x', project }, null, 2);
  const cases = [
    {
      label: 'a document', answer: { path: '/p/a.quarn', content: doc({ name: 'A', tables: [{ id: 'ta' }] }) },
      name: 'A', filePath: '/p/a.quarn', recent: [['/p/a.quarn', 'A']], toasts: ['已打开项目：A'],
    },
    {
      label: 'a bare project record without a name', answer: { path: '/p/b.json', content: JSON.stringify({ tables: [] }) },
      name: undefined, filePath: '/p/b.json', recent: [['/p/b.json', '未命名项目']], toasts: ['已打开项目：未命名'],
    },
    {
      label: 'an answer without a path', answer: { content: doc({ name: 'C', tables: [] }) },
      name: 'C', filePath: null, recent: [], toasts: ['已打开项目：C'],
    },
    { label: 'cancelled', answer: null, keep: true, toasts: [] },
    { label: 'no content', answer: { path: '/p/x.quarn' }, keep: true, toasts: [] },
    { label: 'not JSON', answer: { path: '/p/x.quarn', content: '{"tables": [' }, keep: true, toastStart: '打开失败：' },
    { label: 'no table list', answer: { path: '/p/x.quarn', content: doc({ name: 'x' }) }, keep: true, toasts: ['打开失败：文件格式不正确'] },
    { label: 'the host fails with a text', answer: 'reject:磁盘错误', keep: true, toasts: ['打开失败：磁盘错误'] },
  ];
  for (const c of cases) {
    const current = { name: 'current', tables: [] };
    const page = desktop({ open_project_file: c.answer }, { project: current, filePath: '/cur.quarn' });
    page.ctx.state.cloudId = 'cloud';
    await page.ctx.openProjectNative();
    assert.deepStrictEqual(page.commands(), ['open_project_file'], c.label);
    if (c.keep) {
      assert.strictEqual(page.ctx.state.project, current, c.label);
      assert.strictEqual(page.ctx.state.filePath, '/cur.quarn', c.label);
      assert.strictEqual(page.named('renderAll').length, 0, c.label);
    } else {
      assert.strictEqual(page.ctx.state.project.name, c.name, c.label);
      assert.strictEqual(page.ctx.state.filePath, c.filePath, c.label);
      assert.strictEqual(page.ctx.state.cloudId, null, c.label);
      assert.deepStrictEqual(page.recent(), c.recent, c.label);
    }
    if (c.toastStart) {
      assert.strictEqual(page.toasts().length, 1, c.label);
      assert.ok(page.toasts()[0].startsWith(c.toastStart) && page.toasts()[0].length > c.toastStart.length, c.label);
    } else {
      assert.deepStrictEqual(page.toasts(), c.toasts, c.label);
    }
  }
});

test('the recent list keeps one entry per exact path, newest first, at most 20, and goes to the menu', async () => {
  let n = 0;
  const page = desktop({ save_project: () => '/p/' + (n++ % 21) + '.quarn' });
  for (let i = 0; i < 21; i++) await page.ctx.saveProjectFile(true);
  let list = page.recent();
  assert.strictEqual(list.length, 20);
  assert.deepStrictEqual([list[0][0], list[19][0]], ['/p/20.quarn', '/p/1.quarn']);
  n = 5;
  page.ctx.state.project.name = 'renamed';
  await page.ctx.saveProjectFile(true);
  list = page.recent();
  assert.strictEqual(list.length, 20);
  assert.deepStrictEqual(list[0], ['/p/5.quarn', 'renamed']);
  assert.strictEqual(list.filter((e) => e[0] === '/p/5.quarn').length, 1);
  page.ctx.rememberRecent('/P/5.quarn', 'case');
  assert.strictEqual(page.recent().filter((e) => e[0].toLowerCase() === '/p/5.quarn').length, 2);
  const menu = page.args('set_recent_projects').at(-1);
  assert.deepStrictEqual(plain(menu.paths), page.recent().map((e) => e[0]));
  const entry = JSON.parse(page.storage.getItem('quarn.recent.v1'))[0];
  assert.deepStrictEqual(Object.keys(entry), ['path', 'name', 'at']);
});

test('in a browser, save downloads the document under the default name', () => {
  const page = loadPage();
  page.ctx.state.project = { name: 'a:b', tables: [] };
  page.ctx.saveProjectFile(false);
  const [[text, mime, name]] = page.named('downloadBlob');
  assert.strictEqual(name, 'a_b.quarn');
  assert.strictEqual(mime, 'application/json');
  assert.ok(text.startsWith('{\n  "app": "Quarn"'));
  assert.deepStrictEqual(page.toasts(), ['项目已保存为 .quarn 文件']);
});

test('in a browser, save as asks for a name', () => {
  const cases = [
    ['实验 1', '实验 1.quarn'], ['', 'a_b.quarn'], ['   ', 'a_b.quarn'],
    ['run.QUARN', 'run.QUARN'], ['run.quarn.json', 'run.quarn.json.quarn'],
  ];
  for (const [entry, fileName] of cases) {
    const box = { value: entry };
    const page = loadPage({ elements: { saveAsName: box } });
    page.ctx.window.showSaveFilePicker = undefined;
    page.ctx.state.project = { name: 'a:b', tables: [] };
    page.ctx.saveProjectFile(true);
    const [[html, okText]] = page.named('openModal');
    assert.strictEqual(okText, '保存');
    assert.ok(html.includes('另存为') && html.includes('输入文件名，点击保存后选择存放位置。'));
    assert.strictEqual(page.named('downloadBlob')[0][2], fileName, JSON.stringify(entry));
  }
});

test('in a browser, a chosen project file opens and the chooser is reset', async () => {
  const cases = [
    { text: JSON.stringify({ app: 'Quarn', project: { name: 'B', tables: [] } }), toasts: ['已打开项目：B'], opened: true },
    { text: 'not json', opened: false },
    { text: '{"name":"no tables"}', toasts: ['打开失败：文件格式不正确'], opened: false },
  ];
  for (const c of cases) {
    const page = loadPage();
    const current = { name: 'current', tables: [] };
    page.ctx.state.project = current;
    const chooser = { value: 'x.quarn', files: [{ name: 'x.quarn', text: async () => c.text }] };
    await page.ctx.onProjectFileChosen({ target: chooser });
    assert.strictEqual(chooser.value, '');
    assert.strictEqual(page.ctx.state.project !== current, c.opened, c.text);
    if (c.toasts) assert.deepStrictEqual(page.toasts(), c.toasts);
    else assert.match(page.toasts()[0], /^打开失败：.+/);
    assert.strictEqual(page.ctx.state.filePath, null);
  }
});
