// Shared pieces of the desktop end-to-end tests: a private X server, the real
// program started with a throw-away home folder and its inspector port on
// loopback, Playwright attached over CDP, and keyboard input through xdotool.
'use strict';
const { spawn, execFile } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const PROGRAM = path.join(ROOT, 'build', 'bin', 'quarn');
const WEB_ROOT = path.join(ROOT, 'build', 'web');
const APP_ORIGIN = 'quarn://app';
const WINDOW_TITLE = 'Vantri Quarn v0.3.22';

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves when `check` answers something truthy; rejects after `timeout` ms.
async function waitFor(check, { timeout = 20000, interval = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (_) {
      // not yet
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await delay(interval);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Xvfb picks a free display itself and reports it on fd 3.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let text = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('Xvfb did not report a display'));
    }, 10000);
    child.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.stdio[3].on('data', (chunk) => {
      text += chunk.toString();
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      const display = `:${text.trim()}`;
      const exited = new Promise((done) => child.on('exit', done));
      resolve({
        display,
        async stop() {
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
          await Promise.race([exited, delay(3000)]);
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
        },
      });
    });
  });
}

function xdotool(display, args) {
  return new Promise((resolve, reject) => {
    execFile('xdotool', args, { env: { ...process.env, DISPLAY: display } }, (error, stdout) => {
      if (error) reject(error);
      else resolve(stdout.toString().trim());
    });
  });
}

// A throw-away home: the program's storage, projects fallback and caches go here.
function makeHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quarn-desktop-'));
  for (const sub of ['data', 'cache', 'config', 'runtime']) fs.mkdirSync(path.join(home, sub), { mode: 0o700 });
  return home;
}

// The folder the program saves into without a dialog, and whose files the page may
// name: "Quarn 项目" in the documents folder of the program's home.
function projectsFolderOf(home) {
  return path.join(home, 'Documents', 'Quarn 项目');
}

function removeHome(home) {
  fs.rmSync(home, { recursive: true, force: true });
}

// Starts the program in its own process group (the engine's helper processes join it).
// extraEnv adds to the program's environment; args are its command line.
async function launchHost({ display, home, extraEnv = {}, args = [] }) {
  const port = await freePort();
  const env = { ...process.env };
  delete env.QT_QPA_PLATFORM;
  delete env.QTWEBENGINE_REMOTE_DEBUGGING;
  Object.assign(env, {
    DISPLAY: display,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_RUNTIME_DIR: path.join(home, 'runtime'),
    QUARN_REMOTE_DEBUG_PORT: String(port),
  }, extraEnv);
  const child = spawn(PROGRAM, args, { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => {
    log = (log + chunk.toString()).slice(-20000);
  });
  // What the program reports on its standard output (the reports its environment asks for).
  let output = '';
  child.stdout.on('data', (chunk) => {
    output = (output + chunk.toString()).slice(-200000);
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  let browser = null;

  const host = {
    child,
    port,
    exited,
    log: () => log,
    output: () => output,
    running: () => child.exitCode === null && child.signalCode === null,

    // Playwright on the program's page, once the page of the app origin is there.
    async page() {
      if (!browser) {
        browser = await waitFor(
          () => chromium.connectOverCDP(`http://127.0.0.1:${port}`, { noDefaults: true, timeout: 2000 }),
          { timeout: 30000, interval: 200, what: `the inspector on port ${port}` },
        );
      }
      return waitFor(
        () => browser.contexts().flatMap((c) => c.pages()).find((p) => p.url().startsWith(`${APP_ORIGIN}/`)),
        { what: 'the workbench page' },
      );
    },

    // The program window's id for xdotool.
    windowId() {
      return waitFor(async () => (await xdotool(display, ['search', '--name', WINDOW_TITLE])).split('\n')[0], {
        what: 'the program window',
      });
    },

    // Raw xdotool commands against the program's display.
    xdotool(args) {
      return xdotool(display, args);
    },

    // Keys typed into the focused program window (its menu accelerators).
    async pressKeys(...keys) {
      await xdotool(display, ['windowfocus', '--sync', await this.windowId()]);
      for (const key of keys) await xdotool(display, ['key', '--clearmodifiers', key]);
    },

    // Waits for the file dialog with this title, types the full path over the
    // suggested name and accepts, as a user would.
    async answerFileDialog(title, file) {
      const dialog = await waitFor(async () => (await xdotool(display, ['search', '--name', title])).split('\n')[0], {
        what: 'the dialog ' + title, timeout: 30000,
      });
      await xdotool(display, ['windowfocus', '--sync', dialog]);
      await xdotool(display, ['key', '--clearmodifiers', 'ctrl+a']);
      await xdotool(display, ['type', '--delay', '20', file]);
      await xdotool(display, ['key', '--clearmodifiers', 'Return']);
    },

    // Titles of the visible windows that carry the product name.
    async windowTitles() {
      const ids = (await xdotool(display, ['search', '--onlyvisible', '--name', 'Vantri Quarn']).catch(() => ''))
        .split('\n')
        .filter(Boolean);
      return Promise.all(ids.map((id) => xdotool(display, ['getwindowname', id])));
    },

    // Ends the program (if it still runs) and every process of its group.
    async stop() {
      if (browser) await browser.close().catch(() => {});
      browser = null;
      const group = -child.pid;
      const signalGroup = (signal) => {
        try {
          process.kill(group, signal);
        } catch (_) {
          // the group is already gone
        }
      };
      if (host.running()) signalGroup('SIGTERM');
      await Promise.race([exited, delay(5000)]);
      signalGroup('SIGKILL');
    },
  };
  return host;
}

// One X server for a whole test file, with every program and home folder the
// file starts stopped and removed after it: registers the file's before/after
// hooks. `skip` is the reason to skip the file's tests when the program is
// not built; `launch(options)` is launchHost on the session's display.
function useDesktopSession() {
  const test = require('node:test');
  const built = fs.existsSync(PROGRAM);
  const hosts = [];
  const homes = [];
  const session = {
    skip: built ? false : 'the desktop program is not built (build/bin/quarn)',
    xvfb: null,
    newHome() {
      const home = makeHome();
      homes.push(home);
      return home;
    },
    async launch(options) {
      const host = await launchHost({ display: session.xvfb.display, ...options });
      hosts.push(host);
      return host;
    },
  };
  test.before(async () => {
    if (built) session.xvfb = await startXvfb();
  });
  test.after(async () => {
    for (const host of hosts) await host.stop();
    if (session.xvfb) await session.xvfb.stop();
    for (const home of homes) removeHome(home);
  });
  return session;
}

module.exports = {
  ROOT, PROGRAM, WEB_ROOT, APP_ORIGIN, WINDOW_TITLE, delay, waitFor, startXvfb, launchHost, makeHome, removeHome,
  projectsFolderOf,
  useDesktopSession,
};
