// The result record and the pieces every analysis builder shares: the frame
// of a new result, its creation time, the table's groups and variables, and
// the cell forms of the result tables (numbers only through QuarnStats).

// Creation time in local time, "2025-03-07 09:05".
function resultDate(when) {
  var d = when || new Date();
  function two(n) { return (n < 10 ? '0' : '') + n; }
  return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
    two(d.getHours()) + ':' + two(d.getMinutes());
}

function resultBase(name, kindLabel, subtitle, tableId) {
  return {
    id: uid('r'),
    name: name,
    kindLabel: kindLabel,
    subtitle: subtitle,
    tableId: tableId,
    date: resultDate(),
    sections: [],
    note: ''
  };
}

// A column's or table's name exactly as the user typed it.
function recordName(record) {
  return record && record.name != null ? String(record.name) : '';
}

// The groups of a table: its columns that are not the X column.
function tableGroups(table) {
  return groupColumns(table).filter(isRecord);
}

var ROW_NUMBERS = -1;

// A variable of the X/Y analyses by its index among all the table's columns;
// ROW_NUMBERS gives 1 ... n, n being the length of the longest column.
function getCol(table, index) {
  var columns = tableColumns(table);
  if (index === ROW_NUMBERS) {
    var n = 0;
    columns.forEach(function (column) { if (isRecord(column)) n = Math.max(n, columnValues(column).length); });
    var rows = new Array(n);
    for (var i = 0; i < n; i++) rows[i] = i + 1;
    return { name: '行号', values: rows };
  }
  if (!Number.isInteger(index) || index < 0) return null;
  return isRecord(columns[index]) ? columns[index] : null;
}

// The number forms of the result cells: F4, F3, F2, I (a whole number in
// plain decimal) and P (a P-value cell, marked below 0.05; NaN never is).
function resultF4(v) { return QuarnStats.fmt(v, 4); }
function resultF3(v) { return QuarnStats.fmt(v, 3); }
function resultF2(v) { return QuarnStats.fmt(v, 2); }
function resultInt(v) { return typeof v === 'number' && isFinite(v) ? String(Math.round(v)) : '—'; }
function resultP(p) { return { t: QuarnStats.formatP(p), sig: p < 0.05 }; }

function tableSection(title, head, rows) {
  return { title: title, type: 'table', head: head, rows: rows };
}
