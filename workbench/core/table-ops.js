// Table operations of the data view's tool bar, the navigation and the
// table inspector: rows, columns, clearing, the layout switch, new and
// deleted tables.

function addRow() {
  var table = activeTable();
  if (!table) return;
  var rows = tableRowCount(table);
  tableColumns(table).forEach(function (column) {
    if (isRecord(column)) ensureRow(column, rows);
  });
  recordStep('添加行');
  renderGrid(table);
  scheduleSave();
}

// Named after the groups (or Y series) only, so the fourth group is "组 4"
// whether or not the table has an X column.
function addCol() {
  var table = activeTable();
  if (!table) return;
  if (isGroupedTable(table)) {
    addGroupedGroup(table);
    return;
  }
  if (!Array.isArray(table.columns)) table.columns = [];
  var n = table.columns.filter(function (column) { return !(column && column.isX); }).length + 1;
  table.columns.push({ name: table.type === 'xy' ? 'Y' + n : interfaceText('组 ' + n), values: newColumnValues(tableRowCount(table)) });
  recordStep('添加列');
  renderGrid(table);
  renderInspector();
  scheduleSave();
}

function deleteColumn(table, c) {
  var columns = tableColumns(table);
  if (columns.length <= 1 || !columns[c]) return;
  if (isGroupedTable(table)) forgetGroupedColumn(table, c);
  else columns.splice(c, 1);
  recordStep('删除列');
  renderGrid(table);
  renderInspector();
  renderNav();
  scheduleSave();
  restartStatTimer(table.id);
  toast('已删除该列', UNDO_ACTION);
}

function clearTable() {
  var table = activeTable();
  if (!table) return;
  tableColumns(table).forEach(function (column) {
    if (column) column.values = newColumnValues(SHEET_MIN_ROWS);
  });
  recordStep('清空');
  renderGrid(table);
  renderInspector();
  scheduleSave();
  restartStatTimer(table.id);
  toast('已清空', UNDO_ACTION);
}

var TABLE_TYPE_NAMES = { column: 'Column 分组表', xy: 'XY 表', grouped: '分组表（双因素）' };

// XY → Column → XY gives back the same X column: going to "column" keeps
// the former X column as a group marked `wasX` (a row-number column the
// switch made and nobody changed goes away again, so no fake group stays),
// and going to "xy" marks it X again; only a table without one gets a new
// X column of row numbers.
function switchTableType(table, type) {
  if (!table || table.type === type || !Object.prototype.hasOwnProperty.call(TABLE_TYPE_NAMES, type)) return;
  if (table.type === GROUPED_TYPE) table.type = 'column';
  if (type === GROUPED_TYPE) {
    if (table.type === 'xy') columnsFromXY(table);
    groupColumnsOfTable(table);
  } else if (type === 'xy') {
    xyFromColumns(table);
  } else {
    columnsFromXY(table);
  }
  recordStep('切换表类型');
  renderGrid();
  renderInspector();
  if (typeof renderGraphView === 'function') renderGraphView();
  scheduleSave();
  restartStatTimer(table.id);
  toast('表类型已切换为 ' + TABLE_TYPE_NAMES[type]);
}

function xyFromColumns(table) {
  var columns = tableColumns(table);
  var former = -1;
  columns.forEach(function (column, i) { if (former < 0 && isRecord(column) && column.wasX) former = i; });
  if (former >= 0) {
    table.columns = columns.map(function (column, i) {
      if (!isRecord(column) || !column.wasX) return column;
      var copy = copyOwnFields(column, 'wasX');
      if (i === former) copy.isX = true;
      return copy;
    });
  } else {
    var rows = tableRowCount(table);
    var xs = [];
    for (var r = 1; r <= rows; r++) xs.push(r);
    table.columns = [{ name: 'X', isX: true, madeX: true, values: xs }].concat(columns);
  }
  table.type = 'xy';
  if (!table.xLabel) table.xLabel = 'X';
}

function columnsFromXY(table) {
  var columns = tableColumns(table);
  var x = xColumnIndex(table);
  table.columns = [];
  columns.forEach(function (column, i) {
    if (!isRecord(column)) { table.columns.push(column); return; }
    if (i === x && column.madeX && isRowNumbers(column.values)) return;
    var copy = copyOwnFields(column, 'isX');
    delete copy.madeX;
    if (i === x) copy.wasX = true;
    table.columns.push(copy);
  });
  table.type = 'column';
}

function isRowNumbers(values) {
  return Array.isArray(values) && values.every(function (v, i) { return v === i + 1; });
}

// "设为 X 列": the column becomes the table's one X column.
function setXColumn(table, c) {
  var columns = tableColumns(table);
  if (!table || table.type !== 'xy' || !isRecord(columns[c])) return;
  table.columns = columns.map(function (column, i) {
    if (!isRecord(column)) return column;
    var copy = copyOwnFields(column, 'isX');
    if (i === c) copy.isX = true;
    return copy;
  });
  recordStep('设为 X 列');
  renderGrid(table);
  renderInspector();
  if (typeof renderGraphView === 'function') renderGraphView();
  scheduleSave();
  restartStatTimer(table.id);
  toast('已设为 X 列', UNDO_ACTION);
}

function addTable() {
  var project = state.project;
  if (!project) return;
  if (!Array.isArray(project.tables)) project.tables = [];
  var full = recordLimitProblem(project, 'tables', 1, '无法新建数据表');
  if (full) {
    toast(full);
    return;
  }
  var table = createTable('column', interfaceText('数据表 ' + (project.tables.length + 1)));
  project.tables.push(table);
  state.activeTableId = table.id;
  state.view = 'data';
  recordStep('新建数据表');
  renderAll();
  toast('已新建数据表，可直接粘贴数据');
}

// Removes a table with every graph and result drawn from it, and moves the
// active ids off the removed records.
function removeTable(project, tableId) {
  function keep(record) { return !(record && record.tableId === tableId); }
  project.tables = project.tables.filter(function (table) { return !(table && table.id === tableId); });
  var graphs = Array.isArray(project.graphs) ? project.graphs : [];
  var results = Array.isArray(project.results) ? project.results : [];
  var activeGraphGone = graphs.some(function (graph) { return !keep(graph) && graph.id === state.activeGraphId; });
  project.graphs = graphs.filter(keep);
  project.results = results.filter(keep);
  if (activeGraphGone) state.activeGraphId = firstRecordId(project.graphs);
  state.activeTableId = firstRecordId(project.tables);
  state.activeResultId = firstRecordId(project.results);
}

function deleteTable() {
  var table = activeTable();
  if (!table) return;
  openModal(dialogText('删除数据表', '确定删除「' + table.name + '」？引用它的图表和分析结果也会一并删除，此操作不可撤销。'),
    '删除', function () {
      if (!state.project || state.project.tables.indexOf(table) < 0) return;
      removeTable(state.project, table.id);
      state.view = 'data';
      recordStep('删除数据表');
      renderAll();
      toast('已删除数据表', UNDO_ACTION);
    });
}
