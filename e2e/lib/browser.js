// Shared pieces of the browser end-to-end tests: a loopback static server for
// build/web and Debian's Chromium driven by Playwright.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const WEB_ROOT = path.resolve(__dirname, '..', '..', 'build', 'web');
const ARTIFACTS = path.resolve(__dirname, '..', 'artifacts');

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.json': 'application/json',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
};

// Serves `root` on 127.0.0.1 at a free port; resolves to { url, close }.
function startServer(root = WEB_ROOT) {
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.normalize(path.join(root, urlPath === '/' ? '/app/index.html' : urlPath));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--no-first-run', '--disable-sync', '--disable-quic'],
  });
}

// One loopback server and one browser for a whole test file: registers the
// file's before/after hooks and returns the session they fill in.
function useBrowserSession() {
  const test = require('node:test');
  const session = { server: null, browser: null };
  // The workbench in a fresh context (storage of its own), once it has
  // started: `ready` is the selector that says so, `init` scripts run before
  // the page's own, `errors` collects the page's uncaught errors.
  session.openWorkbench = async ({ init = [], ready = '#gridWrap [contenteditable]' } = {}) => {
    const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    for (const script of [].concat(init)) await page.addInitScript(script);
    await page.goto(session.server.url + '/app/index.html');
    await page.waitForSelector(ready);
    return { context, page, errors };
  };
  test.before(async () => {
    session.server = await startServer();
    session.browser = await launchBrowser();
  });
  test.after(async () => {
    if (session.browser) await session.browser.close();
    if (session.server) await session.server.close();
  });
  return session;
}

// The gel cropper's picture on screen. Its element is there before the
// picture, and the dialog may still be moving in: measured once the picture
// has loaded and stands still.
async function cropPictureBox(page) {
  await page.waitForFunction(() => {
    const img = document.querySelector('#cropStage img');
    return img && img.complete && img.naturalWidth > 0 && document.getAnimations().every((a) => a.playState !== 'running');
  });
  return page.locator('#cropStage img').boundingBox();
}

// Path for a test artifact (screenshots); the folder is created on demand.
function artifactPath(name) {
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  return path.join(ARTIFACTS, name);
}

module.exports = { WEB_ROOT, startServer, launchBrowser, useBrowserSession, artifactPath, cropPictureBox };
