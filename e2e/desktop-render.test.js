'use strict';
// The program's command line: `quarn render` re-renders a project file without a
// display into files with the same bytes as the window's own exports, `quarn FILE`
// opens a project, and a second launch hands its file to the program already running.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawn, execFileSync } = require('child_process');
const { PROGRAM, waitFor, useDesktopSession } = require('./lib/desktop');

const session = useDesktopSession();
const { skip } = session;

// The program as a command, with a home of its own and no display.
function runQuarn(args, home) {
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CONFIG_HOME: path.join(home, 'config'), XDG_CACHE_HOME: path.join(home, 'cache') };
  delete env.DISPLAY;
  delete env.QT_QPA_PLATFORM;
  delete env.QUARN_REMOTE_DEBUG_PORT;
  return new Promise((resolve) => {
    const child = spawn(PROGRAM, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => { stdout += chunk; });
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.on('exit', (code) => resolve({ code, stdout, stderr }));
  });
}

// The engine's own chatter on standard error is not the render's: only its lines count.
function renderLines(stderr) {
  return stderr.split('\n').filter((line) => line.startsWith('quarn render:') || line.startsWith('quarn:'));
}

// The demonstration project as the window saves it (a first start shows it).
async function demoProjectFile(host, file) {
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state.project && state.project.graphs.length === 8);
  fs.writeFileSync(file, await page.evaluate(() => projectFileText()));
  return JSON.parse(fs.readFileSync(file, 'utf8')).project;
}

// The demonstration with what makes file names collide or odd, and a 10 000-point graph.
function stressProject(demo) {
  const project = JSON.parse(JSON.stringify(demo));
  const twin = JSON.parse(JSON.stringify(project.graphs[0]));
  twin.id = 'g_twin';
  project.graphs.push(twin);
  project.graphs[1].name = '剂量/反应: "EC50" <nM>';
  const values = Array.from({ length: 10000 }, (_, i) => ((i * 7919) % 1000) / 10);
  project.tables.push({ id: 't_big', name: 'Big', type: 'column',
    columns: [{ id: 'c_big1', name: 'A', values }, { id: 'c_big2', name: 'B', values: values.map((v) => v + 3) }] });
  project.graphs.push({ ...JSON.parse(JSON.stringify(project.graphs[0])), id: 'g_big', name: '10 000 points', tableId: 't_big' });
  return project;
}

function listOutputs(folder) {
  return fs.readdirSync(folder).sort();
}

test('quarn --version and bad command lines answer without a display', { skip, timeout: 60000 }, async () => {
  const home = session.newHome();
  const version = await runQuarn(['--version'], home);
  assert.strictEqual(version.code, 0);
  assert.match(version.stdout, /^quarn \d+\.\d+\.\d+\n$/);

  const bad = await runQuarn(['render', 'x.quarn', '--format', 'gif', '--out', home], home);
  assert.strictEqual(bad.code, 2);
  assert.match(bad.stderr, /^quarn: unknown format "gif"/);
});

test('a render writes every figure and result with the window\'s own bytes; files open from the command line',
  { skip, timeout: 600000 }, async () => {
    const home = session.newHome();
    const first = await session.launch({ home });
    const demoFile = path.join(home, 'demo.quarn');
    const demo = await demoProjectFile(first, demoFile);
    await first.stop();

    // The render, headless, into a folder of its own.
    const out = path.join(home, 'render-out');
    fs.mkdirSync(out);
    const rendered = await runQuarn(['render', demoFile, '--out', out, '--format', 'svg,png,pdf,tiff'], session.newHome());
    assert.deepStrictEqual(renderLines(rendered.stderr), []);
    assert.strictEqual(rendered.code, 0, rendered.stderr);
    const files = listOutputs(out);
    const figures = demo.graphs.length + demo.blots.length + demo.schematics.length;
    assert.strictEqual(files.filter((f) => f.endsWith('.svg')).length, figures);
    assert.strictEqual(files.filter((f) => f.endsWith('@3x.png')).length, figures);
    assert.strictEqual(files.filter((f) => f.endsWith('.pdf')).length, figures);
    assert.strictEqual(files.filter((f) => f.endsWith('.tif')).length, figures);
    assert.strictEqual(files.filter((f) => f.endsWith('.txt')).length, demo.results.length);
    assert.ok(files.filter((f) => f.endsWith('.csv')).length >= 1);
    assert.match(rendered.stdout, new RegExp(`^${files.length} file\\(s\\) written to `));

    // TIFF at a resolution asked for on the command line: every figure, tagged with it.
    const tiffOut = path.join(home, 'tiff-out');
    fs.mkdirSync(tiffOut);
    const tiffs = await runQuarn(['render', demoFile, '--out', tiffOut, '--format', 'tiff', '--dpi', '600'], session.newHome());
    assert.strictEqual(tiffs.code, 0, tiffs.stderr);
    const tiffFiles = listOutputs(tiffOut).filter((f) => f.endsWith('.tif'));
    assert.strictEqual(tiffFiles.length, figures);
    for (const file of tiffFiles) {
      const [dpi, compression] = execFileSync('identify', ['-units', 'PixelsPerInch', '-format', '%x %[compression]',
        path.join(tiffOut, file)]).toString().split(' ');
      assert.deepStrictEqual([dpi, compression], ['600', 'Zip'], file);
    }

    // The program started on the file opens it; the window's own exports of one graph
    // and one result through the save dialogs are the render's bytes.
    const host = await session.launch({ home, args: [demoFile] });
    const page = await host.page();
    await page.waitForFunction((file) => typeof state === 'object' && state.filePath === file, demoFile, { timeout: 30000 });
    const graphId = demo.graphs[1].id;
    await page.evaluate((id) => showEntry('graph', id), graphId);
    const name = await page.evaluate(() => figureName());
    const exports = [
      { action: 'export-svg', dialog: '导出图表 SVG', file: `${name}.svg` },
      { action: 'export-png', dialog: '导出图表 PNG', file: `${name}@3x.png` },
      { action: 'export-pdf', dialog: '导出图表 PDF', file: `${name}.pdf` },
      { action: 'export-tiff', dialog: '导出图表 TIFF', file: `${name}.tif` },
    ];
    for (const [index, item] of exports.entries()) {
      // A plain ASCII name: xdotool types nothing else into the dialog reliably.
      const target = path.join(home, `window-${index}${path.extname(item.file)}`);
      // Started from a timer: the dialog holds the program's event loop, and with it
      // the inspector's answer to an evaluation still running.
      await page.evaluate((action) => { setTimeout(() => quarnMenu(action), 0); }, item.action);
      await host.answerFileDialog(item.dialog, target);
      await waitFor(() => fs.existsSync(target) && fs.statSync(target).size > 0, { what: target });
      assert.ok(fs.readFileSync(target).equals(fs.readFileSync(path.join(out, item.file))), item.file);
    }
    const result = demo.results.find((r) => (r.sections || []).some((s) => s && s.type !== 'text'));
    await page.evaluate((id) => showEntry('result', id), result.id);
    const csv = path.join(home, 'window-result.csv');
    await page.evaluate(() => { setTimeout(() => exportResultCsv(), 0); });
    await host.answerFileDialog('导出 CSV', csv);
    await waitFor(() => fs.existsSync(csv) && fs.statSync(csv).size > 0, { what: 'the result CSV' });
    const resultName = await page.evaluate(() => safeName(currentRecord('result').name));
    assert.ok(fs.readFileSync(csv).equals(fs.readFileSync(path.join(out, resultName + '.csv'))));

    // A second launch with another file hands it over and ends; one window stays.
    const stressFile = path.join(home, 'stress.quarn');
    const stress = stressProject(demo);
    fs.writeFileSync(stressFile, JSON.stringify({ app: 'Quarn', version: 1, project: stress }));
    const second = await runQuarn([stressFile], home).then(null, (e) => ({ code: -1, stderr: String(e) }));
    assert.strictEqual(second.code, 0, second.stderr);
    await page.waitForFunction((file) => typeof state === 'object' && state.filePath === file, stressFile, { timeout: 30000 });
    assert.strictEqual((await host.windowTitles()).length, 1);

    // The stress project renders too: every name distinct, every SVG the page's own.
    const stressOut = path.join(home, 'stress-out');
    fs.mkdirSync(stressOut);
    const stressed = await runQuarn(['render', stressFile, '--out', stressOut, '--format', 'svg,png'], session.newHome());
    assert.strictEqual(stressed.code, 0, stressed.stderr);
    const stressFiles = listOutputs(stressOut);
    assert.strictEqual(stressFiles.filter((f) => f.endsWith('.svg')).length,
      stress.graphs.length + stress.blots.length + stress.schematics.length);
    assert.ok(stressFiles.some((f) => / \(2\)\.svg$/.test(f)), 'the twin graph gets a name of its own');
    const pageSvgs = await page.evaluate(() => ['graph', 'blot', 'schematic'].flatMap((kind) =>
      kindList(kind).map((record) => {
        showEntry(kind, record.id);
        return state.chart.svg;
      })));
    const renderedSvgs = stressFiles.filter((f) => f.endsWith('.svg')).map((f) => fs.readFileSync(path.join(stressOut, f), 'utf8'));
    assert.deepStrictEqual(renderedSvgs.slice().sort(), pageSvgs.slice().sort());
  });

test('a render says what failed, one line each, with a non-zero status', { skip, timeout: 120000 }, async () => {
  const home = session.newHome();
  const out = path.join(home, 'out');
  fs.mkdirSync(out);
  const broken = path.join(home, 'broken.quarn');
  fs.writeFileSync(broken, '{"app":"Quarn","project":');
  const cases = [
    { args: ['render', broken, '--out', out], line: /^quarn render: .*broken\.quarn: / },
    { args: ['render', path.join(home, 'none.quarn'), '--out', out], line: /^quarn render: no such file: / },
    { args: ['render', broken, '--out', path.join(home, 'missing')], line: /^quarn render: output folder does not exist: / },
    { args: ['render', broken, '--out', '/proc'], line: /^quarn render: cannot write into \/proc: / },
  ];
  for (const c of cases) {
    const run = await runQuarn(c.args, home);
    assert.strictEqual(run.code, 1, c.args.join(' '));
    const lines = renderLines(run.stderr);
    assert.strictEqual(lines.length, 1, run.stderr);
    assert.match(lines[0], c.line);
  }
  assert.deepStrictEqual(fs.readdirSync(out), []);
});
