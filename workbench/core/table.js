// Data tables: a new table and the empty cells of a new column.

function newColumnValues(n) {
  var values = [];
  for (var i = 0; i < n; i++) values.push(null);
  return values;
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
