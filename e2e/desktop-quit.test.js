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
  await t.test('after a successful autosave it says the project is autosaved; cancel keeps the program', async () => {
    const { host, page } = await start();
    const autosave = await renameAndAutosave(page, '已自动保存的项目');
    assert.strictEqual(autosave.stored, true);

    const dialog = await closeRequest(host, page);
    assert.match(dialog.text, /当前项目已自动保存，确定要关闭软件吗？/);
    assert.deepStrictEqual(dialog.buttons, ['取消', '退出']);
    await pressButton(page, '取消');
    await page.waitForFunction(() => document.getElementById('modalRoot').hidden);
    assert.ok(host.running(), 'cancel leaves the program running');

    const again = await closeRequest(host, page, 'ctrl+q');
    assert.deepStrictEqual(again.buttons, ['取消', '退出']);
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
      assert.deepStrictEqual(failed, { stored: false, label: '本地存储不可用' });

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
