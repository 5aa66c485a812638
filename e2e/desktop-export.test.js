'use strict';
// Figure export inside the real desktop program: a demonstration chart saved
// as PNG, vector PDF, bitmap PDF and (at a journal width) TIFF through the
// host's own save dialogs, with the file name typed into the dialog, then the
// written files checked.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { waitFor, useDesktopSession } = require('./lib/desktop');

const session = useDesktopSession();
const { skip } = session;

// Every export below starts from a timer: its dialog holds the program's event
// loop, and with it the answer to an evaluation still running.
function toastText(page) {
  return page.evaluate(() => {
    const el = document.getElementById('toast');
    return el.classList.contains('is-shown') ? el.textContent : '';
  });
}

test('a demonstration chart exported as PNG, PDF and TIFF through the host', { skip, timeout: 300000 }, async () => {
  const home = session.newHome();
  const host = await session.launch({ home });
  const page = await host.page();
  await waitFor(() => page.evaluate(() => typeof state === 'object' && !!state.project && state.project.graphs.length === 8),
    { what: 'the demonstration project', timeout: 60000 });
  await page.evaluate(() => showEntry('graph', 'g_demo_2'));
  assert.strictEqual(await page.evaluate(() => state.chart && state.chart.width), 760);

  // The suggested name is the chart's; the typed path wins.
  const png = path.join(home, 'dose.png');
  await page.evaluate(() => { setTimeout(() => runCommand('exportPng'), 0); });
  await host.answerFileDialog('导出图表 PNG', png);
  await waitFor(() => fs.existsSync(png) && fs.statSync(png).size > 0, { what: 'the PNG file' });
  const bytes = fs.readFileSync(png);
  assert.strictEqual(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  assert.deepStrictEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [2280, 1560]);
  await waitFor(async () => (await toastText(page)) === '已导出 PNG（2280 × 1560 像素，300 dpi）：' + png, { what: 'the PNG toast' });
  assert.strictEqual(execFileSync('identify', ['-units', 'PixelsPerInch', '-format', '%x', png]).toString(), '300');

  // 导出 PDF: the host prints the SVG, text and paths, on the chart's printed size.
  const vector = path.join(home, 'dose-vector.pdf');
  await page.evaluate(() => { setTimeout(() => quarnMenu('export-pdf'), 0); });
  await host.answerFileDialog('导出图表 PDF', vector);
  await waitFor(async () => (await toastText(page)) === '已导出 PDF（矢量，193 × 132 mm）：' + vector, { what: 'the vector PDF toast', timeout: 60000 });
  assert.match(execFileSync('qpdf', ['--check', vector]).toString(), /No syntax or stream encoding errors found/);
  assert.match(execFileSync('pdfinfo', [vector]).toString(), /Pages:\s+1\n/);
  assert.match(execFileSync('pdffonts', [vector]).toString(), /CID TrueType\s+Identity-H\s+yes yes yes/);
  assert.match(execFileSync('pdftotext', ['-raw', vector, '-']).toString().replace(/\s+/g, ''), /抑制率/);

  // 导出 PDF（位图）: the JPEG page as before.
  const pdf = path.join(home, 'dose.pdf');
  await page.evaluate(() => { setTimeout(() => quarnMenu('export-pdf-raster'), 0); });
  await host.answerFileDialog('导出图表 PDF', pdf);
  await waitFor(() => fs.existsSync(pdf) && fs.statSync(pdf).size > 0, { what: 'the PDF file' });
  await waitFor(async () => (await toastText(page)) === '已导出 PDF（位图）：' + pdf, { what: 'the PDF toast' });
  assert.match(execFileSync('qpdf', ['--check', pdf]).toString(), /No syntax or stream encoding errors found/);
  const info = execFileSync('pdfinfo', [pdf]).toString();
  assert.match(info, /Page size:\s+729\.6 x 499\.2 pts/);
  assert.match(info, /Pages:\s+1\n/);
  const image = execFileSync('pdfimages', ['-list', pdf]).toString().split('\n')[2].trim().split(/\s+/);
  assert.deepStrictEqual(image.slice(3, 5), ['3040', '2080']);

  // Set 85 mm wide at 600 dpi, the TIFF is 2008 pixels wide and says so.
  const tiff = path.join(home, 'dose.tif');
  await page.evaluate(() => {
    state.project.graphs.find((g) => g.id === 'g_demo_2').exportSize = { preset: '85', widthMm: 85, fontPt: 8, dpi: 600 };
    setTimeout(() => quarnMenu('export-tiff'), 0);
  });
  await host.answerFileDialog('导出图表 TIFF', tiff);
  await waitFor(() => fs.existsSync(tiff) && fs.statSync(tiff).size > 0, { what: 'the TIFF file' });
  assert.strictEqual(execFileSync('identify', ['-units', 'PixelsPerInch', '-format', '%w %x %[compression]', tiff]).toString(), '2008 600 Zip');
});
