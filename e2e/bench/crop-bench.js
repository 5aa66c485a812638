'use strict';
// Gel cropper in Chromium: a 6000 × 4000 photograph read and decoded as the
// cropper does, then one strip cut from it at full resolution (reduced to
// 1200 px, JPEG q 0.88). Goal for the crop: at most 300 ms. Prints figures.
const { median, benchInWorkbench } = require('../lib/bench');

const RUNS = 5;

benchInWorkbench(async (page) => {
  const figures = await page.evaluate(async (runs) => {
    // The photograph: a membrane with rows of bands, as a JPEG file.
    const canvas = document.createElement('canvas');
    canvas.width = 6000;
    canvas.height = 4000;
    const g = canvas.getContext('2d');
    g.fillStyle = '#ebe8e3';
    g.fillRect(0, 0, 6000, 4000);
    g.fillStyle = 'rgba(20, 16, 28, 0.7)';
    for (let r = 0; r < 6; r++) for (let lane = 0; lane < 12; lane++) {
      g.beginPath();
      g.ellipse(500 * lane + 250, 600 * r + 500, 180, 60, 0, 0, 2 * Math.PI);
      g.fill();
    }
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
    const file = new File([blob], 'gel.jpg', { type: 'image/jpeg' });
    const read = [], crop = [];
    let strip = null;
    for (let i = 0; i < runs; i++) {
      let t = performance.now();
      const image = await readImageFile(file);
      read.push(performance.now() - t);
      // A 300 × 40 selection on the picture shown 600 wide.
      t = performance.now();
      const geometry = cropGeometry({ x: 0, y: 40, w: 300, h: 40 }, image.naturalWidth, image.naturalHeight, 600, 400);
      strip = cropStrip(image, geometry);
      crop.push(performance.now() - t);
    }
    return { read, crop, fileBytes: blob.size, stripChars: strip.length };
  }, RUNS);
  console.log(`photograph 6000 × 4000 JPEG, ${(figures.fileBytes / 1e6).toFixed(2)} MB`);
  console.log(`read and decode (file → picture): median ${median(figures.read).toFixed(1)} ms over ${RUNS}`);
  console.log(`crop to a 1200-px strip (goal ≤ 300 ms): median ${median(figures.crop).toFixed(1)} ms over ${RUNS}` +
    ` (strip ${(figures.stripChars / 1024).toFixed(0)} KB as a data address)`);
});
