// The demonstration project a first start shows: seven tables and eight
// graphs over them, one blot figure, the demonstration schematic when the
// schematic templates are loaded, and an empty result list (demoResult fills
// it).

function demoProject() {
  function column(name, values) { return { name: name, values: values }; }
  function xColumn(name, values) { return { name: name, isX: true, values: values }; }
  function table(id, name, type, yLabel, xLabel, columns) {
    return { id: id, name: name, type: type, yLabel: yLabel, xLabel: xLabel, columns: columns, demo: true };
  }

  var tables = [
    table('t_demo_1', '转染效率 · 四组', 'column', '转染效率（%）', '组别', [
      column('对照', [12.1, 12.8, 11.6, 12.9, 12.5]),
      column('低剂量', [21.6, 22.9, 20.8, 23.2, 22.1]),
      column('中剂量', [38.2, 40.1, 37.4, 39.6, 38.9]),
      column('高剂量', [55.1, 57.2, 54.3, 56.8, 55.4])
    ]),
    table('t_demo_2', '剂量-反应曲线', 'xy', '抑制率（%）', '浓度 (nM)', [
      xColumn('浓度 (nM)', [0.1, 0.3, 1, 3, 10, 30, 100, 300]),
      column('抑制率 (%)', [2.1, 6.8, 17.4, 38.9, 63.2, 81.5, 92.4, 96.1])
    ]),
    table('t_demo_3', '相关性 · 表达量', 'xy', '蛋白灰度值', 'mRNA 相对表达量', [
      xColumn('mRNA 相对表达量', [1.0, 1.4, 1.8, 2.2, 2.6, 3.1, 3.5, 3.9, 4.4, 4.8]),
      column('蛋白灰度值', [0.42, 0.51, 0.58, 0.69, 0.74, 0.88, 0.94, 1.05, 1.12, 1.24])
    ]),
    table('t_demo_4', '细胞活力 · CCK-8', 'column', '细胞活力（%）', '组别', [
      column('对照', [100.0, 98.7, 101.2, 99.4, 100.5]),
      column('5-FU 低', [78.4, 76.9, 79.6, 77.2, 78.8]),
      column('5-FU 中', [56.3, 54.8, 57.9, 55.4, 56.7]),
      column('5-FU 高', [32.1, 30.6, 33.4, 31.2, 32.8]),
      column('联合组', [21.4, 20.1, 22.6, 21.0, 21.8])
    ]),
    table('t_demo_5', '凋亡率 · 流式', 'column', '凋亡率（%）', '组别', [
      column('对照', [4.2, 3.8, 4.6, 4.1, 3.9]),
      column('顺铂', [18.6, 17.9, 19.4, 18.2, 18.9]),
      column('顺铂 + siFBXO16', [33.8, 32.1, 34.6, 33.2, 34.0])
    ]),
    table('t_demo_6', '划痕愈合 · 时间曲线', 'xy', '愈合率（%）', '时间 (h)', [
      xColumn('时间 (h)', [0, 6, 12, 24, 36, 48]),
      column('对照', [0, 8.4, 17.2, 34.6, 48.9, 62.3]),
      column('siFBXO16', [0, 4.1, 8.6, 16.4, 23.8, 31.2])
    ]),
    table('t_demo_7', '蛋白表达 · 灰度定量', 'column', '相对灰度', '组别', [
      column('对照', [1.00, 0.96, 1.04, 0.99, 1.01]),
      column('siRNA0', [0.82, 0.79, 0.85, 0.81, 0.83]),
      column('siRNA1', [0.46, 0.44, 0.49, 0.45, 0.47]),
      column('siRNA2', [0.21, 0.19, 0.23, 0.20, 0.22])
    ])
  ];

  // Members are set in the graph record's own order, so saved files list
  // them the same way as graphs made in the workbench.
  var graphs = [
    {
      id: 'g_demo_1', name: '转染效率 · 柱状散点', tableId: 't_demo_1',
      type: 'columnScatter', theme: 'journal', title: '', xTitle: '组别', yTitle: '转染效率（%）',
      errorBars: 'sem', showError: true, showPoints: true, jitter: 0.34, showLegend: false, showGrid: false,
      demo: true
    },
    {
      id: 'g_demo_2', name: '剂量-反应曲线', tableId: 't_demo_2',
      type: 'dose', theme: 'nature', title: '', xTitle: '浓度 (nM, log)', yTitle: '抑制率 (%)',
      errorBars: 'sem', showPoints: true, showLegend: false, showGrid: false,
      fit: 'fourpl', logX: true,
      demo: true
    },
    {
      id: 'g_demo_3', name: '相关性散点', tableId: 't_demo_3',
      type: 'corr', theme: 'lancet', title: '', xTitle: 'mRNA 相对表达量', yTitle: '蛋白灰度值',
      errorBars: 'sem', showPoints: true, showLegend: false, showGrid: false,
      fit: 'linear',
      demo: true
    },
    {
      id: 'g_demo_4', name: '细胞活力 · 空心柱状', tableId: 't_demo_4',
      type: 'bar', theme: 'nature', title: '', xTitle: '组别', yTitle: '细胞活力（%）',
      errorBars: 'sem', showError: true, showPoints: false, showLegend: false, showGrid: false,
      barStyle: 'hollow', xLabelRotate: -30, signifStyle: 'dots',
      signif: [{ a: 0, b: 3, label: '***' }, { a: 3, b: 4, label: '#' }],
      demo: true
    },
    {
      id: 'g_demo_5', name: '凋亡率 · 柱状散点', tableId: 't_demo_5',
      type: 'columnScatter', theme: 'lancet', title: '', xTitle: '组别', yTitle: '凋亡率（%）',
      errorBars: 'sem', showError: true, showPoints: true, jitter: 0.3, showLegend: false, showGrid: false,
      xLabelRotate: -30,
      demo: true
    },
    {
      id: 'g_demo_6', name: '划痕愈合 · 折线', tableId: 't_demo_6',
      type: 'xy', theme: 'journal', title: '划痕愈合曲线', xTitle: '时间 (h)', yTitle: '愈合率（%）',
      showPoints: true, showLegend: true, showGrid: false,
      connect: true,
      demo: true
    },
    {
      id: 'g_demo_7', name: '蛋白表达 · 箱线图', tableId: 't_demo_7',
      type: 'box', theme: 'nature', title: '', xTitle: '组别', yTitle: '相对灰度',
      showPoints: true, showLegend: false, showGrid: false,
      xLabelRotate: -30,
      demo: true
    },
    {
      id: 'g_demo_8', name: '转染效率 · 显著性标记', tableId: 't_demo_1',
      type: 'bar', theme: 'journal', title: '', xTitle: '组别', yTitle: '转染效率（%）',
      errorBars: 'sem', showError: true, showPoints: false, showLegend: false, showGrid: false,
      barStyle: 'hollow', xLabelRotate: -45, signifStyle: 'dots',
      signif: [{ a: 0, b: 1, label: '***' }, { a: 0, b: 2, label: '***' }, { a: 0, b: 3, label: '***' }],
      demo: true
    }
  ];

  var schematic = demoSchematic();
  return demoInInterfaceLanguage({
    name: '转染效率与剂量反应',
    tables: tables,
    graphs: graphs,
    blots: [demoBlot()],
    schematics: schematic ? [schematic] : [],
    results: []
  });
}

// The demonstration's own names in English: an English user gets an
// English demonstration with the same numbers.
var DEMO_ENGLISH = {
  '转染效率与剂量反应': 'Transfection efficiency and dose response',
  '转染效率 · 四组': 'Transfection efficiency · four groups',
  '转染效率（%）': 'Transfection efficiency (%)',
  '对照': 'Control',
  '低剂量': 'Low dose',
  '中剂量': 'Medium dose',
  '高剂量': 'High dose',
  '剂量-反应曲线': 'Dose–response curve',
  '抑制率（%）': 'Inhibition (%)',
  '抑制率 (%)': 'Inhibition (%)',
  '浓度 (nM)': 'Concentration (nM)',
  '浓度 (nM, log)': 'Concentration (nM, log)',
  '相关性 · 表达量': 'Correlation · expression',
  '蛋白灰度值': 'Protein band density',
  'mRNA 相对表达量': 'Relative mRNA expression',
  '细胞活力 · CCK-8': 'Cell viability · CCK-8',
  '细胞活力（%）': 'Cell viability (%)',
  '5-FU 低': '5-FU low',
  '5-FU 中': '5-FU medium',
  '5-FU 高': '5-FU high',
  '联合组': 'Combination',
  '凋亡率 · 流式': 'Apoptosis · flow cytometry',
  '凋亡率（%）': 'Apoptosis (%)',
  '顺铂': 'Cisplatin',
  '顺铂 + siFBXO16': 'Cisplatin + siFBXO16',
  '划痕愈合 · 时间曲线': 'Wound healing · time course',
  '愈合率（%）': 'Wound closure (%)',
  '时间 (h)': 'Time (h)',
  '蛋白表达 · 灰度定量': 'Protein expression · densitometry',
  '相对灰度': 'Relative density',
  '转染效率 · 柱状散点': 'Transfection efficiency · bars and points',
  '相关性散点': 'Correlation scatter',
  '细胞活力 · 空心柱状': 'Cell viability · hollow bars',
  '凋亡率 · 柱状散点': 'Apoptosis · bars and points',
  '划痕愈合 · 折线': 'Wound healing · lines',
  '划痕愈合曲线': 'Wound healing curve',
  '蛋白表达 · 箱线图': 'Protein expression · box plot',
  '转染效率 · 显著性标记': 'Transfection efficiency · significance marks',
  'FBXO16 敲低 · 免疫印迹': 'FBXO16 knock-down · Western blot',
  '淋巴结转移 · 示例': 'Lymph node metastasis · sample'
};

function demoText(text) {
  if (typeof text !== 'string' || !text) return text;
  return Object.prototype.hasOwnProperty.call(DEMO_ENGLISH, text) ? DEMO_ENGLISH[text] : interfaceText(text);
}

function demoInInterfaceLanguage(project) {
  if (typeof QuarnI18n === 'undefined' || QuarnI18n.lang() !== 'en') return project;
  function named(record, keys) { keys.forEach(function (key) { record[key] = demoText(record[key]); }); }
  named(project, ['name']);
  project.tables.forEach(function (table) {
    named(table, ['name', 'yLabel', 'xLabel']);
    table.columns.forEach(function (column) { named(column, ['name']); });
  });
  project.graphs.forEach(function (graph) { named(graph, ['name', 'title', 'xTitle', 'yTitle']); });
  project.blots.forEach(function (blot) { named(blot, ['name']); });
  project.schematics.forEach(function (doc) { named(doc, ['name']); });
  return project;
}
