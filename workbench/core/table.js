// Data tables: a new table and the empty cells of a new column.

function newColumnValues(n) {
  var values = [];
  for (var i = 0; i < n; i++) values.push(null);
  return values;
}

// Index of the X column of an XY table: the first column marked isX, else
// the first column; -1 for a column table, whose columns are all groups.
function xColumnIndex(table) {
  if (!table || table.type !== 'xy') return -1;
  var columns = Array.isArray(table.columns) ? table.columns : [];
  for (var i = 0; i < columns.length; i++) {
    if (columns[i] && columns[i].isX) return i;
  }
  return columns.length ? 0 : -1;
}

// The groups (or Y series) of a table: every column but its X column.
function groupColumns(table) {
  var columns = table && Array.isArray(table.columns) ? table.columns : [];
  var x = xColumnIndex(table);
  return columns.filter(function (column, i) { return column && i !== x && !column.isX; });
}

function createTable(type, name) {
  return {
    id: uid('t'),
    name: name || interfaceText('新数据表'),
    type: type === 'xy' ? 'xy' : 'column',
    yLabel: 'Y',
    xLabel: 'X',
    columns: ['A 组', 'B 组', 'C 组'].map(function (group) {
      return { name: interfaceText(group), values: newColumnValues(8) };
    })
  };
}
