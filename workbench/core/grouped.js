// Grouped tables (two factors): each row is a level of factor A, with an
// editable title; the columns are read in runs, each run one level of factor
// B whose columns are its replicates. The table keeps its plain columns, so
// a reader that knows only column tables still finds every value, and adds
// one member, `grouping`:
//
//   grouping: { rowTitles: ['A1', 'A2', …], groups: [{ name: 'B1', replicates: 3 }, …] }
//
// A loaded file may disagree with its columns (a group too wide, columns
// added by another program); `groupedLayout` reads what the columns allow:
// groups are cut at the last column and columns past the last group each
// become a group of their own.

var GROUPED_TYPE = 'grouped';
var GROUPED_MAX_REPLICATES = 50;

function isGroupedTable(table) {
  return !!table && table.type === GROUPED_TYPE;
}

function groupedReplicates(value) {
  var n = Math.floor(Number(value));
  return n >= 1 ? Math.min(n, GROUPED_MAX_REPLICATES) : 1;
}

// { rowTitles, groups: [{ name, start, count }] } over the table's columns.
function groupedLayout(table) {
  var grouping = table && isRecord(table.grouping) ? table.grouping : {};
  var columns = tableColumns(table);
  var titles = Array.isArray(grouping.rowTitles) ? grouping.rowTitles : [];
  var groups = [];
  var at = 0;
  (Array.isArray(grouping.groups) ? grouping.groups : []).forEach(function (group) {
    if (at >= columns.length || !isRecord(group)) return;
    var count = Math.min(groupedReplicates(group.replicates), columns.length - at);
    groups.push({ name: group.name == null ? '' : String(group.name), start: at, count: count });
    at += count;
  });
  for (; at < columns.length; at++) groups.push({ name: columnName(columns[at]), start: at, count: 1 });
  return {
    rowTitles: titles.map(function (title) { return title == null ? '' : String(title); }),
    groups: groups
  };
}

// Writes a layout back as the table's member, and names every column after
// its group and replicate ("B1 · 2"), which is what a column-table reader
// shows.
function storeGroupedLayout(table, layout) {
  table.grouping = {
    rowTitles: layout.rowTitles.slice(),
    groups: layout.groups.map(function (group) { return { name: group.name, replicates: group.count }; })
  };
  var columns = tableColumns(table);
  layout.groups.forEach(function (group) {
    for (var k = 0; k < group.count; k++) {
      var column = columns[group.start + k];
      if (isRecord(column)) column.name = group.count > 1 ? group.name + ' · ' + (k + 1) : group.name;
    }
  });
}

// The title of row r as the grid and the analyses show it.
function groupedRowTitle(table, r) {
  var title = groupedLayout(table).rowTitles[r];
  return title ? title : '行 ' + (r + 1);
}

function groupOfColumn(layout, c) {
  for (var g = 0; g < layout.groups.length; g++) {
    var group = layout.groups[g];
    if (c >= group.start && c < group.start + group.count) return g;
  }
  return -1;
}

function createGroupedTable(name) {
  var table = {
    id: uid('t'),
    name: name || interfaceText('新数据表'),
    type: GROUPED_TYPE,
    yLabel: 'Y',
    xLabel: 'X',
    columns: []
  };
  var groups = ['B1', 'B2'];
  groups.forEach(function () {
    for (var k = 0; k < 3; k++) table.columns.push({ name: '', values: newColumnValues(SHEET_MIN_ROWS) });
  });
  storeGroupedLayout(table, {
    rowTitles: ['A1', 'A2', 'A3'],
    groups: groups.map(function (name, g) { return { name: name, start: g * 3, count: 3 }; })
  });
  return table;
}

// A column or XY table becomes grouped with every column a group of one
// (an XY table's X column among them); a layout the table kept from an
// earlier time as a grouped table comes back when it still fits.
function groupColumnsOfTable(table) {
  var columns = tableColumns(table);
  var layout = groupedLayout(table);
  var kept = isRecord(table.grouping) && layout.groups.length && layout.groups.some(function (g) { return g.count > 1; });
  table.columns = columns.map(function (column) {
    return isRecord(column) ? copyOwnFields(column, 'isX') : column;
  });
  var empty = !table.columns.some(function (column) { return columnValues(column).some(function (v) { return v !== null; }); });
  if (!kept && empty) {
    // An empty table starts from the new grouped table's layout.
    var fresh = createGroupedTable(table.name);
    table.columns = fresh.columns;
    table.grouping = fresh.grouping;
    table.type = GROUPED_TYPE;
    return;
  }
  if (!kept) {
    layout = {
      rowTitles: layout.rowTitles,
      groups: table.columns.map(function (column, c) { return { name: columnName(column), start: c, count: 1 }; })
    };
  }
  storeGroupedLayout(table, layout);
  table.type = GROUPED_TYPE;
}

// ---- edits of the layout, each one step of the project's history

function afterGroupedChange(table, label) {
  recordStep(label);
  renderGrid(table);
  renderInspector();
  scheduleSave();
  restartStatTimer(table.id);
}

// Typing in a row title or a group name: the grid is not rebuilt (the box
// keeps its caret); the autosave makes the typing one step.
function setGroupedRowTitle(table, r, title) {
  var layout = groupedLayout(table);
  while (layout.rowTitles.length <= r) layout.rowTitles.push('');
  layout.rowTitles[r] = String(title);
  while (layout.rowTitles.length && !layout.rowTitles[layout.rowTitles.length - 1]) layout.rowTitles.pop();
  storeGroupedLayout(table, layout);
}

function renameGroupedGroup(table, g, name) {
  var layout = groupedLayout(table);
  if (!layout.groups[g]) return;
  layout.groups[g].name = String(name);
  storeGroupedLayout(table, layout);
}

// Widens or narrows group g to `count` replicate columns; columns leave and
// join at the group's right end.
function setGroupReplicates(table, g, count) {
  var layout = groupedLayout(table);
  var group = layout.groups[g];
  if (!group) return;
  count = groupedReplicates(count);
  if (count === group.count) return;
  var end = group.start + group.count;
  if (count > group.count) {
    var rows = tableRowCount(table);
    var added = [];
    for (var k = group.count; k < count; k++) added.push({ name: '', values: newColumnValues(rows) });
    table.columns.splice.apply(table.columns, [end, 0].concat(added));
  } else {
    table.columns.splice(group.start + count, group.count - count);
  }
  var shift = count - group.count;
  group.count = count;
  layout.groups.forEach(function (other, i) { if (i > g) other.start += shift; });
  storeGroupedLayout(table, layout);
  afterGroupedChange(table, '更改重复数');
}

// "+ 列" on a grouped table: a new level of B as wide as the last one.
function addGroupedGroup(table) {
  var layout = groupedLayout(table);
  var last = layout.groups[layout.groups.length - 1];
  var count = last ? last.count : 1;
  var rows = tableRowCount(table);
  if (!Array.isArray(table.columns)) table.columns = [];
  var start = table.columns.length;
  for (var k = 0; k < count; k++) table.columns.push({ name: '', values: newColumnValues(rows) });
  layout.groups.push({ name: 'B' + (layout.groups.length + 1), start: start, count: count });
  storeGroupedLayout(table, layout);
  afterGroupedChange(table, '添加组');
}

// Removes group g with its replicate columns; the last group stays.
function deleteGroupedGroup(table, g) {
  var layout = groupedLayout(table);
  var group = layout.groups[g];
  if (!group || layout.groups.length <= 1) return;
  table.columns.splice(group.start, group.count);
  layout.groups.splice(g, 1);
  layout.groups.forEach(function (other, i) { if (i >= g) other.start -= group.count; });
  storeGroupedLayout(table, layout);
  afterGroupedChange(table, '删除组');
  toast('已删除该组', UNDO_ACTION);
}

// Column c is leaving the table: its group narrows (and goes when empty).
function forgetGroupedColumn(table, c) {
  var layout = groupedLayout(table);
  var g = groupOfColumn(layout, c);
  if (g < 0) return;
  layout.groups[g].count -= 1;
  if (!layout.groups[g].count) layout.groups.splice(g, 1);
  var at = 0;
  layout.groups.forEach(function (group) { group.start = at; at += group.count; });
  table.columns.splice(c, 1);
  storeGroupedLayout(table, layout);
}

// Rows inserted at `at` (by > 0) or removed from `at` (by < 0): the row
// titles move with their rows.
function shiftGroupedRows(table, at, by) {
  if (!isGroupedTable(table)) return;
  var layout = groupedLayout(table);
  var titles = layout.rowTitles;
  if (at >= titles.length) return;
  if (by > 0) titles.splice.apply(titles, [at, 0].concat(newColumnValues(by).map(function () { return ''; })));
  else titles.splice(at, -by);
  while (titles.length && !titles[titles.length - 1]) titles.pop();
  storeGroupedLayout(table, layout);
}

// The cells of the two-way design: the levels of A are the rows holding at
// least one value, the levels of B the groups holding one; each cell lists
// its replicates in that row (empty ones included, the engine skips them).
function groupedDesign(table) {
  var layout = groupedLayout(table);
  var columns = tableColumns(table);
  var rows = tableRowCount(table);
  function filled(v) { return typeof v === 'number' && isFinite(v); }
  function cellValues(group, r) {
    var values = [];
    for (var k = 0; k < group.count; k++) values.push(columnValues(columns[group.start + k])[r]);
    return values.map(function (v) { return filled(v) ? v : null; });
  }
  var usedRows = [];
  var usedGroups = [];
  for (var r = 0; r < rows; r++) {
    if (layout.groups.some(function (group) { return cellValues(group, r).some(filled); })) usedRows.push(r);
  }
  layout.groups.forEach(function (group, g) {
    if (usedRows.some(function (r) { return cellValues(group, r).some(filled); })) usedGroups.push(g);
  });
  var cells = [];
  usedRows.forEach(function (r, a) {
    usedGroups.forEach(function (g, b) {
      cells.push({ a: a, b: b, values: cellValues(layout.groups[g], r) });
    });
  });
  return {
    levelsA: usedRows.map(function (r) { return groupedRowTitle(table, r); }),
    levelsB: usedGroups.map(function (g) { return layout.groups[g].name; }),
    cells: cells
  };
}
