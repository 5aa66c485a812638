'use strict';
// The Debian package on this machine, as a lab computer would get it: lintian finds
// no error in it, `apt-get install` puts the program, its menu entry, icons, file type
// and manual page in place, the installed program renders the demonstration project
// without a display, and removing the package takes everything away again. Installing
// needs root: elsewhere the test says why it skips.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const { ROOT, useDesktopSession } = require('./lib/desktop');

const session = useDesktopSession();

function builtPackage() {
  const build = path.join(ROOT, 'build');
  const debs = fs.existsSync(build) ? fs.readdirSync(build).filter((f) => /^quarn_.*\.deb$/.test(f)) : [];
  return debs.length === 1 ? path.join(build, debs[0]) : null;
}

const deb = builtPackage();
const skip = session.skip ||
  (!deb && 'no package is built (make package)') ||
  (process.getuid() !== 0 && 'installing a package needs root') ||
  (fs.existsSync('/usr/bin/quarn') && '/usr/bin/quarn is already installed on this machine');

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', ...options });
  return { code: result.status, stdout: result.stdout || '', stderr: result.stderr || '' };
}

test('the package installs, renders the demonstration project and removes cleanly', { skip, timeout: 600000 }, async () => {
  const lint = run('lintian', ['--fail-on', 'error', deb]);
  assert.strictEqual(lint.code, 0, lint.stdout + lint.stderr);
  assert.doesNotMatch(lint.stdout, /^E: /m);

  const fields = execFileSync('dpkg-deb', ['--field', deb, 'Package', 'Version', 'Depends'], { encoding: 'utf8' });
  assert.match(fields, /^Package: quarn$/m);
  assert.match(fields, /^Depends: .*libqt6webenginecore6/m);

  // The demonstration project, as the window saves it.
  const home = session.newHome();
  const host = await session.launch({ home });
  const page = await host.page();
  await page.waitForFunction(() => typeof state === 'object' && state.project && state.project.graphs.length === 8);
  const demoFile = path.join(home, 'demo.quarn');
  fs.writeFileSync(demoFile, await page.evaluate(() => projectFileText()));
  await host.stop();
  const demo = JSON.parse(fs.readFileSync(demoFile, 'utf8')).project;

  const installed = run('apt-get', ['install', '-y', '-qq', '--no-install-recommends', deb],
    { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' } });
  try {
    assert.strictEqual(installed.code, 0, installed.stderr);
    for (const file of ['/usr/bin/quarn', '/usr/share/applications/quarn.desktop', '/usr/share/mime/packages/quarn.xml',
      '/usr/share/icons/hicolor/scalable/apps/quarn.svg', '/usr/share/icons/hicolor/256x256/apps/quarn.png',
      '/usr/share/man/man1/quarn.1.gz']) {
      assert.ok(fs.existsSync(file), file);
    }
    assert.strictEqual(run('desktop-file-validate', ['/usr/share/applications/quarn.desktop']).code, 0);
    // The shared MIME database knows the project type, by name.
    const mimeTypes = fs.readFileSync('/usr/share/mime/globs2', 'utf8');
    assert.match(mimeTypes, /:application\/x-quarn:\*\.quarn$/m);
    assert.match(run('/usr/bin/quarn', ['--version']).stdout, /^quarn \d+\.\d+\.\d+$/m);

    const out = path.join(home, 'figures');
    fs.mkdirSync(out);
    const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'render-data') };
    delete env.DISPLAY;
    const rendered = run('/usr/bin/quarn', ['render', demoFile, '--out', out], { env });
    assert.strictEqual(rendered.code, 0, rendered.stderr);
    const files = fs.readdirSync(out);
    const figures = demo.graphs.length + demo.blots.length + demo.schematics.length;
    assert.strictEqual(files.filter((f) => f.endsWith('.svg')).length, figures);
    assert.strictEqual(files.filter((f) => f.endsWith('.txt')).length, demo.results.length);
    // Nothing of the render landed in the user's folders.
    assert.ok(!fs.existsSync(path.join(home, 'render-data', 'Vantri Quarn', 'draft.json')));
  } finally {
    const removed = run('apt-get', ['remove', '-y', '-qq', 'quarn'], { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' } });
    assert.strictEqual(removed.code, 0, removed.stderr);
  }
  assert.ok(!fs.existsSync('/usr/bin/quarn'));
  assert.ok(!fs.existsSync('/usr/share/applications/quarn.desktop'));
  assert.doesNotMatch(fs.readFileSync('/usr/share/mime/globs2', 'utf8'), /application\/x-quarn/);
});
