'use strict';
// A large project in the desktop program: fifty tables and blots whose strips
// carry big pictures (texts far longer than the bridge sends in one piece).
// Saved into the projects folder, read back and opened, autosaved, and restored
// after the program is killed: the content is the same each time.
const test = require('node:test');
const assert = require('node:assert');
const { useDesktopSession, waitFor } = require('./lib/desktop');

const session = useDesktopSession();
const MEGABYTES = 12;

// In the page: installs the large project.
function installLargeProject(megabytes) {
  const picture = (n) => 'data:image/png;base64,' + String.fromCharCode(65 + (n % 26)).repeat(1e6 - 40) + '条带😀';
  const tables = Array.from({ length: 50 }, (_, t) => ({
    id: 't' + t, name: '表 ' + t + ' "引号"', type: 'column', yLabel: 'Y', xLabel: '组别',
    columns: [0, 1, 2, 3].map((k) => ({ name: 'G' + k, values: Array.from({ length: 100 }, (_, i) => ((i * 7 + k * 13 + t) % 97) / 3) })),
  }));
  const blots = Array.from({ length: Math.ceil(megabytes / 4) }, (_, b) => ({
    id: 'b' + b, name: '印迹 ' + b, width: 760, labelW: 94, meta: {}, lanes: ['1', '2', '3', '4', '5'],
    rows: [0, 1, 2, 3].map((r) => ({ id: `row${b}_${r}`, antibody: 'A' + r, height: 46, image: picture(b * 4 + r), bands: [] })),
  }));
  applyProject({ name: '大项目', tables, graphs: [], results: [], blots, schematics: [] });
}

// A digest of the current project's text, so megabytes need not cross to the test.
function digestOfProject() {
  const text = JSON.stringify(state.project);
  let hash = 0;
  for (let i = 0; i < text.length; i++) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
  return text.length + ':' + hash;
}

test('a large project survives save, open, autosave and a killed program unchanged', { skip: session.skip }, async () => {
  const home = session.newHome();
  const first = await session.launch({ home });
  const page = await first.page();
  await page.waitForFunction(() => typeof state === 'object' && state && state.project, null, { timeout: 120000 });
  await page.evaluate(installLargeProject, MEGABYTES);
  const digest = await page.evaluate(digestOfProject);
  assert.ok(Number(digest.split(':')[0]) > MEGABYTES * 1e6, digest);

  // Saved as the menu saves it (a worker writes the large document), read back as
  // a text, and opened again.
  const saved = await page.evaluate(async () => {
    const path = await saveProjectFile(false);
    const read = await hostInvoke('read_project_file', { path });
    const text = JSON.stringify(JSON.parse(read.content).project);
    let hash = 0;
    for (let i = 0; i < text.length; i++) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
    const indented = read.content.startsWith('{\n  "app": "Quarn",\n  "version": 1,');
    await openProjectByPath(path);
    return { path, digest: text.length + ':' + hash, indented, tied: state.filePath === path };
  });
  assert.strictEqual(saved.digest, digest, `the file read back differs (${saved.path})`);
  assert.ok(saved.indented, 'a project file is the indented document');
  assert.ok(saved.tied, 'the opened project belongs to its file');
  assert.strictEqual(await page.evaluate(digestOfProject), digest, 'the opened project differs');

  assert.strictEqual(await page.evaluate(() => flushAutosave()), true);
  first.child.kill('SIGKILL');
  try {
    process.kill(-first.child.pid, 'SIGKILL');
  } catch (_) {
    // the group is already gone
  }
  await first.exited;

  const second = await session.launch({ home });
  const restored = await second.page();
  await waitFor(() => restored.evaluate(() => typeof state === 'object' && state && state.project && state.project.name === '大项目'), {
    timeout: 180000, what: 'the restored draft',
  });
  assert.strictEqual(await restored.evaluate(digestOfProject), digest);
});
