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
      ].concat(isFinite(mw.pExact) ? [['精确 P', resultP(mw.pExact)]] : [])));
    }
    if (isFinite(t.pStudent)) {
      r.sections.push(tableSection('补充：Student t 检验（假设方差齐）', MEASURE_HEAD, [
        ['t', resultF4(t.tStudent)],
        ['df', resultF2(t.dfStudent)],
        ['P 值', resultP(t.pStudent)]
      ]));
    }
  }
  r.sections.push(paired
    ? assumptionSection([{ name: '差值（A − B）', values: pairedDifferences(valuesA, valuesB) }], false, 'ttest')
    : assumptionSection([{ name: nameA, values: valuesA }, { name: nameB, values: valuesB }], true, 'ttest'));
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

// The differences of the rows where both columns hold a value.
function pairedDifferences(a, b) {
  var out = [];
  for (var i = 0; i < Math.min(a.length, b.length); i++) {
    var x = a[i], y = b[i];
    if (typeof x === 'number' && isFinite(x) && typeof y === 'number' && isFinite(y)) out.push(x - y);
  }
  return out;
}

// The assumption checks shown beside a parametric test: Shapiro–Wilk on each
// group, Brown–Forsythe across the groups (when there are several), and one
// line that reads them.
var ASSUMPTION_READINGS = {
  fine: '未见偏离正态，方差齐：参数检验的前提成立。',
  normal: '未见偏离正态：参数检验的前提成立。',
  normality: '至少一组偏离正态：建议参考非参数检验。',
  spreadTTest: '方差不齐：Welch t 检验不要求方差齐。',
  spread: '方差不齐：建议参考非参数检验，或谨慎解读 ANOVA。',
  both: '偏离正态且方差不齐：建议参考非参数检验。',
  unknown: '有效数值太少，无法完成前提检验。'
};

function assumptionSection(groups, withSpread, kind) {
  var rows = [];
  var tested = 0, departs = false, unequal = false;
  groups.forEach(function (group) {
    var sw = QuarnStats.shapiroWilk(group.values);
    if (sw.error) {
      rows.push(['Shapiro–Wilk 正态性', group.name, '—', resultP(NaN)]);
      return;
    }
    tested += 1;
    if (sw.p < 0.05) departs = true;
    rows.push(['Shapiro–Wilk 正态性', group.name, 'W = ' + resultF3(sw.W), resultP(sw.p)]);
  });
  var spreadKnown = !withSpread;
  if (withSpread) {
    var bf = QuarnStats.brownForsythe(groups);
    if (bf.error) {
      rows.push(['Brown–Forsythe 方差齐性', '全部组', '—', resultP(NaN)]);
    } else {
      spreadKnown = isFinite(bf.p);
      if (bf.p < 0.05) unequal = true;
      rows.push(['Brown–Forsythe 方差齐性', '全部组',
        'F(' + resultInt(bf.df1) + ', ' + resultInt(bf.df2) + ') = ' + resultF3(bf.F), resultP(bf.p)]);
    }
  }
  var reading = !tested || !spreadKnown ? ASSUMPTION_READINGS.unknown
    : departs && unequal ? ASSUMPTION_READINGS.both
    : departs ? ASSUMPTION_READINGS.normality
    : unequal ? (kind === 'ttest' ? ASSUMPTION_READINGS.spreadTTest : ASSUMPTION_READINGS.spread)
    : withSpread ? ASSUMPTION_READINGS.fine : ASSUMPTION_READINGS.normal;
  rows.push(['解读', reading, '', '']);
  return tableSection('前提检验', ['检验', '对象', '统计量', 'P 值'], rows);
}

// The post-hoc methods of the ANOVA dialog; Bonferroni keeps the page it has always had.
var POSTHOC_LABELS = {
  bonferroni: { subtitle: 'Bonferroni 事后比较', section: '事后比较（Bonferroni 校正）', note: '对分组差异显著（Bonferroni 校正后）。' },
  tukey: { subtitle: 'Tukey 事后比较', section: '事后比较（Tukey 检验）', note: '对分组差异显著（Tukey 检验）。' },
  dunnett: { subtitle: 'Dunnett 事后比较', section: '事后比较（Dunnett 检验，与对照组比较）', note: '个分组与对照组差异显著（Dunnett 检验）。' },
  'holm-sidak': { subtitle: 'Holm–Šidák 事后比较', section: '事后比较（Holm–Šidák 校正）', note: '对分组差异显著（Holm–Šidák 校正后）。' }
};

function anovaGroups(table) {
  return tableGroups(table).map(function (group) {
    return { name: recordName(group), values: columnValues(group) };
  });
}

function buildAnova(table, payload) {
  var options = isRecord(payload) ? payload : {};
  if (options.nonparametric) return buildKruskal(table);
  var method = Object.prototype.hasOwnProperty.call(POSTHOC_LABELS, options.posthoc) ? options.posthoc : 'bonferroni';
  var groups = anovaGroups(table);
  var res = QuarnStats.anova1(groups);
  if (res.error) {
    toast(res.error);
    return undefined;
  }
  var post = null;
  if (method !== 'bonferroni') {
    var control = Number.isInteger(options.control) && options.control >= 0 && options.control < groups.length ? options.control : 0;
    post = QuarnStats.posthoc(groups, method, control);
    if (post.error) {
      toast(post.error);
      return undefined;
    }
  }
  var labels = POSTHOC_LABELS[method];
  var r = resultBase('单因素 ANOVA · ' + recordName(table), '单因素 ANOVA', labels.subtitle, table.id);
  r.sections.push(tableSection('描述统计', GROUP_HEAD, res.groups.map(function (g) {
    return [g.name, resultInt(g.n), resultF4(g.mean), resultF4(g.sd), resultF4(g.sem)];
  })));
  r.sections.push(tableSection('方差分析表', ['来源', '平方和 SS', 'df', '均方 MS', 'F', 'P 值'], [
    ['组间', resultF4(res.ssB), resultInt(res.dfB), resultF4(res.msB), resultF4(res.F), resultP(res.p)],
    ['组内（误差）', resultF4(res.ssW), resultInt(res.dfW), resultF4(res.msW), '', ''],
    ['总计', resultF4(res.ssB + res.ssW), resultInt(res.dfB + res.dfW), '', '', '']
  ]));
  var significantPairs = 0;
  if (!post) {
    r.sections.push(tableSection(labels.section, ['比较', '均值差', 't', '校正 P', '显著性'],
      res.pairs.map(function (pair) {
        if (pair.p < 0.05) significantPairs += 1;
        return [pair.a + ' vs ' + pair.b, resultF3(pair.diff), resultF3(pair.t), resultP(pair.p), QuarnStats.stars(pair.p)];
      })));
  } else {
    r.sections.push(tableSection(labels.section,
      ['比较', '均值差', '95% CI', method === 'tukey' ? 'q' : 't', '校正 P', '显著性'],
      post.pairs.map(function (pair) {
        if (pair.p < 0.05) significantPairs += 1;
        return [pair.a + ' vs ' + pair.b, resultF3(pair.diff), '[' + resultF3(pair.ciLow) + ', ' + resultF3(pair.ciHigh) + ']',
          resultF3(pair.stat), resultP(pair.p), QuarnStats.stars(pair.p)];
      })));
  }
  r.sections.push(assumptionSection(groups.filter(function (g) { return QuarnStats.clean(g.values).length > 0; }), true, 'anova'));
  // The compared pairs by group index, for graphs made from this result.
  r.pairs = post ? namedPairIndexes(tableGroups(table), post.pairs) : anovaPairIndexes(tableGroups(table), res);
  r.note = '<b>结论：</b>F(' + resultInt(res.dfB) + ', ' + resultInt(res.dfW) + ') = ' + resultF3(res.F) + '，' +
    QuarnStats.pText(res.p) + '，η² = ' + resultF3(res.eta2) + '。' +
    (res.p < 0.05 ? '共 ' + significantPairs + ' ' + labels.note : '各组均值差异未达到统计学显著。');
  return r;
}

// Kruskal–Wallis with Dunn's comparisons: the ANOVA dialog's "非参数" choice.
function buildKruskal(table) {
  var res = QuarnStats.kruskal(anovaGroups(table));
  if (res.error) {
    toast(res.error);
    return undefined;
  }
  var r = resultBase('Kruskal–Wallis · ' + recordName(table), '非参数检验', 'Kruskal–Wallis 检验，Dunn 事后比较', table.id);
  r.sections.push(tableSection('秩统计', ['组别', 'n', '平均秩', '中位数'], res.groups.map(function (g) {
    return [g.name, resultInt(g.n), resultF4(g.meanRank), resultF4(g.median)];
  })));
  r.sections.push(tableSection('检验结果', MEASURE_HEAD, [
    ['H', resultF4(res.H)],
    ['df', resultInt(res.df)],
    ['P 值', resultP(res.p)],
    ['显著性', QuarnStats.stars(res.p)]
  ]));
  var significantPairs = 0;
  r.sections.push(tableSection('Dunn 事后比较（Bonferroni 校正）', ['比较', '平均秩差', 'z', '校正 P', '显著性'],
    res.pairs.map(function (pair) {
      if (pair.p < 0.05) significantPairs += 1;
      return [pair.a + ' vs ' + pair.b, resultF3(pair.diff), resultF3(pair.z), resultP(pair.p), QuarnStats.stars(pair.p)];
    })));
  r.note = '<b>结论：</b>H(' + resultInt(res.df) + ') = ' + resultF3(res.H) + '，' + QuarnStats.pText(res.p) + '。' +
    (res.p < 0.05 ? '共 ' + significantPairs + ' 对分组差异显著（Dunn 检验，Bonferroni 校正后）。' : '各组分布差异未达到统计学显著。');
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

// Post-hoc pairs name their groups: each name is found among the table's
// groups (the first of that name).
function namedPairIndexes(groups, pairs) {
  var names = groups.map(recordName);
  return (pairs || []).map(function (pair) {
    return { a: names.indexOf(pair.a), b: names.indexOf(pair.b), p: pair.p };
  }).filter(function (pair) { return pair.a >= 0 && pair.b >= 0; });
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
    ['截距', resultF4(fit.intercept), resultF4(fit.seIntercept), resultF3(fit.tIntercept), resultP(fit.pIntercept)]
  ]));
  r.sections.push(tableSection('拟合优度', MEASURE_HEAD, [
    ['R²', resultF4(fit.r2)],
    ['n', resultInt(fit.n)],
    ['残差标准误', resultF4(fit.se)]
  ]));
  r.sections.push(tableSection('95% 置信区间', ['参数', '下限', '上限'], [
    ['斜率', resultF4(fit.ciSlope[0]), resultF4(fit.ciSlope[1])],
    ['截距', resultF4(fit.ciIntercept[0]), resultF4(fit.ciIntercept[1])]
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
  var interval = function (ci) { return '[' + resultF3(ci[0]) + ', ' + resultF3(ci[1]) + ']'; };
  r.sections.push(tableSection('标准误与 95% 置信区间', ['参数', '估计值', '标准误', '95% CI'], [
    ['Bottom', resultF4(fit.bottom), resultF4(fit.se.bottom), interval(fit.ci.bottom)],
    ['Top', resultF4(fit.top), resultF4(fit.se.top), interval(fit.ci.top)],
    ['logEC50', resultF4(fit.logEC50), resultF4(fit.se.logEC50), interval(fit.ci.logEC50)],
    ['EC50', resultF4(fit.ec50), '—', interval(fit.ec50Ci)],
    ['Hill 斜率', resultF4(fit.hill), resultF4(fit.se.hill), interval(fit.ci.hill)]
  ]));
  r.note = '<b>方程：</b>' + esc(fit.equation) + '<br><b>EC50 =</b> ' + resultF4(fit.ec50) + '（与 X 同单位）。';
  return r;
}

// Two-way ANOVA of a grouped table: the rows' levels are factor A, the
// column groups factor B. Type III sums of squares, so an unbalanced design
// is read as it is; an empty cell is the engine's to refuse, and the toast
// names the cells that are empty.
var ANOVA2_SOURCES = { A: 'A（行）', B: 'B（列组）', AB: 'A × B 交互', residual: '残差' };

function buildAnova2(table) {
  if (!isGroupedTable(table)) {
    toast('双因素 ANOVA 需要分组表（双因素）');
    return undefined;
  }
  var design = groupedDesign(table);
  var res = QuarnStats.anova2(design.cells);
  if (res.error) {
    var empty = design.cells.filter(function (cell) { return !QuarnStats.clean(cell.values).length; }).map(function (cell) {
      return design.levelsA[cell.a] + ' × ' + design.levelsB[cell.b];
    });
    toast('双因素 ANOVA：' + res.error + (empty.length ? '（空单元格：' + empty.join('、') + '）' : ''));
    return undefined;
  }
  var r = resultBase('双因素 ANOVA · ' + recordName(table), '双因素 ANOVA', 'Type III 平方和，Šidák 事后比较', table.id);
  r.sections.push(tableSection('单元格统计', ['A（行）', 'B（列组）', 'n', '均值', 'SD', 'SEM'], res.cells.map(function (c) {
    return [design.levelsA[c.a], design.levelsB[c.b], resultInt(c.n), resultF4(c.mean), resultF4(c.sd), resultF4(c.sem)];
  })));
  var rows = {};
  res.rows.forEach(function (row) { rows[row.source] = row; });
  r.sections.push(tableSection('方差分析表（Type III）', ['来源', '平方和 SS', 'df', '均方 MS', 'F', 'P 值'],
    ['A', 'B', 'AB', 'residual'].filter(function (key) { return rows[key]; }).map(function (key) {
      var row = rows[key];
      return key === 'residual'
        ? [ANOVA2_SOURCES[key], resultF4(row.ss), resultInt(row.df), resultF4(row.ms), '', '']
        : [ANOVA2_SOURCES[key], resultF4(row.ss), resultInt(row.df), resultF4(row.ms), resultF4(row.F), resultP(row.p)];
    })));
  var significantPairs = 0;
  r.sections.push(tableSection('列组比较（各行水平内，Šidák 校正）', ['A（行）', '比较', '均值差', '95% CI', 't', '校正 P', '显著性'],
    res.pairs.map(function (pair) {
      if (pair.p < 0.05) significantPairs += 1;
      return [design.levelsA[pair.level], design.levelsB[pair.a] + ' vs ' + design.levelsB[pair.b], resultF3(pair.diff),
        '[' + resultF3(pair.ciLow) + ', ' + resultF3(pair.ciHigh) + ']', resultF3(pair.stat), resultP(pair.p), QuarnStats.stars(pair.p)];
    })));
  var dfResidual = rows.residual ? rows.residual.df : NaN;
  var effect = function (key, label) {
    var row = rows[key];
    return label + '：F(' + resultInt(row.df) + ', ' + resultInt(dfResidual) + ') = ' + resultF3(row.F) + '，' + QuarnStats.pText(row.p);
  };
  r.note = '<b>结论：</b>' + effect('A', 'A（行）') + '；' + effect('B', 'B（列组）') + '；' + effect('AB', '交互') + '。' +
    '共 ' + significantPairs + ' 对列组差异显著（Šidák 校正后）。';
  return r;
}

var RESULT_BUILDERS = {
  desc: function (table) { return buildDesc(table); },
  ttest: buildTTest,
  anova: buildAnova,
  anova2: function (table) { return buildAnova2(table); },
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
