// The six analysis builders. Each reads the table as it is now and returns a
// new result (without its engine record), or nothing after telling the user
// why in a toast. Every number comes from QuarnStats; the texts are stored
// in Chinese and translated on screen only.

var GROUP_HEAD = ['组别', 'n', '均值', 'SD', 'SEM'];
var MEASURE_HEAD = ['指标', '值'];

function buildDesc(table) {
  var rows = [];
  tableGroups(table).forEach(function (group) {
    var values = QuarnStats.clean(columnValues(group));
    if (!values.length) return;
    rows.push([recordName(group), resultInt(values.length), resultF4(QuarnStats.mean(values)),
      resultF4(QuarnStats.sd(values)), resultF4(QuarnStats.sem(values)), resultF4(QuarnStats.median(values)),
      resultF4(QuarnStats.min(values)), resultF4(QuarnStats.max(values))]);
  });
  if (!rows.length) {
    toast('没有可统计的数据');
    return undefined;
  }
  var r = resultBase('描述统计 · ' + recordName(table), '描述统计', '均值、标准差与标准误', table.id);
  r.sections.push(tableSection('汇总', ['组别', 'n', '均值', 'SD', 'SEM', '中位数', '最小值', '最大值'], rows));
  r.note = 'SD 为标准差，SEM 为标准误（SD / √n）。缺失值不参与计算。';
  return r;
}

function buildTTest(table, payload) {
  var groups = tableGroups(table);
  var a = groups[payload.a];
  var b = groups[payload.b];
  if (!Number.isInteger(payload.a) || !Number.isInteger(payload.b) || !a || !b) {
    toast('请选择两个组');
    return undefined;
  }
  var paired = !!payload.paired;
  var valuesA = columnValues(a);
  var valuesB = columnValues(b);
  var t = QuarnStats.tTest(valuesA, valuesB, paired);
  if (t.error) {
    toast(t.error);
    return undefined;
  }
  var nameA = recordName(a);
  var nameB = recordName(b);
  var r = resultBase('t 检验 · ' + nameA + ' vs ' + nameB, 't 检验',
    paired ? '配对 t 检验' : 'Welch 非配对 t 检验', table.id);
  r.sections.push(tableSection('组统计', GROUP_HEAD, [
    [nameA, resultInt(t.n1), resultF4(t.mean1), resultF4(t.sd1), resultF4(t.sd1 / Math.sqrt(t.n1))],
    [nameB, resultInt(t.n2), resultF4(t.mean2), resultF4(t.sd2), resultF4(t.sd2 / Math.sqrt(t.n2))]
  ]));
  r.sections.push(tableSection('检验结果', MEASURE_HEAD, [
    ['t 值', resultF4(t.t)],
    ['自由度 df', resultF2(t.df)],
    ['P 值', resultP(t.p)],
    ['均值差 (A − B)', resultF4(t.meanDiff)],
    ['均值差标准误', resultF4(t.se)],
    ['95% CI', '[' + resultF3(t.ciLow) + ', ' + resultF3(t.ciHigh) + ']'],
    ['显著性', QuarnStats.stars(t.p)]
  ]));
  if (!paired) {
    var mw = QuarnStats.mannWhitney(valuesA, valuesB);
    if (!mw.error) {
      r.sections.push(tableSection('非参数补充（Mann-Whitney U）', MEASURE_HEAD, [
        ['U', resultF4(mw.U)],
        ['z', resultF3(mw.z)],
        ['P 值', resultP(mw.p)],
        ['中位数（A / B）', resultF3(mw.median1) + ' / ' + resultF3(mw.median2)]
      ]));
    }
    if (isFinite(t.pStudent)) {
      r.sections.push(tableSection('补充：Student t 检验（假设方差齐）', MEASURE_HEAD, [
        ['t', resultF4(t.tStudent)],
        ['df', resultF2(t.dfStudent)],
        ['P 值', resultP(t.pStudent)]
      ]));
    }
  }
  // The compared pair by group index, for graphs made from this result.
  r.pairs = [{ a: payload.a, b: payload.b, p: t.p }];
  if (t.p < 0.05) {
    var direction = esc(nameA) + (t.meanDiff > 0 ? ' 高于 ' : ' 低于 ') + esc(nameB);
    r.note = '<b>结论：</b>两组差异具有统计学意义（' + QuarnStats.pText(t.p) + '），' + direction +
      '，均值差 ' + resultF3(t.meanDiff) + '。';
  } else {
    r.note = '<b>结论：</b>未发现两组间差异具有统计学意义（' + QuarnStats.pText(t.p) + '）。';
  }
  if (paired) r.note += ' 配对分析仅纳入两组都有数值的行。';
  return r;
}

function buildAnova(table) {
  var res = QuarnStats.anova1(tableGroups(table).map(function (group) {
    return { name: recordName(group), values: columnValues(group) };
  }));
  if (res.error) {
    toast(res.error);
    return undefined;
  }
  var r = resultBase('单因素 ANOVA · ' + recordName(table), '单因素 ANOVA', 'Bonferroni 事后比较', table.id);
  r.sections.push(tableSection('描述统计', GROUP_HEAD, res.groups.map(function (g) {
    return [g.name, resultInt(g.n), resultF4(g.mean), resultF4(g.sd), resultF4(g.sem)];
  })));
  r.sections.push(tableSection('方差分析表', ['来源', '平方和 SS', 'df', '均方 MS', 'F', 'P 值'], [
    ['组间', resultF4(res.ssB), resultInt(res.dfB), resultF4(res.msB), resultF4(res.F), resultP(res.p)],
    ['组内（误差）', resultF4(res.ssW), resultInt(res.dfW), resultF4(res.msW), '', ''],
    ['总计', resultF4(res.ssB + res.ssW), resultInt(res.dfB + res.dfW), '', '', '']
  ]));
  var significantPairs = 0;
  r.sections.push(tableSection('事后比较（Bonferroni 校正）', ['比较', '均值差', 't', '校正 P', '显著性'],
    res.pairs.map(function (pair) {
      if (pair.p < 0.05) significantPairs += 1;
      return [pair.a + ' vs ' + pair.b, resultF3(pair.diff), resultF3(pair.t), resultP(pair.p), QuarnStats.stars(pair.p)];
    })));
  r.pairs = anovaPairIndexes(tableGroups(table), res);
  r.note = '<b>结论：</b>F(' + resultInt(res.dfB) + ', ' + resultInt(res.dfW) + ') = ' + resultF3(res.F) + '，' +
    QuarnStats.pText(res.p) + '，η² = ' + resultF3(res.eta2) + '。' +
    (res.p < 0.05 ? '共 ' + significantPairs + ' 对分组差异显著（Bonferroni 校正后）。' : '各组均值差异未达到统计学显著。');
  return r;
}

// The compared pairs by group index among the table's groups, with their
// adjusted P values. The groups the analysis kept come in table order, so
// each is found at or after the one before it (names may repeat).
function anovaPairIndexes(groups, res) {
  var index = {};
  var at = 0;
  (res.groups || []).forEach(function (g, k) {
    while (at < groups.length && recordName(groups[at]) !== g.name) at += 1;
    index[k] = at < groups.length ? at : -1;
    at += 1;
  });
  var pairs = [];
  var k = 0;
  var count = (res.groups || []).length;
  for (var i = 0; i < count; i++) {
    for (var j = i + 1; j < count; j++) {
      var pair = (res.pairs || [])[k++];
      if (pair && index[i] >= 0 && index[j] >= 0) pairs.push({ a: index[i], b: index[j], p: pair.p });
    }
  }
  return pairs;
}

// The X and Y variables of the three X/Y analyses, or nothing after the toast.
function xyVariables(table, payload) {
  var x = getCol(table, payload.x);
  var y = getCol(table, payload.y);
  if (!x || !y) {
    toast('请选择变量');
    return null;
  }
  return { x: x, y: y, xName: recordName(x), yName: recordName(y) };
}

function correlationStrength(r) {
  var size = Math.abs(r);
  var word = size >= 0.7 ? '强' : size >= 0.4 ? '中等' : '弱';
  return word + (r >= 0 ? '正' : '负');
}

function buildCorr(table, payload) {
  var v = xyVariables(table, payload);
  if (!v) return undefined;
  var xs = columnValues(v.x);
  var ys = columnValues(v.y);
  var p = QuarnStats.pearson(xs, ys);
  if (p.error) {
    toast(p.error);
    return undefined;
  }
  var s = QuarnStats.spearman(xs, ys);
  var r = resultBase('相关性 · ' + v.xName + ' × ' + v.yName, '相关性分析', 'Pearson / Spearman', table.id);
  r.sections.push(tableSection('相关系数', ['方法', '系数', 'n', 'P 值', 'R²', '显著性'], [
    ['Pearson r', resultF4(p.r), resultInt(p.n), resultP(p.p), resultF4(p.r2), QuarnStats.stars(p.p)]
  ]));
  if (!s.error) {
    r.sections.push(tableSection('秩相关', ['方法', '系数', 'n', 'P 值', '显著性'], [
      ['Spearman ρ', resultF4(s.rho), resultInt(s.n), resultP(s.p), QuarnStats.stars(s.p)]
    ]));
  }
  r.note = '<b>结论：</b>' + esc(v.xName) + ' 与 ' + esc(v.yName) + ' 呈' + correlationStrength(p.r) +
    '相关（r = ' + resultF3(p.r) + '，' + QuarnStats.pText(p.p) + '）。';
  return r;
}

function buildLinear(table, payload) {
  var v = xyVariables(table, payload);
  if (!v) return undefined;
  var fit = QuarnStats.linear(columnValues(v.x), columnValues(v.y));
  if (fit.error) {
    toast(fit.error);
    return undefined;
  }
  var r = resultBase('线性回归 · ' + v.yName + ' ~ ' + v.xName, '线性回归', '最小二乘拟合', table.id);
  r.sections.push(tableSection('回归参数', ['参数', '估计值', '标准误', 't', 'P 值'], [
    ['斜率', resultF4(fit.slope), resultF4(fit.seSlope), resultF3(fit.t), resultP(fit.p)],
    ['截距', resultF4(fit.intercept), '—', '—', '—']
  ]));
  r.sections.push(tableSection('拟合优度', MEASURE_HEAD, [
    ['R²', resultF4(fit.r2)],
    ['n', resultInt(fit.n)],
    ['残差标准误', resultF4(fit.se)]
  ]));
  r.note = '<b>方程：</b>Y = ' + resultF4(fit.intercept) + ' + ' + resultF4(fit.slope) + ' × X，R² = ' +
    resultF3(fit.r2) + '，' + QuarnStats.pText(fit.p) + '。';
  return r;
}

function buildFourPL(table, payload) {
  var v = xyVariables(table, payload);
  if (!v) return undefined;
  var fit = QuarnStats.fourPL(columnValues(v.x), columnValues(v.y));
  if (fit.error) {
    toast(fit.error);
    return undefined;
  }
  var r = resultBase('四参数拟合 · ' + v.yName + ' ~ ' + v.xName, '非线性拟合', '四参数 Logistic', table.id);
  r.sections.push(tableSection('拟合参数', ['参数', '估计值'], [
    ['Bottom', resultF4(fit.bottom)],
    ['Top', resultF4(fit.top)],
    ['logEC50', resultF4(fit.logEC50)],
    ['EC50', resultF4(fit.ec50)],
    ['Hill 斜率', resultF4(fit.hill)],
    ['R²', resultF4(fit.r2)],
    ['n', resultInt(fit.n)]
  ]));
  r.note = '<b>方程：</b>' + esc(fit.equation) + '<br><b>EC50 =</b> ' + resultF4(fit.ec50) + '（与 X 同单位）。';
  return r;
}

var RESULT_BUILDERS = {
  desc: function (table) { return buildDesc(table); },
  ttest: buildTTest,
  anova: function (table) { return buildAnova(table); },
  corr: buildCorr,
  linear: buildLinear,
  fourpl: buildFourPL
};

// An absent payload counts as empty; an absent table or an unknown kind
// gives nothing.
function rebuildByKind(kind, payload, table) {
  if (!table || !Object.prototype.hasOwnProperty.call(RESULT_BUILDERS, kind)) return undefined;
  return RESULT_BUILDERS[kind](table, isRecord(payload) ? payload : {});
}
