'use strict';
// What the Chromium benchmarks share: the median of a list of figures, and
// one workbench page (server, browser, the page ready for a table) that a
// benchmark runs in and that is closed after it, whatever happens.
const { startServer, launchBrowser } = require('./browser');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Runs `body(page)` on a 1400 × 900 workbench page; a failure is printed and
// ends the process with status 1.
function benchInWorkbench(body) {
  return (async () => {
    const server = await startServer();
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
      await page.goto(server.url + '/app/index.html');
      await page.waitForSelector('#gridWrap [contenteditable]');
      await body(page);
    } finally {
      await browser.close();
      await server.close();
    }
  })().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

// A workbench page in a context of its own, with the page's main-thread CPU
// time in milliseconds (which other work on a shared machine disturbs less
// than the wall clock): { context, page, threadTime }.
async function openTimedPage(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const threadTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value * 1000;
  await page.goto(server.url + '/app/index.html');
  await page.waitForSelector('#gridWrap [contenteditable]');
  return { context, page, threadTime };
}

// A block as a spreadsheet copies it: tab-separated lines of numbers.
function pasteText(rows, cols) {
  const lines = [];
  for (let r = 0; r < rows; r++) {
    const cells = [];
    for (let c = 0; c < cols; c++) cells.push(((r * 7 + c * 13) % 1000) / 10);
    lines.push(cells.join('\t'));
  }
  return lines.join('\r\n') + '\r\n';
}

module.exports = { median, benchInWorkbench, openTimedPage, pasteText };
