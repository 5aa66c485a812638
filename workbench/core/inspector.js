// The inspector column: dispatch by view, the fold button every inspector
// gets, the table inspector with its group overview, and table-field edits.

var FOLD_BUTTON = '<button type="button" class="insp-fold" data-cmd="toggleInspector" title="收起设置面板" aria-label="收起设置面板">›</button>';

// What a figure or result inspector shows while its renderer is not on the
// page.
var PENDING_INSPECTORS = {
  graph: { head: '图表设置', none: '先在数据表页生成一张图表。' },
  blot: { head: '拼图设置', none: '新建一张拼图后，这里可以编辑抗体名、泳道和面板标注。' },
  schematic: { head: '示意图设置', none: '新建示意图后，这里可以设置画布尺寸与元件属性。' },
  result: { head: '结果信息', none: '运行分析后，这里会显示结果说明。' }
};

function renderInspector() {
  var box = byId('inspector');
  if (!box) return;
  var view = shownView();
  var html;
  if (view === 'data') html = inspectorData();
  else if (view === 'graph' && typeof inspectorGraph === 'function') html = inspectorGraph();
  else if (view === 'blot' && typeof inspectorBlot === 'function') html = inspectorBlot();
  else if (view === 'schematic' && typeof inspectorSchematic === 'function') html = inspectorSchematic();
  else if (view === 'result' && typeof inspectorResult === 'function') html = inspectorResult();
  else html = pendingInspector(view);
  // An inspector may also fill the box itself and return nothing.
  if (typeof html === 'string') box.innerHTML = html;
  addFoldButton(box);
  markShortened();
}

function addFoldButton(box) {
  if (box.querySelector('.insp-fold')) return;
  var head = box.querySelector('.insp-head');
  if (head) {
    head.insertAdjacentHTML('beforeend', FOLD_BUTTON);
    return;
  }
  var body = box.querySelector('.insp-body') || box;
  body.insertAdjacentHTML('afterbegin', '<div class="insp-head insp-head-bare">' + FOLD_BUTTON + '</div>');
}

function pendingInspector(view) {
  var texts = PENDING_INSPECTORS[view];
  var record = currentRecord(viewKind(view));
  if (!record) return inspectorMessage(texts.none);
  return '<div class="insp-body">' + inspectorHead(texts.head) + '</div>';
}

// Building blocks shared by every inspector.
function inspectorHead(title) {
  return '<div class="insp-head"><h2 class="insp-title">' + esc(title) + '</h2></div>';
}

function inspectorGroup(title, content) {
  return '<section class="insp-group">' + (title ? '<h3 class="insp-group-title">' + esc(title) + '</h3>' : '') +
    content + '</section>';
}

function inspectorRow(label, field) {
  return '<label class="insp-row"><span class="insp-label">' + esc(label) + '</span>' + field + '</label>';
}

function inspectorMessage(text) {
  return '<div class="insp-body"><p class="insp-message">' + esc(text) + '</p></div>';
}

// One overview line per group (every column but the X column): n, mean and
// standard error of its finite values, "—" where they are undefined.
function groupOverview(table) {
  var stats = typeof QuarnStats !== 'undefined' && QuarnStats && typeof QuarnStats.fmt === 'function' ? QuarnStats : fallbackStats;
  var columns = table && Array.isArray(table.columns) ? table.columns : [];
  return groupColumns(table).map(function (column) {
    var values = finiteCells(column.values);
    var n = values.length;
    return {
      name: column.name == null ? '' : String(column.name),
      n: n,
      mean: n > 0 ? stats.fmt(stats.mean(values), 3) : '—',
      sem: n > 1 ? stats.fmt(stats.sem(values), 2) : '—'
    };
  });
}

// The finite numbers of a column, in order, as one block of doubles: what
// the statistics component's clean keeps, made without a list of numbers
// and handed on to its mean and error as one copy each.
function finiteCells(values) {
  var list = Array.isArray(values) ? values : [];
  var n = 0;
  var k;
  for (k = 0; k < list.length; k++) {
    if (typeof list[k] === 'number' && list[k] - list[k] === 0) n++;
  }
  var cells = new Float64Array(n);
  n = 0;
  for (k = 0; k < list.length; k++) {
    if (typeof list[k] === 'number' && list[k] - list[k] === 0) cells[n++] = list[k];
  }
  return cells;
}

// Stand-in for the statistics component until it is on the page: the same
// questions, plainly answered.
var fallbackStats = {
  mean: function (a) {
    return a.reduce(function (s, v) { return s + v; }, 0) / a.length;
  },
  sem: function (a) {
    var m = fallbackStats.mean(a);
    var ss = a.reduce(function (s, v) { return s + (v - m) * (v - m); }, 0);
    return Math.sqrt(ss / (a.length - 1)) / Math.sqrt(a.length);
  },
  fmt: function (v, digits) {
    if (typeof v !== 'number' || !isFinite(v)) return '—';
    return String(Number(v.toPrecision(digits || 3)));
  }
};

function inspectorData() {
  var table = currentRecord('table');
  if (!table) return inspectorMessage('新建数据表后，这里会显示表设置与分组概览。');
  var isXY = table.type === 'xy';
  var grouped = isGroupedTable(table);
  var typeOption = function (type) {
    var selected = type === 'column' ? !isXY && !grouped : type === table.type;
    return '<option value="' + type + '"' + (selected ? ' selected' : '') + '>' + esc(TABLE_TYPE_NAMES[type]) + '</option>';
  };
  var fields =
    inspectorRow('名称', '<input class="insp-input" type="text" data-table-field="name" value="' + esc(table.name) + '" spellcheck="false">') +
    inspectorRow('类型', '<select class="insp-input" data-table-field="type">' +
      typeOption('column') + typeOption('xy') + typeOption(GROUPED_TYPE) + '</select>') +
    inspectorRow('Y 轴', '<input class="insp-input" type="text" data-table-field="yLabel" value="' + esc(table.yLabel) + '" spellcheck="false">') +
    (isXY ? inspectorRow('X 轴', '<input class="insp-input" type="text" data-table-field="xLabel" value="' + esc(table.xLabel) + '" spellcheck="false">') : '');
  var overview = groupOverview(table).map(function (g) {
    return '<div class="ov-row"><span class="ov-name" title="' + esc(g.name) + '">' + esc(g.name) +
      ' <span class="ov-n">(n=' + g.n + ')</span></span><span class="ov-value">' + esc(g.mean) + ' ± ' + esc(g.sem) + '</span></div>';
  }).join('');
  if (grouped) overview = groupedOverviewHtml(table);
  var quick = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-quick="desc">描述统计</button>' +
    (grouped ? '<button type="button" class="btn btn-small" data-quick="anova2">双因素 ANOVA</button></div>'
      : '<button type="button" class="btn btn-small" data-quick="ttest">t 检验</button>' +
        '<button type="button" class="btn btn-small" data-quick="anova">单因素 ANOVA</button></div>');
  var data = '<div class="insp-buttons">' +
    '<button type="button" class="btn btn-small" data-cmd="graphFromTable">用此表生成图表</button>' +
    '<button type="button" class="btn btn-small" data-cmd="exportCsvTable">导出 CSV</button>' +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="deleteTable">删除这张表</button></div>';
  return '<div class="insp-body">' + inspectorHead('表设置') +
    inspectorGroup('', fields) +
    (grouped ? inspectorGroup('列组（因素 B）', groupedStructureHtml(table)) : '') +
    inspectorGroup('分组概览', overview || '<p class="insp-muted">—</p>') +
    inspectorGroup('快捷分析', quick) +
    inspectorGroup('数据', data) +
    '</div><p class="insp-note">提示：可直接从 Excel 复制整块数据粘贴；第一列若是浓度、时间等连续变量，请把表类型设为 XY。</p>';
}

// Every text change in the inspector, and the change event of selectors.
function onInspectorEdit(event) {
  var field = event.target;
  // A replicate count changes the grid's shape: once, when it is settled.
  if (field.hasAttribute('data-group-replicates')) {
    if (event.type === 'change') editGroupReplicates(field);
    return;
  }
  if (event.type === 'change' && field.tagName !== 'SELECT') return;
  if (field.hasAttribute('data-table-field')) editTableField(field);
  else if (field.hasAttribute('data-export-field')) editExportSize(field);
  else if (field.hasAttribute('data-graph-field')) editGraphField(field);
  else if (field.hasAttribute('data-signif-field')) editSignifField(field);
  else if (typeof editSchemField === 'function' && editSchemField(field)) return;
  else if (typeof editBlotField === 'function') editBlotField(field);
}

function editTableField(field) {
  var table = currentRecord('table');
  if (!table) return;
  var name = field.getAttribute('data-table-field');
  if (name === 'type') {
    switchTableType(table, field.value);
    // The chip beside the title names the type too.
    if (shownView() === 'data') byId('dataChip').textContent = tableTypeLabel(table.type);
  } else if (name === 'name' || name === 'yLabel' || name === 'xLabel') {
    table[name] = field.value;
    if (name === 'name') {
      if (shownView() === 'data') byId('dataTitle').textContent = field.value;
      renderNav();
    }
  }
  if (typeof scheduleSave === 'function') scheduleSave();
}

// Folds the inspector column on a wide window, or slides the inspector panel
// in and out on a narrow one. The two marks are separate, so a fold made on a
// wide window comes back when the window widens again. Not saved.
function toggleInspector() {
  var marks = document.body.classList;
  if (window.innerWidth >= 1021) marks.toggle('inspector-folded');
  else marks.toggle('inspector-open');
  if (state.view === 'schematic' && typeof applySchemZoom === 'function') applySchemZoom();
}

// The groups of a grouped table with their number of replicate columns.
function groupedStructureHtml(table) {
  return groupedLayout(table).groups.map(function (group, g) {
    return inspectorRow(group.name || '—', '<input class="insp-input" type="number" min="1" max="' + GROUPED_MAX_REPLICATES +
      '" step="1" data-group-replicates="' + g + '" value="' + group.count + '" aria-label="重复数">');
  }).join('') + '<p class="insp-muted">每组的数字为重复数（子列数）；行标题为因素 A 的水平。</p>';
}

function editGroupReplicates(field) {
  var table = currentRecord('table');
  if (!isGroupedTable(table)) return;
  var count = Math.floor(Number(field.value));
  if (!(count >= 1 && count <= GROUPED_MAX_REPLICATES)) {
    toast('重复数须为 1 到 ' + GROUPED_MAX_REPLICATES + ' 的整数');
    renderInspector();
    return;
  }
  setGroupReplicates(table, Number(field.getAttribute('data-group-replicates')), count);
}

// One line per filled cell of the design: row title × group, n, mean ± SEM.
function groupedOverviewHtml(table) {
  var stats = typeof QuarnStats !== 'undefined' && QuarnStats && typeof QuarnStats.fmt === 'function' ? QuarnStats : fallbackStats;
  var design = groupedDesign(table);
  return design.cells.map(function (cell) {
    var values = finiteCells(cell.values);
    var name = design.levelsA[cell.a] + ' × ' + design.levelsB[cell.b];
    var mean = values.length > 0 ? stats.fmt(stats.mean(values), 3) : '—';
    var sem = values.length > 1 ? stats.fmt(stats.sem(values), 2) : '—';
    return '<div class="ov-row"><span class="ov-name" title="' + esc(name) + '">' + esc(name) +
      ' <span class="ov-n">(n=' + values.length + ')</span></span><span class="ov-value">' + esc(mean) + ' ± ' + esc(sem) + '</span></div>';
  }).join('');
}
