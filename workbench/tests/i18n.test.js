'use strict';
// The interface translation without a page: dictionary rows, every pattern
// with a worked example, and the stored preferences' read rules.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const dir = path.join(__dirname, '..', 'i18n');
const source = fs.readdirSync(dir).filter((f) => f.endsWith('.js')).sort()
  .map((f) => '\n' + fs.readFileSync(path.join(dir, f), 'utf8')).join('');

// The module in a fresh context whose local storage holds `stored`
// (or throws on every access when `stored` is null).
function loadI18n(stored = {}) {
  const localStorage = stored === null
    ? { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); } }
    : { getItem: (k) => (k in stored ? stored[k] : null), setItem: (k, v) => { stored[k] = String(v); } };
  const context = vm.createContext({ window: { localStorage } });
  new vm.Script(source, { filename: 'i18n.js' }).runInContext(context);
  return context;
}

const i18n = loadI18n();

test('dictionary rows translate whole texts only', () => {
  const cases = [
    ['新建', 'New'],
    ['数据表', 'Data tables'],
    ['柱状 + 散点', 'Bar + scatter'],
    ['剂量-反应曲线', 'Dose–response curve'],
    ['生成图表 →', 'Create chart →'],
    ['已新建数据表，可直接粘贴数据', 'Data table created. Paste your data now.'],
    ['表类型已切换为', 'Table type switched to'],
    ['已删除该列', 'Column deleted'],
    ['简体中文', 'Simplified Chinese'],
    ['载入示例数据', 'Load sample data'],
    ['新建数据表 ', '新建数据表 '],          // not trimmed here: no row
    ['数据表格', '数据表格'],              // no row, no pattern
    ['', ''],
  ];
  for (const [zh, en] of cases) assert.strictEqual(i18n.translateString(zh), en, zh);
});

// One worked example per pattern, in list order.
const PATTERN_CASES = [
  ['项目 3/50', 'Projects 3/50'],
  ['项目 1 个（整个项目计 1 个）。', '1 project (each project counts as 1).'],
  ['已保存 12:30', 'Saved 12:30'],
  ['客服回复 · Morwen客服', 'Support reply · Morwen客服'],
  ['已粘贴 3 行 × 2 列', 'Pasted 3 rows × 2 columns'],
  ['连 4 行 × 5 列', '4 rows × 5 columns'],
  ['表类型已切换为 XY 表', 'Table type switched to XY 表'],
  ['已保存项目：实验 A', 'Project saved: 实验 A'],
  ['已打开项目：实验 A', 'Project opened: 实验 A'],
  ['已另存为：/home/a/x.quarn', 'Saved as: /home/a/x.quarn'],
  ['打开失败：文件为空', 'Open failed: 文件为空'],
  ['分析失败：每组至少需要 2 个有效数值', 'Analysis failed: 每组至少需要 2 个有效数值'],
  ['已导出 PNG：/tmp/a.png', 'PNG exported: /tmp/a.png'],
  ['已导出 SVG：/tmp/a.svg', 'SVG exported: /tmp/a.svg'],
  ['已导出 PDF：/tmp/a.pdf', 'PDF exported: /tmp/a.pdf'],
  ['已导出 PNG（约 300 dpi）：/tmp/a.png', 'PNG exported (about 300 dpi): /tmp/a.png'],
  ['已导入 cells.csv', 'Imported cells.csv'],
  ['已下载 42%', 'Downloaded 42%'],
  ['当前 v0.3.22 · 最新 v0.4.0', 'Current v0.3.22 · Latest v0.4.0'],
  ['已是最新版本 v0.3.22，无需更新', 'v0.3.22 is the latest version. No update needed.'],
  ['检查更新失败：timeout', 'Update check failed: timeout'],
  ['7 个（整个项目计 1 个）。', '7 (each project counts as 1).'],
  ['3 条条带 · 6 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清', '3 bands · 6 lanes · SVG is vector, PNG is 3× resolution'],
  ['共 12 个项目', 'Total 12项目'],
  ['图表 2', 'Chart 2'],
  ['拼图 3', 'Blot 3'],
  ['数据表 4', 'Data table 4'],
  ['第 5 行', 'Row 5'],
  ['第 5 行 Control', 'Row 5, Control'],
  ['组 对照', 'Group 对照'],
  ['每组 n = 6', 'n per group = 6'],
  ['t 检验 · Control vs Drug', 't test · Control vs Drug'],
  ['单因素 ANOVA · 剂量', 'One-way ANOVA · 剂量'],
  ['描述统计 · 细胞活力', 'Descriptive stats · 细胞活力'],
  ['相关性 · X × Y', 'Correlation · X × Y'],
  ['线性回归 · Y ~ X', 'Linear regression · Y ~ X'],
  ['四参数拟合 · Y ~ X', '4PL fit · Y ~ X'],
  ['四参数拟合 R² = 0.998', '4PL fit R² = 0.998'],
  ['线性拟合 R² = 0.95', 'Linear fit R² = 0.95'],
  ['指数拟合 R² = 0.97', 'Exponential fit R² = 0.97'],
  ['相关（r = 0.91）', 'Correlation (r = 0.91）'],
  ['两组差异具有统计学意义（P = 0.0012），Drug 高于 Control，均值差 3.2。',
    'The two groups differ significantly (P = 0.0012); Drug higher than Control, mean difference 3.2.'],
  ['Welch t = 2.1，均值差 3.2', 'Welch t = 2.1, mean difference 3.2'],
  ['低于 Control', 'lower than Control'],
  ['高于 Control', 'higher than Control'],
  ['比较 4 组均值，事后比较使用 Bonferroni 校正。', 'Compares the means of 4 groups; post-hoc comparisons use the Bonferroni correction.'],
  ['4 组均值，事后比较使用 Bonferroni 校正。', '4 group means, with Bonferroni correction.'],
  ['确定删除「图表 1」？删除后不可恢复。', 'Delete “图表 1”? This cannot be undone.'],
  ['确定删除「图表 1」？数据表不会受影响。', 'Delete “图表 1”? The data table is unaffected.'],
  ['确定删除「数据表 1」？引用它的图表和分析结果也会一并删除，此操作不可撤销。',
    'Delete “数据表 1”? Charts and results referencing it will also be deleted. This cannot be undone.'],
  ['共 8 行数据', 'Total 8 rows数据'],
  ['8 行 × 3 列', '8 rows × 3 columns'],
  ['当前 v0.3.22', 'Current v0.3.22'],
  ['未发现两组间差异具有统计学意义（P = 0.41）。', 'No significant difference was found between the two groups (P = 0.41).'],
  ['F(3, 20) = 12.5，P = 0.0001，η² = 0.65。共 3 对分组差异显著（Bonferroni 校正后）。',
    'F(3, 20) = 12.5, P = 0.0001, η² = 0.65. 3 group pairs differ significantly (Bonferroni corrected).'],
  ['共 1 对分组差异显著（Bonferroni 校正后）。', '1 group pair differs significantly (Bonferroni corrected).'],
  ['Dose 与 Response 呈强负相关（r = -0.93，P < 0.0001）。',
    'Dose and Response show a strong negative correlation (r = -0.93, P < 0.0001).'],
  ['Y = 1.2 + 0.5X，R² = 0.98，P < 0.0001。', 'Y = 1.2 + 0.5X, R² = 0.98, P < 0.0001.'],
];

test('each pattern has its worked example, the first match winning', () => {
  for (const [zh, en] of PATTERN_CASES) assert.strictEqual(i18n.translateString(zh), en, zh);
});

test('the ANOVA conclusion translates its closing sentence through the same look-up', () => {
  const cases = [
    ['F(2, 15) = 1.1，P = 0.36，η² = 0.13。各组均值差异未达到统计学显著。',
      'F(2, 15) = 1.1, P = 0.36, η² = 0.13. The differences between group means are not statistically significant.'],
    ['F(2, 15) = 9.8，P = 0.002，η² = 0.57。', 'F(2, 15) = 9.8, P = 0.002, η² = 0.57. '],
  ];
  for (const [zh, en] of cases) assert.strictEqual(i18n.translateString(zh), en, zh);
});

test('t follows the language; the stored values are read exactly', () => {
  const cases = [
    [{ 'quarn.lang': 'en', 'quarn.theme': 'dark' }, 'en', 'dark'],
    [{ 'quarn.lang': 'EN', 'quarn.theme': 'Dark' }, 'zh', 'light'],
    [{ 'quarn.lang': 'fr', 'quarn.theme': 'DARK' }, 'zh', 'light'],
    [{ 'quarn.lang': ' en', 'quarn.theme': 'dark ' }, 'zh', 'light'],
    [{}, 'zh', 'light'],
    [null, 'zh', 'light'],
  ];
  for (const [stored, lang, theme] of cases) {
    const ctx = loadI18n(stored);
    assert.strictEqual(ctx.QuarnI18n.lang(), lang, JSON.stringify(stored));
    assert.strictEqual(ctx.QuarnI18n.theme(), theme, JSON.stringify(stored));
    assert.strictEqual(ctx.QuarnI18n.t('新建'), lang === 'en' ? 'New' : '新建');
  }
});
