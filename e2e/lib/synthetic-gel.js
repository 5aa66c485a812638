'use strict';
// A synthetic gel photograph with known truth, drawn in the page: rows of
// Gaussian bands (one per lane, `depths` grey levels deep at their centre)
// on a flat, sloped or uneven membrane, with seeded noise. Installed into a
// page as window.syntheticGel by installSyntheticGel(page); it returns the
// canvas and each band's integrated intensity (depth × 2π σx σy).

function syntheticGel(layout) {
  const { width, height, lanes, rows, sigmaX, sigmaY, noise = 0, seed = 1, inverted = false } = layout;
  const left = layout.left || 0, laneWidth = layout.laneWidth || (width - 2 * left) / lanes;
  const backgrounds = {
    flat: () => 222,
    // Lighter on the left and at the top, as under an unevenly lit scanner lid.
    sloped: (u, v) => 236 - 30 * u - 12 * v,
    // Blotches across the membrane, a gradient down it that differs along it.
    uneven: (u, v) => 212 + 16 * Math.sin(2 * Math.PI * 1.3 * u + 0.7) + 7 * Math.cos(2 * Math.PI * 2.9 * u) +
      (6 + 5 * Math.sin(2 * Math.PI * 0.8 * u)) * (v - 0.5),
  };
  const background = backgrounds[layout.background || 'flat'];
  // mulberry32 and Box-Muller: the same noise for the same seed.
  let state = seed >>> 0;
  const uniform = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const gaussian = () => Math.sqrt(-2 * Math.log(1 - uniform())) * Math.cos(2 * Math.PI * uniform());

  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const px = x + 0.5, py = y + 0.5;
      let grey = background(px / width, py / height);
      const lane = Math.floor((px - left) / laneWidth);
      if (lane >= 0 && lane < lanes) {
        const dx = (px - left - laneWidth * (lane + 0.5)) / sigmaX;
        for (const row of rows) {
          const dy = (py - row.y) / sigmaY;
          grey -= row.depths[lane] * Math.exp(-0.5 * (dx * dx + dy * dy));
        }
      }
      if (noise) grey += noise * gaussian();
      if (inverted) grey = 255 - grey;
      const i = (y * width + x) * 4;
      image.data[i] = image.data[i + 1] = image.data[i + 2] = Math.round(grey);
      image.data[i + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
  const truth = rows.map((row) => row.depths.map((depth) => depth * 2 * Math.PI * sigmaX * sigmaY));
  return { canvas, truth };
}

function installSyntheticGel(page) {
  return page.evaluate('window.syntheticGel = ' + syntheticGel.toString());
}

// Each lane relative to the row's strongest, measured against truth: the
// worst relative error over the lanes that have a band, and the largest
// reading of a lane without one (as a share of the strongest).
function compareToTruth(densities, truth) {
  let strongest = 0;
  truth.forEach((t, i) => { if (t > truth[strongest]) strongest = i; });
  let worst = 0, emptiest = 0;
  truth.forEach((t, i) => {
    const relative = densities[i] / densities[strongest];
    if (t === 0) emptiest = Math.max(emptiest, relative);
    else worst = Math.max(worst, Math.abs(relative / (t / truth[strongest]) - 1));
  });
  return { worst, emptiest };
}

module.exports = { installSyntheticGel, compareToTruth };
