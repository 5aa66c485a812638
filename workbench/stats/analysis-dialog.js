// The analysis dialog: what each of the six analyses asks before it runs.

var ANALYSIS_DIALOGS = {
  desc: { heading: '描述统计', sub: '对每个分组计算 n、均值、SD、SEM 与中位数。', ok: '开始分析' },
  ttest: { heading: 't 检验', sub: '默认使用 Welch t 检验（不假设方差齐性），同时给出 Mann-Whitney U 作为非参数补充。', ok: '运行分析' },
  anova: { heading: '单因素 ANOVA', ok: '开始分析' },
  anova2: { heading: '双因素 ANOVA', sub: 'Type III 平方和（和为零对比），不等样本量亦可；各行水平内比较列组，Šidák 校正。', ok: '开始分析' },
  corr: { heading: '相关性分析', sub: '同时计算 Pearson 与 Spearman 相关系数。', ok: '运行分析' },
  linear: { heading: '线性回归', sub: '拟合 Y = 截距 + 斜率 × X，并给出 R² 与斜率检验。', ok: '运行分析' },
  fourpl: { heading: '四参数 Logistic 拟合', sub: '拟合剂量-反应曲线，要求 X > 0。', ok: '运行分析' }
};

var POSTHOC_CHOICES = [
  { value: 'bonferroni', name: 'Bonferroni' },
  { value: 'tukey', name: 'Tukey' },
  { value: 'dunnett', name: 'Dunnett（与对照组比较）' },
  { value: 'holm-sidak', name: 'Holm–Šidák' }
];

function analysisSelect(id, label, options) {
  return '<label class="ana-field"><span class="ana-label">' + esc(label) + '</span>' +
    '<select class="insp-input" id="' + id + '">' + options.map(function (o) {
      return '<option value="' + o.value + '">' + esc(o.name) + '</option>';
    }).join('') + '</select></label>';
}

function analysisMessage(text) {
  return '<p class="ana-message">' + esc(text) + '</p>';
}

// The X and Y lists: on an XY table X offers only the X column (the first
// flagged one, else the first column) and Y every other column; on a column
// table X offers the row numbers and every column, Y every column. Values are
// column indexes.
function variableOptions(table) {
  var columns = tableColumns(table);
  var all = [];
  columns.forEach(function (column, i) {
    if (isRecord(column)) all.push({ value: i, name: recordName(column) });
  });
  if (table.type !== 'xy') {
    return { x: [{ value: ROW_NUMBERS, name: '行号' }].concat(all), y: all };
  }
  var xIndex = -1;
  columns.forEach(function (column, i) { if (xIndex < 0 && isRecord(column) && column.isX) xIndex = i; });
  if (xIndex < 0) xIndex = all.length ? all[0].value : -1;
  return {
    x: all.filter(function (o) { return o.value === xIndex; }),
    y: all.filter(function (o) { return o.value !== xIndex; })
  };
}

function analysisControls(kind, table) {
  var groups = tableGroups(table).map(function (group, i) { return { value: i, name: recordName(group) }; });
  if (kind === 'desc') return analysisMessage('将生成一张包含所有分组的汇总表。');
  if (kind === 'anova2') {
    var design = groupedDesign(table);
    return analysisMessage('因素 A（行）：' + design.levelsA.join('、')) +
      analysisMessage('因素 B（列组）：' + design.levelsB.join('、')) +
      analysisMessage('每个单元格至少需要 1 个有效数值；缺失值会自动跳过。');
  }
  if (kind === 'ttest') {
    return analysisSelect('anaA', '组 A', groups) + analysisSelect('anaB', '组 B', groups) +
      '<label class="ana-check"><input type="checkbox" id="anaPaired"> 配对样本（按行配对）</label>';
  }
  if (kind === 'anova') {
    return analysisMessage('分组：' + groups.map(function (g) { return g.name; }).join('、')) +
      analysisMessage('要求每组至少 2 个有效数值；缺失值会自动跳过。') +
      analysisSelect('anaPosthoc', '事后比较', POSTHOC_CHOICES) +
      analysisSelect('anaControl', '对照组（Dunnett）', groups) +
      '<label class="ana-check"><input type="checkbox" id="anaNonparametric"> 非参数</label>' +
      analysisMessage('勾选“非参数”时改用 Kruskal–Wallis 检验与 Dunn 事后比较。');
  }
  var lists = variableOptions(table);
  return analysisSelect('anaX', 'X 变量', lists.x) + analysisSelect('anaY', 'Y 变量', lists.y);
}

function selectedIndex(id) {
  var box = byId(id);
  return box ? parseInt(box.value, 10) : NaN;
}

// The dialog's choices as the payload of the analysis.
function analysisPayload(kind) {
  var payload = { kind: kind };
  if (kind === 'ttest') {
    payload.a = selectedIndex('anaA');
    payload.b = selectedIndex('anaB');
    var paired = byId('anaPaired');
    payload.paired = !!(paired && paired.checked);
  } else if (kind === 'anova') {
    var method = byId('anaPosthoc');
    payload.posthoc = method ? method.value : 'bonferroni';
    payload.control = method && byId('anaControl') ? selectedIndex('anaControl') : 0;
    var nonparametric = byId('anaNonparametric');
    payload.nonparametric = !!(nonparametric && nonparametric.checked);
  } else if (kind === 'corr' || kind === 'linear' || kind === 'fourpl') {
    payload.x = selectedIndex('anaX');
    payload.y = selectedIndex('anaY');
  }
  return payload;
}

function openAnalysis(kind) {
  var table = activeTable();
  if (!table || !Object.prototype.hasOwnProperty.call(ANALYSIS_DIALOGS, kind)) return;
  if (kind === 'anova2' && !isGroupedTable(table)) {
    toast('双因素 ANOVA 需要分组表（双因素）：请在右侧把表类型设为“分组表（双因素）”。');
    return;
  }
  var dialog = ANALYSIS_DIALOGS[kind];
  var sub = kind === 'anova' ? '比较 ' + tableGroups(table).length + ' 组均值，事后比较使用 Bonferroni 校正。' : dialog.sub;
  openModal('<h2 class="modal-title">' + esc(dialog.heading) + '</h2><p class="ana-sub">' + esc(sub) + '</p>' +
    '<div class="ana-controls">' + analysisControls(kind, table) + '</div>', dialog.ok, function () {
    var payload = analysisPayload(kind);
    if (kind === 'ttest' && payload.a === payload.b) {
      toast('请选择两个不同的组');
      return false;
    }
    closeModal();
    runAnalysis(kind, payload);
    return undefined;
  });
  if (kind === 'ttest' && tableGroups(table).length >= 2) byId('anaB').value = '1';
}
