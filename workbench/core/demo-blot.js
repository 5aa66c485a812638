// The demonstration blot figure. Its rows carry band intensities instead of
// gel pictures, so the project stays small and needs no image files.

function demoBlot() {
  function row(id, antibody, bands) {
    return { id: id, antibody: antibody, height: 46, image: '', bands: bands };
  }
  return {
    id: 'b_demo_1',
    name: 'FBXO16 敲低 · 免疫印迹',
    width: 760,
    labelW: 94,
    meta: { time: '72h', cellLine: 'Cell Line: HCT116', leftTop: '7.5pmol' },
    lanes: ['siNC', 'siRNA0', 'siRNA1', 'siRNA2', 'siRNA3'],
    rows: [
      row('row_demo_1', 'FBXO16', [0.92, 0.62, 0.28, 0.12, 0.08]),
      row('row_demo_2', 'N-cadherin', [0.86, 0.72, 0.48, 0.3, 0.2]),
      row('row_demo_3', 'E-cadherin', [0.18, 0.34, 0.6, 0.78, 0.9]),
      row('row_demo_4', 'β-actin', [0.9, 0.88, 0.91, 0.87, 0.9])
    ],
    demo: true
  };
}
