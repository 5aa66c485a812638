'use strict';
// Saving and opening .quarn files in Chromium against build/web: on the
// desktop through a fake host bridge whose answers each test sets, in a
// browser through downloads and the project file chooser; and the autosave
// written when the page goes away.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { useBrowserSession } = require('./lib/browser');
const { toastText } = require('./lib/toast');

const session = useBrowserSession();

// The fake host records every command and answers from window.__answers:
// { value } resolves, { reject } rejects with that text, { echo: 'path' }
// resolves with that argument; no entry answers null.
function installFakeHost() {
  window.__calls = [];
  window.__answers = {};
  window.quarnHost = {
    invoke(command, args) {
      window.__calls.push([command, JSON.parse(JSON.stringify(args === undefined ? null : args))]);
      const answer = window.__answers[command];
      if (answer && 'reject' in answer) return Promise.reject(answer.reject);
      if (answer && answer.echo) return Promise.resolve(args[answer.echo]);
      return Promise.resolve(answer ? answer.value : null);
    },
  };
}

function openWorkbench({ desktop = false, init } = {}) {
  return session.openWorkbench({ init: [desktop && installFakeHost, init].filter(Boolean) });
}

const answer = (page, answers) => page.evaluate((a) => { window.__answers = a; window.__calls = []; }, answers);
// File commands sent since the answers were set (the menu sync left out).
// The recent list and the autosave's draft go to the host in the background.
const BACKGROUND_CALLS = ['set_recent_projects', 'write_draft', 'read_draft', 'project_file_exists'];
const fileCalls = (page) => page.evaluate((skip) => window.__calls.filter((c) => !skip.includes(c[0])), BACKGROUND_CALLS);
const recentPaths = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('quarn.recent.v1') || '[]').map((e) => e.path));
const currentProject = (page) => page.evaluate(() => JSON.parse(JSON.stringify(state.project)));

// Clicks a top-bar command and waits for the host's answer to be handled.
async function command(page, name) {
  await page.click('.topbar [data-cmd="' + name + '"]');
  await page.waitForTimeout(150);
}

test('desktop saving: projects folder, the file itself, an unwritable file, cancel and a failing host', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench({ desktop: true });
  const folderPath = '/home/u/projects/转染效率与剂量反应.quarn';

  await answer(page, { save_project_default: { value: folderPath } });
  await command(page, 'save');
  const [[name, args]] = await fileCalls(page);
  assert.strictEqual(name, 'save_project_default');
  assert.strictEqual(args.name, '转染效率与剂量反应');
  assert.ok(args.content.startsWith('{\n  "app": "Quarn",\n  "version": 1,\n  "savedAt": "'));
  assert.deepStrictEqual(JSON.parse(args.content).project, await currentProject(page));
  assert.strictEqual(await toastText(page), '已保存到我的项目：' + folderPath);
  assert.deepStrictEqual(await recentPaths(page), [folderPath]);
  assert.deepStrictEqual(await page.evaluate(() => window.__calls.filter((c) => c[0] === 'set_recent_projects').at(-1)[1]),
    { paths: [folderPath] });

  await answer(page, { save_project_to: { echo: 'path' } });
  await command(page, 'save');
  assert.deepStrictEqual((await fileCalls(page)).map((c) => [c[0], c[1].path]), [['save_project_to', folderPath]]);
  assert.strictEqual(await toastText(page), '项目已保存：' + folderPath);

  // The file became unwritable: the save dialog opens instead.
  await answer(page, { save_project_to: { reject: 'Permission denied' }, save_project: { value: '/home/u/copy.quarn' } });
  await command(page, 'save');
  const fallback = await fileCalls(page);
  assert.deepStrictEqual(fallback.map((c) => c[0]), ['save_project_to', 'save_project']);
  assert.strictEqual(fallback[1][1].defaultName, '转染效率与剂量反应.quarn');
  assert.strictEqual(await toastText(page), '项目已保存：/home/u/copy.quarn');
  assert.deepStrictEqual(await recentPaths(page), ['/home/u/copy.quarn', folderPath]);

  // Cancelling save as changes nothing: the next save goes to the same file.
  await answer(page, { save_project: { value: null } });
  await page.evaluate(() => toast(''));
  await command(page, 'saveAs');
  assert.strictEqual(await page.evaluate(() => document.getElementById('toast').textContent), '');
  assert.deepStrictEqual(await recentPaths(page), ['/home/u/copy.quarn', folderPath]);
  await answer(page, { save_project_to: { echo: 'path' } });
  await command(page, 'save');
  assert.strictEqual((await fileCalls(page))[0][1].path, '/home/u/copy.quarn');

  // A failed write says why; nothing is downloaded behind the user's back.
  await answer(page, { save_project: { reject: '磁盘空间不足' } });
  await page.evaluate(() => toast(''));
  await command(page, 'saveAs');
  await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
  assert.strictEqual(await page.evaluate(() => document.getElementById('toast').textContent), '保存失败：磁盘空间不足');

  // A host that does not know the command: the document is offered as a download.
  await answer(page, { save_project: { reject: '未知命令：save_project' } });
  const download = page.waitForEvent('download');
  await command(page, 'saveAs');
  const file = await download;
  assert.strictEqual(file.suggestedFilename(), '转染效率与剂量反应.quarn');
  assert.deepStrictEqual(JSON.parse(fs.readFileSync(await file.path(), 'utf8')).project, await currentProject(page));
  await context.close();
});

test('desktop opening: a document with an old theme, cancel, broken text and a document without tables', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench({ desktop: true });
  const opened = {
    name: '旧项目',
    tables: [{ id: 't_old', name: '旧表', type: 'column', yLabel: 'Y', xLabel: 'X', columns: [{ name: 'a', values: [1, 2] }] }],
    graphs: [{ id: 'g_old', name: '旧图', tableId: 't_old', type: 'bar', theme: 'ocean' }],
  };
  await answer(page, { open_project_file: { value: { path: '/p/old.quarn', content: JSON.stringify({ app: 'Quarn', version: 1, savedAt: '', project: opened }, null, 2) } } });
  await command(page, 'open');
  assert.strictEqual(await toastText(page), '已打开项目：旧项目');
  assert.strictEqual(await page.inputValue('#projectName'), '旧项目');
  assert.strictEqual(await page.locator('#dataTitle').innerText(), '旧表');
  const project = await currentProject(page);
  assert.strictEqual(project.graphs[0].theme, 'journal');
  assert.deepStrictEqual([project.blots, project.schematics, project.results], [[], [], []]);
  assert.deepStrictEqual(await recentPaths(page), ['/p/old.quarn']);
  await answer(page, { save_project_to: { echo: 'path' } });
  await command(page, 'save');
  assert.strictEqual((await fileCalls(page))[0][1].path, '/p/old.quarn', 'the opened file is the one saved to');

  const cases = [
    [{ value: null }, ''],
    [{ value: { path: '/p/x.quarn', content: '{"tables": [' } }, /^打开失败：.+/],
    [{ value: { path: '/p/x.quarn', content: '{"project": {"name": "x"}}' } }, '打开失败：文件格式不正确'],
    [{ reject: '无法读取文件' }, '打开失败：无法读取文件'],
  ];
  for (const [reply, expected] of cases) {
    await page.evaluate(() => toast(''));
    await answer(page, { open_project_file: reply });
    await command(page, 'open');
    const shown = await page.evaluate(() => document.getElementById('toast').textContent);
    if (expected instanceof RegExp) assert.match(shown, expected);
    else assert.strictEqual(shown, expected);
    assert.strictEqual(await page.evaluate(() => state.project.name), '旧项目', JSON.stringify(reply));
    assert.strictEqual(await page.evaluate(() => state.filePath), '/p/old.quarn');
  }
  await context.close();
});

test('in a browser: save downloads the document, save as asks for a name, and the file opens again', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench({
    // A save picker that keeps what it was given.
    init: () => {
      window.showSaveFilePicker = (options) => {
        window.__picked = { name: options.suggestedName, text: '' };
        return Promise.resolve({
          createWritable: () => Promise.resolve({
            write: (text) => { window.__picked.text += text; return Promise.resolve(); },
            close: () => Promise.resolve(),
          }),
        });
      };
    },
  });
  await page.fill('#projectName', '细胞/活力: 第1批?');
  const download = page.waitForEvent('download');
  await page.keyboard.press('Control+S');
  const file = await download;
  assert.strictEqual(file.suggestedFilename(), '细胞_活力_ 第1批_.quarn');
  assert.strictEqual(await toastText(page), '项目已保存为 .quarn 文件');
  const saved = fs.readFileSync(await file.path(), 'utf8');
  assert.deepStrictEqual(JSON.parse(saved).project, await currentProject(page));

  await command(page, 'saveAs');
  const dialog = page.locator('#modalRoot .modal');
  assert.match(await dialog.innerText(), /另存为[\s\S]*输入文件名，点击保存后选择存放位置。/);
  await dialog.locator('input').fill('第二批');
  await dialog.locator('[data-modal-ok]').click();
  await page.waitForFunction(() => window.__picked && window.__picked.text);
  const picked = await page.evaluate(() => window.__picked);
  assert.strictEqual(picked.name, '第二批.quarn');
  assert.strictEqual(JSON.parse(picked.text).project.name, '细胞/活力: 第1批?');

  // Another visitor opens the downloaded file.
  const other = await openWorkbench();
  const chooser = other.page.waitForEvent('filechooser');
  await other.page.click('.topbar [data-cmd="open"]');
  await (await chooser).setFiles(await file.path());
  await other.page.waitForFunction(() => state.project.name === '细胞/活力: 第1批?');
  assert.strictEqual(await toastText(other.page), '已打开项目：细胞/活力: 第1批?');
  assert.deepStrictEqual(await currentProject(other.page), JSON.parse(saved).project);
  assert.strictEqual(await other.page.inputValue('#fileProject'), '', 'the chooser is reset');
  await other.context.close();
  await context.close();
});

test('a value typed just before the page goes away is kept', { timeout: 60000 }, async () => {
  const { context, page } = await openWorkbench({ desktop: true });
  await page.getByRole('gridcell', { name: '第 6 行 对照', exact: true }).click();
  await page.keyboard.type('77.5');
  await page.reload();
  await page.waitForSelector('#gridWrap [contenteditable]');
  assert.strictEqual(await page.getByRole('gridcell', { name: '第 6 行 对照', exact: true }).innerText(), '77.5');
  await context.close();
});
