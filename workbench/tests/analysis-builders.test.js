'use strict';
// The six analysis builders on the demonstration tables and small made-up
// tables: every text of the result record. The expected numbers were worked
// out by hand from the R reference fixture (engine/tests/fixtures/
// stats_reference.json, cases named below) or, for the demonstration tables,
// from the data itself; they are written out here, never taken from the code.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadStatsPage } = require('./load-stats');
const { plain } = require('./load-core');

const P = (t, sig) => ({ t, sig });
const col = (name, values, isX) => (isX ? { name, isX: true, values } : { name, values });
const table = (columns, type = 'column', name = '表') => ({ id: 't1', name, type, columns });

// fixture "tTest: equal sizes" (= "mannWhitney: no ties")
const EQUAL_A = [9.84, 10.21, 7.77, 10.73, 12.69, 9.18, 9.19, 10.17];
const EQUAL_B = [14.45, 13.46, 11.09, 11.6, 14.46, 16.06, 12.09, 16.13];
// fixture "tTest: ten pairs"
const PAIR_A = [120.41, 102.23, 133.78, 116.56, 121.53, 121.41, 121.17, 117.66, 129.02, 129.57];
const PAIR_B = [118.53, 92.5, 124.22, 114.73, 119.19, 113.51, 109.59, 103.18, 124.63, 120.65];
// fixtures "pearson/spearman/linear: rising, fifteen points" and "falling"
const XS = [5.19, 1.79, 1.96, 0.43, 4.36, 0.16, 6.16, 1.23, 2.23, 4.96, 5.05, 3.09, 8.95, 9.42, 4.69];
const RISING = [3.41, 2.9, 1.42, 1.76, 5.23, 4.61, 6.2, 2.44, 3.7, 4.97, 6.12, 2.77, 10.6, 9.05, 8.03];
const FALLING = [6.08, 5.45, 6.89, 10.76, 8.33, 9.46, 7.22, 9.8, 5.21, 7.93, 9.83, 3.89, 4.32, 6.29, 10.21];

const WELCH_EQUAL = [
  { title: '检验结果', type: 'table', head: ['指标', '值'], rows: [
    ['t 值', '-4.337'], ['自由度 df', '13'], ['P 值', P('8.3e-4', true)], ['均值差 (A − B)', '-3.695'],
    ['均值差标准误', '0.8519'], ['95% CI', '[-5.54, -1.85]'], ['显著性', '***']] },
  { title: '非参数补充（Mann-Whitney U）', type: 'table', head: ['指标', '值'], rows: [
    ['U', '3'], ['z', '-2.99'], ['P 值', P('0.0028', true)], ['中位数（A / B）', '10 / 14'],
    // R: wilcox.test(A, B)$p.value = 0.001087801 (exact, no ties)
    ['精确 P', P('0.0011', true)]] },
  { title: '补充：Student t 检验（假设方差齐）', type: 'table', head: ['指标', '值'], rows: [
    ['t', '-4.337'], ['df', '14'], ['P 值', P('6.8e-4', true)]] },
  // R: shapiro.test(A) W = 0.94811, p = 0.6921; shapiro.test(B) W = 0.918, p = 0.4167;
  // car::leveneTest(center = median) F = 1.71 on 1 and 14 df, p = 0.2120
  { title: '前提检验', type: 'table', head: ['检验', '对象', '统计量', 'P 值'], rows: [
    ['Shapiro–Wilk 正态性', '对照', 'W = 0.948', P('0.6921', false)],
    ['Shapiro–Wilk 正态性', '处理', 'W = 0.918', P('0.4167', false)],
    ['Brown–Forsythe 方差齐性', '全部组', 'F(1, 14) = 1.71', P('0.2120', false)],
    ['解读', '未见偏离正态，方差齐：参数检验的前提成立。', '', '']] },
];

const CASES = [
  {
    what: 'descriptive statistics: an empty group has no row, a single value no SD or SEM',
    kind: 'desc',
    table: table([col('α', [4.2, null, 3.1, 5.8, null, 2.9, 4.4, 6, 3.3]), col('空', [null, null]), col('一个', [7.5]),
      col('两个', [10.5, 7.25])], 'column', '描述表'),
    expect: {
      name: '描述统计 · 描述表', kindLabel: '描述统计', subtitle: '均值、标准差与标准误',
      sections: [{ title: '汇总', type: 'table', head: ['组别', 'n', '均值', 'SD', 'SEM', '中位数', '最小值', '最大值'], rows: [
        ['α', '7', '4.243', '1.261', '0.4765', '4.2', '2.9', '6'],
        ['一个', '1', '7.5', '—', '—', '7.5', '7.5', '7.5'],
        ['两个', '2', '8.875', '2.298', '1.625', '8.875', '7.25', '10.5']] }],
      note: 'SD 为标准差，SEM 为标准误（SD / √n）。缺失值不参与计算。',
    },
  },
  {
    what: 't test (Welch) with A below B, the Mann-Whitney and Student sections',
    kind: 'ttest', payload: { kind: 'ttest', a: 0, b: 1, paired: false },
    table: table([col('对照', EQUAL_A), col('处理', EQUAL_B)]),
    expect: {
      name: 't 检验 · 对照 vs 处理', kindLabel: 't 检验', subtitle: 'Welch 非配对 t 检验',
      sections: [{ title: '组统计', type: 'table', head: ['组别', 'n', '均值', 'SD', 'SEM'], rows: [
        ['对照', '8', '9.973', '1.422', '0.5029'], ['处理', '8', '13.67', '1.945', '0.6876']] }].concat(WELCH_EQUAL),
      note: '<b>结论：</b>两组差异具有统计学意义（P = 8.3e-4），对照 低于 处理，均值差 -3.7。',
    },
  },
  {
    what: 't test with A above B; the X column is not a group; names escaped in the note',
    kind: 'ttest', payload: { kind: 'ttest', a: 1, b: 0, paired: false },
    table: table([col('X', [1, 2, 3], true), col('a<b>&', EQUAL_A), col('处理', EQUAL_B)], 'xy'),
    expect: {
      name: 't 检验 · 处理 vs a<b>&',
      note: '<b>结论：</b>两组差异具有统计学意义（P = 8.3e-4），处理 高于 a&lt;b&gt;&amp;，均值差 3.7。',
    },
  },
  {
    what: 'paired t test: no non-parametric sections, the paired sentence',
    kind: 'ttest', payload: { kind: 'ttest', a: 0, b: 1, paired: true },
    table: table([col('前', PAIR_A), col('后', PAIR_B)]),
    expect: {
      name: 't 检验 · 前 vs 后', subtitle: '配对 t 检验',
      sections: [
        { title: '组统计', type: 'table', head: ['组别', 'n', '均值', 'SD', 'SEM'], rows: [
          ['前', '10', '121.3', '8.718', '2.757'], ['后', '10', '114.1', '10.05', '3.177']] },
        { title: '检验结果', type: 'table', head: ['指标', '值'], rows: [
          ['t 值', '5.189'], ['自由度 df', '9'], ['P 值', P('5.7e-4', true)], ['均值差 (A − B)', '7.261'],
          ['均值差标准误', '1.399'], ['95% CI', '[4.1, 10.4]'], ['显著性', '***']] },
        // R: shapiro.test(前 − 后) W = 0.916, p = 0.3284
        { title: '前提检验', type: 'table', head: ['检验', '对象', '统计量', 'P 值'], rows: [
          ['Shapiro–Wilk 正态性', '差值（A − B）', 'W = 0.916', P('0.3284', false)],
          ['解读', '未见偏离正态：参数检验的前提成立。', '', '']] }],
      note: '<b>结论：</b>两组差异具有统计学意义（P = 5.7e-4），前 高于 后，均值差 7.26。 配对分析仅纳入两组都有数值的行。',
    },
  },
  {
    what: 't test on two constant groups: P "—", no stars, no Student section, not significant',
    kind: 'ttest', payload: { kind: 'ttest', a: 0, b: 1, paired: false },
    table: table([col('a', [0.1, 0.1, 0.1]), col('b', [0.2, 0.2, 0.2, 0.2])]),
    expect: {
      sectionTitles: ['组统计', '检验结果', '非参数补充（Mann-Whitney U）', '前提检验'],
      cells: { '检验结果': [['P 值', P('—', false)], ['显著性', '']],
        // ties everywhere: no exact P; constant groups cannot be checked
        '非参数补充（Mann-Whitney U）': [['U', '0'], ['z', '-2.25'], ['P 值', P('0.0247', true)], ['中位数（A / B）', '0.1 / 0.2']],
        '前提检验': [['Brown–Forsythe 方差齐性', '全部组', 'F(1, 5) = —', P('—', false)],
          ['解读', '有效数值太少，无法完成前提检验。', '', '']] },
      note: '<b>结论：</b>未发现两组间差异具有统计学意义（P = —）。',
    },
  },
  {
    what: 'ANOVA (fixture "three equal groups"): one pair not significant, two significant',
    kind: 'anova',
    table: table([col('对照', [10.42, 10.9, 11.66, 9.36, 10.32, 12.3]), col('低剂量', [14.3, 11.32, 10.71, 11.63, 9.61, 9.91]),
      col('高剂量', [15, 14.5, 16.18, 16.84, 13.42, 14.89])], 'column', '三组'),
    expect: {
      name: '单因素 ANOVA · 三组', kindLabel: '单因素 ANOVA', subtitle: 'Bonferroni 事后比较',
      sections: [
        { title: '描述统计', type: 'table', head: ['组别', 'n', '均值', 'SD', 'SEM'], rows: [
          ['对照', '6', '10.83', '1.043', '0.426'], ['低剂量', '6', '11.25', '1.687', '0.6887'], ['高剂量', '6', '15.14', '1.218', '0.4974']] },
        { title: '方差分析表', type: 'table', head: ['来源', '平方和 SS', 'df', '均方 MS', 'F', 'P 值'], rows: [
          ['组间', '67.82', '2', '33.91', '18.77', P('< 0.0001', true)],
          ['组内（误差）', '27.09', '15', '1.806', '', ''],
          ['总计', '94.92', '17', '', '', '']] },
        { title: '事后比较（Bonferroni 校正）', type: 'table', head: ['比较', '均值差', 't', '校正 P', '显著性'], rows: [
          ['对照 vs 低剂量', '-0.42', '-0.541', P('1.0000', false), 'ns'],
          ['对照 vs 高剂量', '-4.31', '-5.56', P('1.6e-4', true), '***'],
          ['低剂量 vs 高剂量', '-3.89', '-5.02', P('4.6e-4', true), '***']] },
        { title: '前提检验', type: 'table', head: ['检验', '对象', '统计量', 'P 值'], rows: [
          ['Shapiro–Wilk 正态性', '对照', 'W = 0.979', P('0.9478', false)],
          ['Shapiro–Wilk 正态性', '低剂量', 'W = 0.887', P('0.3018', false)],
          ['Shapiro–Wilk 正态性', '高剂量', 'W = 0.968', P('0.8784', false)],
          ['Brown–Forsythe 方差齐性', '全部组', 'F(2, 15) = 0.317', P('0.7332', false)],
          ['解读', '未见偏离正态，方差齐：参数检验的前提成立。', '', '']] }],
      note: '<b>结论：</b>F(2, 15) = 18.8，P < 0.0001，η² = 0.715。共 2 对分组差异显著（Bonferroni 校正后）。',
    },
  },
  {
    // R: TukeyHSD(aov(y ~ g)): diffs 0.42, 4.31, 3.89 (the other way round), lwr/upr ∓2.0155,
    // p adj 0.8523947, 0.0001533, 0.0004254
    what: 'ANOVA with Tukey comparisons: intervals, q and adjusted P',
    kind: 'anova', payload: { kind: 'anova', posthoc: 'tukey', control: 0, nonparametric: false },
    table: table([col('对照', [10.42, 10.9, 11.66, 9.36, 10.32, 12.3]), col('低剂量', [14.3, 11.32, 10.71, 11.63, 9.61, 9.91]),
      col('高剂量', [15, 14.5, 16.18, 16.84, 13.42, 14.89])], 'column', '三组'),
    expect: {
      subtitle: 'Tukey 事后比较',
      sectionTitles: ['描述统计', '方差分析表', '事后比较（Tukey 检验）', '前提检验'],
      cells: { '事后比较（Tukey 检验）': [
        ['对照 vs 低剂量', '-0.42', '[-2.44, 1.6]', '0.765', P('0.8524', false), 'ns'],
        ['对照 vs 高剂量', '-4.31', '[-6.33, -2.3]', '7.86', P('1.5e-4', true), '***'],
        ['低剂量 vs 高剂量', '-3.89', '[-5.91, -1.88]', '7.09', P('4.3e-4', true), '***']] },
      note: '<b>结论：</b>F(2, 15) = 18.8，P < 0.0001，η² = 0.715。共 2 对分组差异显著（Tukey 检验）。',
    },
  },
  {
    what: 'ANOVA with Dunnett comparisons against the chosen control, listed control first',
    kind: 'anova', payload: { kind: 'anova', posthoc: 'dunnett', control: 2 },
    table: table([col('对照', [10.42, 10.9, 11.66, 9.36, 10.32, 12.3]), col('低剂量', [14.3, 11.32, 10.71, 11.63, 9.61, 9.91]),
      col('高剂量', [15, 14.5, 16.18, 16.84, 13.42, 14.89])], 'column', '三组'),
    expect: {
      subtitle: 'Dunnett 事后比较',
      sectionTitles: ['描述统计', '方差分析表', '事后比较（Dunnett 检验，与对照组比较）', '前提检验'],
      note: '<b>结论：</b>F(2, 15) = 18.8，P < 0.0001，η² = 0.715。共 2 个分组与对照组差异显著（Dunnett 检验）。',
    },
  },
  {
    // R: kruskal.test: chi-squared = 10.772, df = 2, p-value = 0.00458
    what: 'the nonparametric choice: Kruskal–Wallis with Dunn comparisons',
    kind: 'anova', payload: { kind: 'anova', posthoc: 'tukey', nonparametric: true },
    table: table([col('对照', [10.42, 10.9, 11.66, 9.36, 10.32, 12.3]), col('低剂量', [14.3, 11.32, 10.71, 11.63, 9.61, 9.91]),
      col('高剂量', [15, 14.5, 16.18, 16.84, 13.42, 14.89])], 'column', '三组'),
    expect: {
      name: 'Kruskal–Wallis · 三组', kindLabel: '非参数检验', subtitle: 'Kruskal–Wallis 检验，Dunn 事后比较',
      sections: [
        { title: '秩统计', type: 'table', head: ['组别', 'n', '平均秩', '中位数'], rows: [
          ['对照', '6', '6.333', '10.66'], ['低剂量', '6', '6.833', '11.02'], ['高剂量', '6', '15.33', '14.95']] },
        { title: '检验结果', type: 'table', head: ['指标', '值'], rows: [
          ['H', '10.77'], ['df', '2'], ['P 值', P('0.0046', true)], ['显著性', '**']] },
        { title: 'Dunn 事后比较（Bonferroni 校正）', type: 'table', head: ['比较', '平均秩差', 'z', '校正 P', '显著性'], rows: [
          ['对照 vs 低剂量', '-0.5', '-0.162', P('1.0000', false), 'ns'],
          ['对照 vs 高剂量', '-9', '-2.92', P('0.0105', true), '*'],
          ['低剂量 vs 高剂量', '-8.5', '-2.76', P('0.0175', true), '*']] }],
      note: '<b>结论：</b>H(2) = 10.8，P = 0.0046。共 2 对分组差异显著（Dunn 检验，Bonferroni 校正后）。',
    },
  },
  {
    what: 'ANOVA not significant (fixture "unequal groups..."): the empty group is left out everywhere',
    kind: 'anova',
    table: table([col('A', [20.68, 15.34, 24.19, 22.45, 14.27, null]), col('empty', [null, null]),
      col('B', [17.4, 20.21, 19.23, 19.52, 24.97, 19.4, 25.44, 26.42, 20.26]), col('C', [25.5]), col('D', [19.63, 15.29, 21.71, 14.85])]),
    expect: {
      cells: {
        '描述统计': [['A', '5', '19.39', '4.378', '1.958'], ['B', '9', '21.43', '3.264', '1.088'], ['C', '1', '25.5', '—', '—'],
          ['D', '4', '17.87', '3.348', '1.674']],
        '方差分析表': [['组间', '66.22', '3', '22.07', '1.694', P('0.2111', false)], ['组内（误差）', '195.5', '15', '13.03', '', ''],
          ['总计', '261.7', '18', '', '', '']],
        '事后比较（Bonferroni 校正）': [['A vs B', '-2.04', '-1.01', P('1.0000', false), 'ns'], ['A vs C', '-6.11', '-1.55', P('0.8578', false), 'ns'],
          ['A vs D', '1.52', '0.626', P('1.0000', false), 'ns'], ['B vs C', '-4.07', '-1.07', P('1.0000', false), 'ns'],
          ['B vs D', '3.56', '1.64', P('0.7310', false), 'ns'], ['C vs D', '7.63', '1.89', P('0.4692', false), 'ns']],
      },
      note: '<b>结论：</b>F(3, 15) = 1.69，P = 0.2111，η² = 0.253。各组均值差异未达到统计学显著。',
    },
  },
  {
    what: 'correlation, strong and positive (fixture "rising, fifteen points")',
    kind: 'corr', payload: { kind: 'corr', x: 0, y: 1 },
    table: table([col('mRNA', XS, true), col('蛋白', RISING)], 'xy'),
    expect: {
      name: '相关性 · mRNA × 蛋白', kindLabel: '相关性分析', subtitle: 'Pearson / Spearman',
      sections: [
        { title: '相关系数', type: 'table', head: ['方法', '系数', 'n', 'P 值', 'R²', '显著性'], rows: [
          ['Pearson r', '0.843', '15', P('< 0.0001', true), '0.7107', '***']] },
        { title: '秩相关', type: 'table', head: ['方法', '系数', 'n', 'P 值', '显著性'], rows: [
          ['Spearman ρ', '0.7571', '15', P('0.0011', true), '**']] }],
      note: '<b>结论：</b>mRNA 与 蛋白 呈强正相关（r = 0.843，P < 0.0001）。',
    },
  },
  {
    what: 'correlation, weak and negative, not significant (fixture "falling")',
    kind: 'corr', payload: { kind: 'corr', x: 0, y: 1 },
    table: table([col('x', XS), col('y', FALLING)]),
    expect: {
      cells: { '相关系数': [['Pearson r', '-0.3638', '15', P('0.1825', false), '0.1324', 'ns']],
        '秩相关': [['Spearman ρ', '-0.3071', '15', P('0.2655', false), 'ns']] },
      note: '<b>结论：</b>x 与 y 呈弱负相关（r = -0.364，P = 0.1825）。',
    },
  },
  {
    // r = -1/2 exactly; with one degree of freedom P(|T| > 1/√3) = 2/3.
    what: 'correlation r = -0.5: "中等" then "负"',
    kind: 'corr', payload: { kind: 'corr', x: 0, y: 1 },
    table: table([col('x', [1, 2, 3]), col('y', [2, 3, 1])]),
    expect: { note: '<b>结论：</b>x 与 y 呈中等负相关（r = -0.5，P = 0.6667）。' },
  },
  {
    what: 'correlation with a constant column (fixture "constant column"): NaN r reads weak and negative',
    kind: 'corr', payload: { kind: 'corr', x: 0, y: 1 },
    table: table([col('x', [1, 2, 3, 4, 5, 6]), col('c', [0.1, 0.1, 0.1, 0.1, 0.1, 0.1])]),
    expect: {
      cells: { '相关系数': [['Pearson r', '—', '6', P('—', false), '—', '']] },
      note: '<b>结论：</b>x 与 c 呈弱负相关（r = —，P = —）。',
    },
  },
  {
    what: 'linear regression with a falling slope written after the plus sign (fixture "falling")',
    kind: 'linear', payload: { kind: 'linear', x: 0, y: 1 },
    table: table([col('剂量', XS, true), col('反应', FALLING)], 'xy'),
    expect: {
      name: '线性回归 · 反应 ~ 剂量', kindLabel: '线性回归', subtitle: '最小二乘拟合',
      sections: [
        { title: '回归参数', type: 'table', head: ['参数', '估计值', '标准误', 't', 'P 值'], rows: [
          // R: summary(lm): intercept SE 0.9886, t 8.693, P 8.9e-7; confint: [-0.7323, 0.1543], [6.459, 10.73]
          ['斜率', '-0.289', '0.2052', '-1.41', P('0.1825', false)], ['截距', '8.594', '0.9886', '8.69', P('< 0.0001', true)]] },
        { title: '拟合优度', type: 'table', head: ['指标', '值'], rows: [['R²', '0.1324'], ['n', '15'], ['残差标准误', '2.16']] },
        { title: '95% 置信区间', type: 'table', head: ['参数', '下限', '上限'], rows: [
          ['斜率', '-0.7323', '0.1543'], ['截距', '6.459', '10.73']] }],
      note: '<b>方程：</b>Y = 8.594 + -0.289 × X，R² = 0.132，P = 0.1825。',
    },
  },
  {
    what: 'linear regression on the row numbers of a column table: empty cells drop their rows',
    kind: 'linear', payload: { kind: 'linear', x: -1, y: 0 },
    table: table([col('y', [3, null, 7, 9, 11, null]), col('z', [1, 1, 1, 1, 1, 1, 1])]),
    // rows 1, 3, 4, 5 against 3, 7, 9, 11: the line 1 + 2x exactly.
    expect: {
      name: '线性回归 · y ~ 行号',
      cells: { '回归参数': [['斜率', '2', '0', '—', P('—', false)], ['截距', '1', '0', '—', P('—', false)]],
        '拟合优度': [['R²', '1'], ['n', '4'], ['残差标准误', '0']] },
    },
  },
  {
    what: 'four-parameter logistic fit on falling data (fixture "fourPL: falling")',
    kind: 'fourpl', payload: { kind: 'fourpl', x: 0, y: 1 },
    table: table([col('浓度', [0.1, 0.3, 1, 3, 10, 30, 100, 300, 1000], true), col('存活', [93.98, 98.48, 91.61, 85.31, 63.91, 45.28, 23.41, 13.77, 11.94])], 'xy'),
    expect: {
      name: '四参数拟合 · 存活 ~ 浓度', kindLabel: '非线性拟合', subtitle: '四参数 Logistic',
      sections: [{ title: '拟合参数', type: 'table', head: ['参数', '估计值'], rows: [
        ['Bottom', '97.13'], ['Top', '9.196'], ['logEC50', '1.272'], ['EC50', '18.73'], ['Hill 斜率', '0.9613'], ['R²', '0.9973'], ['n', '9']] },
        // the engine's fixture checks these against summary(nls) on the same data
        { title: '标准误与 95% 置信区间', type: 'table', head: ['参数', '估计值', '标准误', '95% CI'], rows: [
          ['Bottom', '97.13', '1.823', '[92.4, 102]'], ['Top', '9.196', '2.549', '[2.64, 15.7]'],
          ['logEC50', '1.272', '0.04961', '[1.14, 1.4]'], ['EC50', '18.73', '—', '[14, 25.1]'],
          ['Hill 斜率', '0.9613', '0.1025', '[0.698, 1.22]']] }],
      note: '<b>方程：</b>Y = 97.1 + (-87.9) / (1 + 10^((1.272 − logX) × 0.961))<br><b>EC50 =</b> 18.73（与 X 同单位）。',
    },
  },
];

test('every builder writes the texts and numbers of its result', () => {
  const { ctx, toasts } = loadStatsPage();
  for (const c of CASES) {
    const r = plain(ctx.rebuildByKind(c.kind, c.payload, c.table));
    assert.deepEqual(toasts(), [], c.what);
    assert.equal(r.tableId, 't1', c.what);
    assert.match(r.id, /^r[0-9a-z]+$/, c.what);
    assert.match(r.date, /^\d{4}-\d\d-\d\d \d\d:\d\d$/, c.what);
    assert.equal(r.engine, undefined, c.what);
    for (const field of ['name', 'kindLabel', 'subtitle', 'sections', 'note']) {
      if (field in c.expect) assert.deepEqual(r[field], c.expect[field], c.what + ': ' + field);
    }
    if (c.expect.sectionTitles) assert.deepEqual(r.sections.map((s) => s.title), c.expect.sectionTitles, c.what);
    for (const [title, rows] of Object.entries(c.expect.cells || {})) {
      const section = r.sections.find((s) => s.title === title);
      assert.ok(section, c.what + ': section ' + title);
      for (const row of rows) {
        assert.deepEqual(section.rows.find((have) => have[0] === row[0]), row, c.what + ': ' + title + ' ' + row[0]);
      }
      if (rows.length > 2) assert.equal(section.rows.length, rows.length, c.what + ': rows of ' + title);
    }
  }
});

test('the demonstration results: ANOVA of the first table, correlation and regression of the third', () => {
  const { ctx } = loadStatsPage();
  const project = ctx.demoProject();
  ctx.demoResult(project);
  const results = plain(project.results);
  assert.deepEqual(results.map((r) => [r.name, r.tableId, r.engine, r.demo]), [
    ['单因素 ANOVA · 转染效率 · 四组', 't_demo_1', { kind: 'anova', payload: {} }, true],
    ['相关性 · mRNA 相对表达量 × 蛋白灰度值', 't_demo_3', { kind: 'corr', payload: { x: 0, y: 1 } }, true],
    ['线性回归 · 蛋白灰度值 ~ mRNA 相对表达量', 't_demo_3', { kind: 'linear', payload: { x: 0, y: 1 } }, true],
  ]);
  // Means of five values each, by hand: 61.9 / 5, 110.6 / 5, 194.2 / 5, 278.8 / 5.
  assert.deepEqual(results[0].sections[0].rows.map((row) => row.slice(0, 3)),
    [['对照', '5', '12.38'], ['低剂量', '5', '22.12'], ['中剂量', '5', '38.84'], ['高剂量', '5', '55.76']]);
  // Four groups whose every pair differs: all six comparisons significant.
  assert.equal(results[0].note, '<b>结论：</b>F(3, 16) = 1.89e+3，P < 0.0001，η² = 0.997。共 6 对分组差异显著（Bonferroni 校正后）。');
  assert.equal(results[1].note, '<b>结论：</b>mRNA 相对表达量 与 蛋白灰度值 呈强正相关（r = 0.999，P < 0.0001）。');
  assert.equal(results[2].note, '<b>方程：</b>Y = 0.2074 + 0.2124 × X，R² = 0.997，P < 0.0001。');
});

test('failures: each builder tells why in a toast and gives nothing', () => {
  const two = table([col('a', [1, 2, 3]), col('b', [2, 3, 4])]);
  const FAILURES = [
    ['desc', undefined, table([col('a', [null]), col('b', [])]), '没有可统计的数据'],
    ['ttest', { a: 0, b: 2 }, two, '请选择两个组'],
    ['ttest', {}, two, '请选择两个组'],
    ['ttest', { a: 0, b: 1 }, table([col('a', [1]), col('b', [2, 3])]), '每组至少需要 2 个有效数值'],
    ['ttest', { a: 0, b: 1, paired: true }, table([col('a', [1, 2, 3]), col('b', [2, 3, 4])]), '配对样本不足或差值为常数'],
    ['anova', undefined, table([col('a', [1, 2]), col('b', [null])]), '至少需要 2 组有效数据'],
    ['corr', { x: 0, y: 5 }, two, '请选择变量'],
    ['linear', { x: -2, y: 0 }, two, '请选择变量'],
    ['corr', { x: 0, y: 1 }, table([col('a', [1, 2]), col('b', [2, 3])]), '有效数据点少于 3 个'],
    ['linear', { x: 0, y: 1 }, table([col('a', [2, 2, 2]), col('b', [1, 2, 3])]), 'X 值全部相同，无法拟合'],
    ['fourpl', { x: 0, y: 1 }, table([col('a', [0, -1, 1, 2, 3, 4]), col('b', [1, 2, 3, 4, 5, 6])]), '至少需要 5 个 X > 0 的有效数据点'],
    ['fourpl', undefined, two, '请选择变量'],
  ];
  for (const [kind, payload, t, message] of FAILURES) {
    const { ctx, toasts } = loadStatsPage();
    assert.equal(ctx.rebuildByKind(kind, payload, t), undefined, kind + ' ' + message);
    assert.deepEqual(toasts(), [message], kind);
  }
  const { ctx } = loadStatsPage();
  assert.equal(ctx.rebuildByKind('desc', {}, null), undefined);
  assert.equal(ctx.rebuildByKind('toString', {}, two), undefined);
});

test('getCol: row numbers up to the longest column, a column by index, nothing past the end', () => {
  const { ctx } = loadStatsPage();
  const t = table([col('a', [1, 2]), col('b', [null, null, 5, null])]);
  assert.deepEqual(plain(ctx.getCol(t, -1)), { name: '行号', values: [1, 2, 3, 4] });
  assert.equal(ctx.getCol(t, 1), t.columns[1]);
  for (const index of [2, -2, 0.5, '0', undefined]) assert.equal(ctx.getCol(t, index), null, String(index));
});

test('the dialog\'s variable lists: row numbers on a column table, the X column alone on an XY table', () => {
  const { ctx } = loadStatsPage();
  const lists = (t) => plain(ctx.variableOptions(t));
  const named = (values) => values.map((v) => v.value + ':' + v.name);
  const column = lists(table([col('a', [1]), col('b', [2])]));
  assert.deepEqual([named(column.x), named(column.y)], [['-1:行号', '0:a', '1:b'], ['0:a', '1:b']]);
  const flagged = lists(table([col('y1', [1]), col('dose', [2], true), col('y2', [3])], 'xy'));
  assert.deepEqual([named(flagged.x), named(flagged.y)], [['1:dose'], ['0:y1', '2:y2']]);
  const unflagged = lists(table([col('t', [1]), col('y', [2])], 'xy'));
  assert.deepEqual([named(unflagged.x), named(unflagged.y)], [['0:t'], ['1:y']]);
});
