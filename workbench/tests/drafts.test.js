'use strict';
// The draft beyond local storage: the desktop host's draft file, the choice
// of the newest draft at start-up and the file tie a restored draft keeps.
const test = require('node:test');
const assert = require('node:assert');
const { loadPage, MemoryStorage, fakeElement } = require('./page-harness');

const settle = () => new Promise((resolve) => setImmediate(resolve));
const doc = (name, savedAt, extra = {}) => JSON.stringify({
  app: 'Quarn', version: 1, savedAt, project: { name, tables: [{ id: 't', columns: [{ name: 'a', values: [1] }] }] }, ...extra,
});

// A desktop page; `host(command, args)` answers the draft commands.
function desktopPage(host, storage = new MemoryStorage()) {
  const label = fakeElement();
  const sent = [];
  const page = loadPage({ storage, elements: { saveState: label }, host: (command, args) => { sent.push([command, args]); return host(command, args); } });
  const draftCalls = () => sent.filter((s) => s[0] !== 'set_recent_projects');
  return { ...page, label, sent, draftCalls };
}

test('on the desktop the draft also goes to the host; the label fails only when both stores fail', async () => {
  const cases = [
    { label: 'both take it', localRefuses: false, answer: true, shown: /^已保存 \d\d:\d\d$/, ok: true },
    { label: 'only the host takes it', localRefuses: true, answer: true, shown: /^已保存 \d\d:\d\d$/, ok: true },
    { label: 'only local storage takes it', localRefuses: false, answer: 'reject', shown: /^已保存 \d\d:\d\d$/, ok: true },
    { label: 'neither takes it', localRefuses: true, answer: false, shown: /^本地存储不可用$/, ok: false },
    { label: 'the host refuses the command', localRefuses: true, answer: 'reject', shown: /^本地存储不可用$/, ok: false },
  ];
  for (const c of cases) {
    const storage = new MemoryStorage();
    storage.refuse = c.localRefuses;
    const page = desktopPage((command) => (c.answer === 'reject' ? Promise.reject(new Error('disk full')) : c.answer), storage);
    page.ctx.state.project = { name: 'P', tables: [] };
    page.ctx.state.filePath = '/p/P.quarn';
    const ok = await page.ctx.writeAutosave();
    assert.strictEqual(ok, c.ok, c.label);
    assert.match(page.label.textContent, c.shown, c.label);
    const [[command, args]] = page.draftCalls();
    assert.strictEqual(command, 'write_draft', c.label);
    const written = JSON.parse(args.content);
    assert.deepStrictEqual([written.app, written.project.name, written.filePath], ['Quarn', 'P', '/p/P.quarn'], c.label);
  }
});

test('draft writes reach the host one at a time, and only the newest of those waiting is sent', async () => {
  const answers = [];
  const page = desktopPage(() => new Promise((resolve) => answers.push(resolve)));
  const results = ['first', 'second', 'third'].map((text) => page.ctx.writeHostDraft(text));
  assert.deepStrictEqual(page.draftCalls().map((c) => c[1].content), ['first']);
  answers[0](true);
  await settle();
  assert.deepStrictEqual(page.draftCalls().map((c) => c[1].content), ['first', 'third']);
  answers[1](false);
  assert.deepStrictEqual(await Promise.all(results), [true, false, false]);
});

test('the start-up restores the newest draft of local storage and the host file, tied to its file while it exists', async () => {
  const cases = [
    { label: 'only local storage', local: doc('L', '2024-01-01T10:00:00.000Z'), file: null, name: 'L' },
    { label: 'only the file', local: null, file: doc('F', '2024-01-01T10:00:00.000Z'), name: 'F' },
    { label: 'the file is newer', local: doc('L', '2024-01-01T10:00:00.000Z'), file: doc('F', '2024-01-01T10:00:01.000Z'), name: 'F' },
    { label: 'local storage is newer', local: doc('L', '2024-01-01T10:00:02.000Z'), file: doc('F', '2024-01-01T10:00:01.000Z'), name: 'L' },
    { label: 'an unreadable file', local: doc('L', '2024-01-01T10:00:00.000Z'), file: '{"tables": [', name: 'L' },
    { label: 'a file of the wrong shape', local: null, file: doc('F', '2024', { project: { tables: [{ id: [1] }] } }), name: '转染效率与剂量反应' },
    { label: 'neither', local: null, file: null, name: '转染效率与剂量反应' },
    {
      label: 'a draft tied to a file that exists', local: null, exists: true, name: 'F', filePath: '/p/F.quarn',
      file: doc('F', '2024-01-01T10:00:00.000Z', { filePath: '/p/F.quarn' }),
    },
    {
      label: 'a draft tied to a file that is gone', local: null, exists: false, name: 'F', filePath: null,
      file: doc('F', '2024-01-01T10:00:00.000Z', { filePath: '/p/F.quarn' }),
    },
  ];
  for (const c of cases) {
    const storage = new MemoryStorage(c.local ? { 'quarn.project.v1': c.local } : {});
    const page = desktopPage((command, args) => {
      if (command === 'read_draft') return c.file === null ? null : { content: c.file, savedAt: 0 };
      if (command === 'project_file_exists') return args.path === '/p/F.quarn' && c.exists;
      return null;
    }, storage);
    await page.ctx.bootProject();
    assert.strictEqual(page.ctx.state.project.name, c.name, c.label);
    assert.strictEqual(page.ctx.state.filePath, c.filePath === undefined ? null : c.filePath, c.label);
    assert.deepStrictEqual(page.draftCalls().map((s) => s[0]).filter((s) => s !== 'write_draft'),
      c.exists === undefined ? ['read_draft'] : ['read_draft', 'project_file_exists'], c.label);
  }
});

test('a host that never answers delays the start-up by the limit only', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const storage = new MemoryStorage({ 'quarn.project.v1': doc('L', '2024-01-01T10:00:00.000Z') });
  const page = desktopPage(() => new Promise(() => {}), storage);
  const booted = page.ctx.bootProject();
  await settle();
  assert.strictEqual(page.ctx.state.project, null);
  // A large draft takes seconds to cross the bridge, so the host gets far
  // longer than the 5 s a browser store gets; it is still a limit.
  t.mock.timers.tick(5000);
  await settle();
  assert.strictEqual(page.ctx.state.project, null, 'still waiting for the host after 5 s');
  t.mock.timers.tick(page.ctx.HOST_DRAFT_READ_LIMIT_MS - 5000);
  await booted;
  assert.strictEqual(page.ctx.state.project.name, 'L');
});

test('a restored draft is not written again at start-up; the demonstration and a draft cut to the limits are', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const cut = JSON.stringify({ app: 'Quarn', savedAt: '2024-01-01T10:00:00.000Z',
    project: { name: 'C'.repeat(10001), tables: [{ id: 't', columns: [{ name: 'a', values: [1] }] }] } });
  const cases = [
    { label: 'a restored draft', file: doc('F', '2024-01-01T10:00:00.000Z'), writes: 0 },
    { label: 'the demonstration', file: null, writes: 1 },
    { label: 'a draft cut to the limits', file: cut, writes: 1 },
  ];
  for (const c of cases) {
    const page = desktopPage((command) => (command === 'read_draft' && c.file ? { content: c.file, savedAt: 0 } : command === 'write_draft' ? true : null));
    // The render asks for the autosave, as the page's own does.
    page.ctx.renderAll = () => page.ctx.scheduleSave();
    const booted = page.ctx.bootProject();
    await settle();
    await booted;
    t.mock.timers.tick(1000);
    await settle();
    const writes = page.draftCalls().filter((s) => s[0] === 'write_draft');
    assert.strictEqual(writes.length, c.writes, c.label);
    assert.strictEqual(page.ctx.state.saveTimer, null, c.label);
    assert.match(page.label.textContent, /^已保存 \d\d:\d\d$/, c.label);
    if (c.label === 'a restored draft') {
      assert.strictEqual(page.label.textContent, '已保存 ' + page.ctx.clockText(new Date('2024-01-01T10:00:00.000Z')), 'the draft\'s own time');
    }
    if (c.file === cut) assert.strictEqual(JSON.parse(writes[0][1].content).project.name.length, 10000, c.label);
  }
});
