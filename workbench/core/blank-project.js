// The two blank projects: the new project (one empty table with a graph of
// it) and the empty project that deleting a project leaves behind.

function blankProjectData() {
  var table = createTable('column', interfaceText('新数据表'));
  return {
    name: interfaceText('未命名项目'),
    tables: [table],
    graphs: [{
      id: uid('g'), name: interfaceText('图表 1'), tableId: table.id,
      type: 'columnScatter', theme: 'journal', title: '', xTitle: interfaceText('组别'), yTitle: 'Y',
      errorBars: 'sem', showError: true, showPoints: true, jitter: 0.34, showLegend: false, showGrid: false
    }],
    blots: [],
    schematics: [],
    results: []
  };
}

// `blank` keeps the start-up from replacing this deliberately empty project
// with the demonstration.
function emptyProject() {
  return { name: interfaceText('未命名项目'), tables: [], graphs: [], blots: [], schematics: [], results: [], blank: true };
}
