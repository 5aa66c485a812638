'use strict';
// Band densitometry in Chromium on the largest strip the cropper keeps:
// 1200 × 160 pixels in 12 lanes, stored as JPEG at the cropper's quality.
// Goal: at most 15 ms from the decoded strip on a canvas (pixel read-back
// included) to the lane records. Also printed: the engine call alone and the
// whole path from the stored data address. Prints figures.
const { median, benchInWorkbench } = require('../lib/bench');
const { installSyntheticGel } = require('../lib/synthetic-gel');

const RUNS = 30;

benchInWorkbench(async (page) => {
  await installSyntheticGel(page);
  const figures = await page.evaluate(async (runs) => {
    const depths = [170, 150, 130, 110, 95, 80, 65, 50, 40, 35, 30, 160];
    const gel = syntheticGel({
      width: 1200, height: 160, lanes: 12, background: 'uneven', sigmaX: 10, sigmaY: 16, noise: 1.5,
      rows: [{ y: 80, depths }],
    });
    const address = gel.canvas.toDataURL('image/jpeg', STRIP_JPEG_QUALITY);
    const image = new Image();
    await new Promise((resolve) => { image.onload = resolve; image.src = address; });
    const canvas = document.createElement('canvas');
    canvas.width = 1200;
    canvas.height = 160;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const readBack = [], pixelsOnly = [], engine = [], whole = [];
    for (let i = 0; i < runs; i++) {
      let t = performance.now();
      const pixels = context.getImageData(0, 0, 1200, 160).data;
      const read = performance.now();
      QuarnBlot.densitometry(pixels, 1200, 160, 12);
      const done = performance.now();
      readBack.push(done - t);
      pixelsOnly.push(read - t);
      engine.push(done - read);
      t = performance.now();
      const picture = await stripPixels(address);
      QuarnBlot.densitometry(picture.data, picture.width, picture.height, 12);
      whole.push(performance.now() - t);
    }
    return { readBack, pixelsOnly, engine, whole, addressChars: address.length };
  }, RUNS);
  console.log(`strip 1200 × 160, 12 lanes, JPEG data address ${(figures.addressChars / 1024).toFixed(0)} KB`);
  console.log(`pixel read-back from the canvas + densitometry (goal ≤ 15 ms): median ${median(figures.readBack).toFixed(2)} ms over ${RUNS}`);
  console.log(`  of which the read-back (getImageData): median ${median(figures.pixelsOnly).toFixed(2)} ms,` +
    ` the engine call (copy into the engine included): median ${median(figures.engine).toFixed(2)} ms`);
  console.log(`whole path from the stored address (decode, draw, read back, measure): median ${median(figures.whole).toFixed(2)} ms`);
});
