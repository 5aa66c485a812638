'use strict';
// Draft versus file on the desktop: the label says whether the project's file
// holds what the draft holds, the draft remembers it, opening the same file
// again asks before dropping the draft's changes, and the quit dialog says
// what is kept where.
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage, fakeElement } = require('./page-harness');

const settle = () => new Promise((resolve) => setImmediate(resolve));
const fileText = (name, value) => JSON.stringify({
  app: 'Quarn', version: 1, savedAt: '2024-01-01T10:00:00.000Z',
  project: { name, tables: [{ id: 't', name: 'T', type: 'column', columns: [{ name: 'a', values: [value] }] }] },
}, null, 2);

// A desktop page with a project tied to /p/P.quarn as its file holds it; the
// host answers `answers[command]` (a value or a function of the arguments).
function desktop(answers = {}, storage = new MemoryStorage()) {
  const label = fakeElement();
  label.attributes = {};
  label.setAttribute = (name, value) => { label.attributes[name] = value; };
  const sent = [];
  const page = loadPage({
    storage,
    elements: { saveState: label },
    host: (command, args) => {
      sent.push([command, args]);
      const answer = typeof answers[command] === 'function' ? answers[command](args) : answers[command];
      return answer instanceof Error ? Promise.reject(answer) : Promise.resolve(answer === undefined ? true : answer);
    },
  });
  const dialogs = [];
  page.ctx.openModal = (html, okText, okAction, options = {}) => dialogs.push({ html, okText, okAction, options });
  page.ctx.closeModal = () => dialogs.push({ closed: true });
  const { ctx } = page;
  ctx.state.project = JSON.parse(fileText('P', 1)).project;
  ctx.state.filePath = '/p/P.quarn';
  ctx.resetHistory();
  ctx.markFileWritten('/p/P.quarn');
  const edit = (value) => {
    ctx.state.project.tables[0].columns[0].values[0] = value;
    ctx.scheduleSave();
  };
  const drafts = () => sent.filter((s) => s[0] === 'write_draft').map((s) => JSON.parse(s[1].content));
  const commands = () => sent.map((s) => s[0]).filter((c) => c !== 'set_recent_projects' && c !== 'write_draft');
  return { ...page, label, sent, dialogs, edit, drafts, commands };
}

test('the label and the draft say whether the file holds the project: never written, saved, changed, undone, saved again', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const page = desktop({ save_project_to: (a) => a.path });
  const { ctx, label } = page;
  const autosave = async () => {
    t.mock.timers.tick(500);
    await ctx.autosaveState.writing;
    const drafts = page.drafts();
    return drafts[drafts.length - 1];
  };

  ctx.scheduleSave();
  let draft = await autosave();
  assert.match(label.textContent, /^已保存 \d\d:\d\d$/);
  assert.strictEqual(label.attributes.title, '已保存到 /p/P.quarn');
  assert.deepStrictEqual([draft.filePath, draft.fileStatus], ['/p/P.quarn', 'saved']);

  page.edit(2);
  draft = await autosave();
  assert.match(label.textContent, /^草稿已保存 \d\d:\d\d$/);
  assert.strictEqual(label.attributes.title, '修改已保存在草稿中，尚未写入 /p/P.quarn');
  assert.deepStrictEqual([draft.fileStatus, draft.project.tables[0].columns[0].values], ['changed', [2]]);

  // Undoing back to what the file holds is no change at all.
  ctx.undoStep();
  ctx.scheduleSave();  // as the page's full render does
  draft = await autosave();
  assert.deepStrictEqual([draft.fileStatus, label.textContent.replace(/\d/g, '9')], ['saved', '已保存 99:99']);

  page.edit(3);
  await autosave();
  await ctx.saveProjectFile(false);
  assert.match(label.textContent, /保存中…/, 'the draft is written again after the save');
  draft = await autosave();
  assert.deepStrictEqual([draft.fileStatus, draft.project.tables[0].columns[0].values], ['saved', [3]]);
  assert.match(label.textContent, /^已保存 \d\d:\d\d$/);

  // A change made while the save was on its way is not in the file.
  page.edit(4);
  const saving = ctx.saveProjectFile(false);
  page.edit(5);
  await saving;
  draft = await autosave();
  assert.strictEqual(draft.fileStatus, 'changed');

  // Tied to no file: never written.
  ctx.state.filePath = null;
  page.edit(6);
  draft = await autosave();
  assert.deepStrictEqual([label.textContent, label.attributes.title, draft.filePath, draft.fileStatus],
    ['未保存', '尚未保存成文件；修改已保存在草稿中', undefined, undefined]);
});

test('schematic changes, which keep their own history, count as changes too', () => {
  const { ctx } = desktop();
  ctx.state.project.schematics = [{ id: 's', name: 'S', items: [] }];
  ctx.markFileWritten('/p/P.quarn');
  assert.strictEqual(ctx.fileStatus(), 'saved');
  ctx.state.project.schematics[0].items.push({ id: 'i', type: 'cell', x: 1, y: 2 });
  assert.strictEqual(ctx.fileStatus(), 'changed');
  ctx.state.project.schematics[0].items.pop();
  assert.strictEqual(ctx.fileStatus(), 'saved');
});

// Every way a file reaches the page: the open dialog, the recent list (the menu
// and My projects) and a file handed over by the program's command line.
const OPENINGS = [
  ['the open dialog', (ctx) => ctx.openProjectNative(), { open_project_file: () => ({ path: '/p/P.quarn', content: fileText('P', 1) }) }],
  ['My projects', (ctx) => ctx.openProjectByPath('/p/P.quarn'), { read_project_file: (a) => ({ path: a.path, content: fileText('P', 1) }) }],
  ['the recent menu', (ctx) => ctx.quarnMenu('recent-0'), { read_project_file: (a) => ({ path: a.path, content: fileText('P', 1) }) }],
  ['the command line', (ctx) => ctx.quarnOpenFile('/p/P.quarn'), { read_project_file: (a) => ({ path: a.path, content: fileText('P', 1) }) }],
];

test('opening the file whose changes only the draft holds asks first, from every way in, and each choice does what it says', async () => {
  for (const [way, open, answers] of OPENINGS) {
    for (const choice of ['draft', 'file', 'cancel']) {
      const label = way + ', ' + choice;
      const page = desktop(answers);
      const { ctx } = page;
      ctx.rememberRecent('/p/P.quarn', 'P');
      page.edit(42);
      const draftProject = ctx.state.project;
      page.dialogs.length = 0;
      await open(ctx);
      await settle();
      const offers = page.dialogs.filter((d) => d.html);
      assert.strictEqual(offers.length, 1, label);
      const [offer] = offers;
      assert.match(offer.html, /修改已保存在草稿中，尚未写入 \/p\/P\.quarn。/, label);
      assert.deepStrictEqual([offer.okText, offer.options.otherText], ['恢复未保存的修改', '打开文件中的版本'], label);
      // Until the user chooses, the draft's project stays open and unchanged.
      assert.strictEqual(ctx.state.project, draftProject, label);
      assert.strictEqual(ctx.fileStatus(), 'changed', label);
      if (choice === 'draft') {
        offer.okAction();
        assert.strictEqual(ctx.state.project, draftProject, label);
        assert.deepStrictEqual(Array.from(ctx.state.project.tables[0].columns[0].values), [42], label);
        assert.strictEqual(ctx.fileStatus(), 'changed', label + ': the file still lacks the changes');
        assert.ok(page.toasts().includes('已恢复未保存的修改'), label);
      } else if (choice === 'file') {
        offer.options.otherAction();
        assert.notStrictEqual(ctx.state.project, draftProject, label);
        assert.deepStrictEqual(Array.from(ctx.state.project.tables[0].columns[0].values), [1], label);
        assert.deepStrictEqual([ctx.state.filePath, ctx.fileStatus()], ['/p/P.quarn', 'saved'], label);
        assert.ok(page.toasts().includes('已打开项目：P'), label);
      }
      assert.strictEqual(ctx.state.filePath, '/p/P.quarn', label);
    }
  }
});

test('no question when nothing would be dropped: the file is up to date, or another file is opened', async () => {
  const cases = [
    { label: 'the same file, no changes', edit: false, path: '/p/P.quarn' },
    { label: 'another file, the open one saved', edit: false, path: '/p/Q.quarn' },
  ];
  for (const c of cases) {
    const page = desktop({ read_project_file: (a) => ({ path: a.path, content: fileText('Q', 7) }) });
    if (c.edit) page.edit(42);
    await page.ctx.openProjectByPath(c.path);
    assert.deepStrictEqual(page.dialogs.filter((d) => d.html), [], c.label);
    assert.deepStrictEqual([page.ctx.state.project.name, page.ctx.state.filePath, page.ctx.fileStatus()], ['Q', c.path, 'saved'], c.label);
  }
});

test('a restored draft that says its file lacks changes asks when that file is opened; one that says it is saved does not', async () => {
  for (const [status, asks] of [['changed', true], ['saved', false], [undefined, true]]) {
    const storage = new MemoryStorage({
      'quarn.project.v1': JSON.stringify({ ...JSON.parse(fileText('P', 42)), filePath: '/p/P.quarn', fileStatus: status }),
    });
    const page = desktop({
      read_draft: null,
      project_file_exists: true,
      read_project_file: (a) => ({ path: a.path, content: fileText('P', 1) }),
    }, storage);
    page.ctx.state.project = null;
    page.ctx.state.filePath = null;
    await page.ctx.bootProject();
    assert.deepStrictEqual([page.ctx.state.filePath, Array.from(page.ctx.state.project.tables[0].columns[0].values)], ['/p/P.quarn', [42]], String(status));
    await page.ctx.quarnOpenFile('/p/P.quarn');
    assert.strictEqual(page.dialogs.some((d) => d.okText === '恢复未保存的修改'), asks, String(status));
  }
});

test('the quit dialog says what is kept where', async () => {
  const cases = [
    { label: 'the file holds the project', edit: false, text: /当前项目已保存到 \/p\/P\.quarn。/, other: undefined },
    { label: 'changes only in the draft', edit: true, text: /修改已保存在草稿中，尚未写入 \/p\/P\.quarn。/, other: '保存到文件并退出' },
    { label: 'never written to a file', edit: true, noFile: true, text: /当前项目尚未保存成文件，修改已保存在草稿中/, other: '保存当前项目' },
  ];
  for (const c of cases) {
    const page = desktop({ save_project_to: (a) => a.path });
    if (c.noFile) page.ctx.state.filePath = null;
    if (c.edit) page.edit(42);
    await page.ctx.showQuitDialog();
    const [dialog] = page.dialogs;
    assert.match(dialog.html, c.text, c.label);
    assert.doesNotMatch(dialog.html, /已自动保存/, c.label);
    assert.strictEqual(dialog.options.otherText, c.other, c.label);
    if (c.label === 'changes only in the draft') {
      // Saving from the dialog writes the file, then quits.
      dialog.options.otherAction();
      await settle();
      await settle();
      assert.deepStrictEqual(page.commands(), ['save_project_to', 'quit_app'], c.label);
    }
  }
});

test('opening another file while the open project\'s file lacks changes offers to save them first', async () => {
  const cases = [
    { choice: 'save', sent: ['read_project_file', 'save_project_to'], name: 'Q', fileHolds: 42 },
    { choice: 'open', sent: ['read_project_file'], name: 'Q', fileHolds: null },
    { choice: 'cancel', sent: ['read_project_file'], name: 'P', fileHolds: null },
  ];
  for (const c of cases) {
    const written = [];
    const page = desktop({
      read_project_file: (a) => ({ path: a.path, content: fileText('Q', 7) }),
      save_project_to: (a) => { written.push(JSON.parse(a.content).project.tables[0].columns[0].values[0]); return a.path; },
    });
    page.edit(42);
    await page.ctx.openProjectByPath('/p/Q.quarn');
    const offer = page.dialogs.find((d) => d.html);
    assert.match(offer.html, /当前项目有尚未写入文件的修改/, c.choice);
    assert.match(offer.html, /修改已保存在草稿中，尚未写入 \/p\/P\.quarn。/, c.choice);
    assert.deepStrictEqual([offer.okText, offer.options.otherText], ['保存并打开', '不保存，直接打开'], c.choice);
    assert.strictEqual(page.ctx.state.project.name, 'P', c.choice + ': nothing replaced before the choice');
    if (c.choice === 'save') offer.okAction();
    if (c.choice === 'open') offer.options.otherAction();
    await settle();
    await settle();
    assert.deepStrictEqual(page.commands(), c.sent, c.choice);
    assert.strictEqual(page.ctx.state.project.name, c.name, c.choice);
    assert.deepStrictEqual(written, c.fileHolds === null ? [] : [c.fileHolds], c.choice);
  }
});
