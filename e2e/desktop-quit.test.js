'use strict';
// The desktop program's quit dialog tells the truth about the autosave: after
// a draft was stored it says so; when neither local storage nor the host's
// draft file took the last change it says the changes are not saved and
// offers "保存当前项目", which saves the project and then quits.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { waitFor, useDesktopSession, projectsFolderOf } = require('./lib/desktop');

const session = useDesktopSession();
const { skip } = session;
const written = [];

test.after(() => {
  for (const file of written) fs.rmSync(file, { force: true });
});

async function start() {
  const home = session.newHome();
  const host = await session.launch({ home });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state && !!state.project, null, { timeout: 60000 });
  return { home, host, page };
}

// Renames the project and waits for the autosave; answers whether any store took it
// and what the label beside the name says.
function renameAndAutosave(page, name) {
  return page.evaluate(async (n) => {
    state.project.name = n;
    scheduleSave();
    const stored = await flushAutosave();
    return { stored, label: document.getElementById('saveState').textContent };
  }, name);
}

function findFile(folder, name) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.name === name) return full;
    if (entry.isDirectory()) {
      const found = findFile(full, name);
      if (found) return found;
    }
  }
  return null;
}

// Both stores refuse from now on: the draft file's place is taken by a folder that
// holds a file (no rename replaces it, not even for root), and local storage is full.
async function breakBothStores(home, page) {
  const draft = findFile(path.join(home, 'data'), 'draft.json');
  assert.ok(draft, 'the host wrote a draft file');
  fs.rmSync(draft);
  fs.mkdirSync(draft);
  fs.writeFileSync(path.join(draft, 'keep'), 'x');
  const filled = await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 20; size >= 1; size >>= 1) {
      for (;;) {
        try {
          localStorage.setItem(`quarn.e2e.fill.${n++}`, 'x'.repeat(size));
        } catch (e) {
          break;
        }
      }
    }
    try {
      localStorage.setItem('quarn.e2e.probe', 'xx');
      return false;
    } catch (e) {
      return true;
    }
  });
  assert.ok(filled, 'local storage is full');
}

// The quit dialog a close request brings up: its text and its buttons in order.
// The menu's 退出 answers Ctrl+Q and the platform's close keys (Ctrl+W).
async function closeRequest(host, page, keys = 'ctrl+w') {
  await host.pressKeys(keys);   // the window's own close request
  // (waitForFunction: the engine's Chromium lacks what Playwright's visibility checks use)
  await page.waitForFunction(() => !document.getElementById('modalRoot').hidden &&
    !!document.querySelector('#modalRoot .modal-actions'), null, { timeout: 20000 });
  return page.evaluate(() => ({
    text: document.querySelector('#modalRoot .modal-body').textContent,
    buttons: [...document.querySelectorAll('#modalRoot .modal-actions button')].map((b) => b.textContent),
  }));
}

// A click on the dialog's button of that label, as the page receives a user's
// click. The button is clicked a moment later, so the answer comes back before a
// quit ends the program.
async function pressButton(page, label) {
  const found = await page.evaluate((text) => {
    const button = [...document.querySelectorAll('#modalRoot .modal-actions button')].find((b) => b.textContent === text);
    if (button) setTimeout(() => button.click(), 0);
    return !!button;
  }, label);
  assert.ok(found, `the dialog has a button ${label}`);
}

async function exitCode(host) {
  return Promise.race([host.exited, new Promise((resolve) => setTimeout(() => resolve('still running'), 20000))]);
}

test('the desktop quit dialog', { skip, timeout: 300000 }, async (t) => {
  await t.test('a project never saved to a file: the changes are in the draft, saving is offered; cancel keeps the program', async () => {
    const { host, page } = await start();
    const autosave = await renameAndAutosave(page, '已自动保存的项目');
    assert.deepStrictEqual(autosave, { stored: true, label: '未保存' });

    const dialog = await closeRequest(host, page);
    assert.match(dialog.text, /当前项目尚未保存成文件，修改已保存在草稿中，下次启动时会恢复。确定要关闭软件吗？/);
    assert.deepStrictEqual(dialog.buttons, ['取消', '保存当前项目', '退出']);
    await pressButton(page, '取消');
    await page.waitForFunction(() => document.getElementById('modalRoot').hidden);
    assert.ok(host.running(), 'cancel leaves the program running');

    const again = await closeRequest(host, page, 'ctrl+q');
    assert.deepStrictEqual(again.buttons, ['取消', '保存当前项目', '退出']);
    await pressButton(page, '退出');
    assert.deepStrictEqual(await exitCode(host), { code: 0, signal: null });
  });

  // Where the project goes when the user saves from the dialog: an untitled one to
  // the projects folder, one opened from a file back to that file.
  const cases = [
    { label: 'an untitled project', fromFile: false },
    { label: 'a project opened from a file', fromFile: true },
  ];
  for (const c of cases) {
    await t.test(`after a failed autosave it offers to save ${c.label}, which saves and quits`, async () => {
      const { home, host, page } = await start();
      const name = `退出前保存-${c.fromFile ? 'file' : 'new'}-${process.pid}-${Date.now()}`;
      const folder = projectsFolderOf(home);
      fs.mkdirSync(folder, { recursive: true });
      const target = path.join(folder, c.fromFile ? 'opened.quarn' : `${name}.quarn`);
      written.push(target);
      if (c.fromFile) {
        // The project as a user has it after opening a file: the page tied to its path.
        const saved = await page.evaluate((p) => window.quarnHost.invoke('save_project_to', {
          path: p, content: JSON.stringify(projectPayload()),
        }).then((answer) => { tieFile(state.project, answer); return answer; }), target);
        assert.strictEqual(saved, target);
      }
      assert.strictEqual((await renameAndAutosave(page, '草稿')).stored, true);

      await breakBothStores(home, page);
      const failed = await renameAndAutosave(page, name);
      // The host's draft file refused: its reason is in the toast, the label says the autosave failed.
      assert.deepStrictEqual(failed, { stored: false, label: '自动保存失败' });

      const dialog = await closeRequest(host, page);
      assert.doesNotMatch(dialog.text, /已自动保存/);
      assert.match(dialog.text, /改动未能自动保存，退出后将会丢失/);
      assert.deepStrictEqual(dialog.buttons, ['取消', '保存当前项目', '退出']);

      await pressButton(page, '保存当前项目');
      assert.deepStrictEqual(await exitCode(host), { code: 0, signal: null });
      const saved = JSON.parse(fs.readFileSync(target, 'utf8'));
      assert.strictEqual(saved.project.name, name, 'the file holds the change the autosave lost');
    });
  }
});

// The first cell of the first table, as the grid shows it to the user.
function firstValue(page) {
  return page.evaluate(() => state.project.tables[0].columns[0].values[0]);
}

// The dialog now shown (one that is not the quit dialog), once it is there.
async function shownDialog(page) {
  await page.waitForFunction(() => !document.getElementById('modalRoot').hidden &&
    !!document.querySelector('#modalRoot .modal-actions'), null, { timeout: 60000 });
  return page.evaluate(() => ({
    text: document.querySelector('#modalRoot .modal-body').textContent,
    buttons: [...document.querySelectorAll('#modalRoot .modal-actions button')].map((b) => b.textContent),
  }));
}

async function restart(home, args = []) {
  const host = await session.launch({ home, args });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state && !!state.project, null, { timeout: 60000 });
  return { host, page };
}

test('draft versus file: the quit text, then reopening the file from the recent menu and from the command line', { skip, timeout: 300000 }, async () => {
  const { home, host, page } = await start();
  const name = 'draft-vs-file';
  const file = path.join(projectsFolderOf(home), `${name}.quarn`);

  // Saved once (Ctrl+S puts an untitled project into the projects folder), then edited.
  await page.evaluate((n) => { state.project.name = n; showProjectName(state.project); scheduleSave(); }, name);
  await host.pressKeys('ctrl+s');
  await waitFor(() => fs.existsSync(file), { what: 'the saved file' });
  await page.waitForFunction(() => /^已保存 \d\d:\d\d$/.test(document.getElementById('saveState').textContent));
  const inFile = JSON.parse(fs.readFileSync(file, 'utf8')).project.tables[0].columns[0].values[0];
  await page.evaluate(() => { state.project.tables[0].columns[0].values[0] = 4242; renderAll(); });
  await page.waitForFunction(() => /^草稿已保存 \d\d:\d\d$/.test(document.getElementById('saveState').textContent));

  const quit = await closeRequest(host, page);
  assert.match(quit.text, new RegExp('修改已保存在草稿中，尚未写入 ' + file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '。'));
  assert.deepStrictEqual(quit.buttons, ['取消', '保存到文件并退出', '退出']);
  await pressButton(page, '退出');
  assert.deepStrictEqual(await exitCode(host), { code: 0, signal: null });
  assert.strictEqual(JSON.parse(fs.readFileSync(file, 'utf8')).project.tables[0].columns[0].values[0], inFile, 'the file is untouched');

  // The next start restores the draft; opening its file from the recent menu asks.
  const second = await restart(home);
  assert.strictEqual(await firstValue(second.page), 4242);
  await second.page.waitForFunction(() => /^草稿已保存 \d\d:\d\d$/.test(document.getElementById('saveState').textContent));
  await second.page.evaluate(() => { setTimeout(() => quarnMenu('recent-0'), 0); });
  const offer = await shownDialog(second.page);
  assert.match(offer.text, /修改已保存在草稿中，尚未写入 /);
  assert.deepStrictEqual(offer.buttons, ['取消', '打开文件中的版本', '恢复未保存的修改']);
  await pressButton(second.page, '恢复未保存的修改');
  await second.page.waitForFunction(() => document.getElementById('modalRoot').hidden);
  assert.strictEqual(await firstValue(second.page), 4242, 'the draft\'s changes stay');
  const again = await closeRequest(second.host, second.page);
  assert.match(again.text, /修改已保存在草稿中，尚未写入 /);
  await pressButton(second.page, '退出');
  assert.deepStrictEqual(await exitCode(second.host), { code: 0, signal: null });

  // The file named on the command line: the same question; this time the file's version.
  const third = await restart(home, [file]);
  const onStart = await shownDialog(third.page);
  assert.deepStrictEqual(onStart.buttons, ['取消', '打开文件中的版本', '恢复未保存的修改']);
  assert.strictEqual(await firstValue(third.page), 4242, 'nothing is dropped before the choice');
  await pressButton(third.page, '打开文件中的版本');
  await third.page.waitForFunction((v) => state.project.tables[0].columns[0].values[0] === v, inFile);
  await third.page.waitForFunction(() => /^已保存 \d\d:\d\d$/.test(document.getElementById('saveState').textContent));
  const last = await closeRequest(third.host, third.page);
  assert.match(last.text, new RegExp('当前项目已保存到 .*' + name + '\\.quarn。'));
  assert.deepStrictEqual(last.buttons, ['取消', '退出']);
  await pressButton(third.page, '退出');
  assert.deepStrictEqual(await exitCode(third.host), { code: 0, signal: null });
});
