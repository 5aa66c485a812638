// Texts built from parts (counts, names, statistics): tried in this order
// after the dictionary; the first pattern that matches wins. A replacement
// is either a string with $1, $2, … or a function of the match.

var I18N_STRENGTH = { '强': 'strong', '中等': 'moderate', '弱': 'weak' };
var I18N_SIGN = { '正': 'positive', '负': 'negative' };

var I18N_PATTERNS = [
  [/^项目 (\d+)\/(\d+)$/, 'Projects $1/$2'],
  [/^项目 (\d+) 个（整个项目计 1 个）。$/, '$1 project (each project counts as 1).'],
  [/^已保存 (.+)$/, 'Saved $1'],
  [/^客服回复 · (.+)$/, 'Support reply · $1'],
  [/^已粘贴 (\d+) 行 × (\d+) 列$/, 'Pasted $1 rows × $2 columns'],
  [/^连 (\d+) 行 × (\d+) 列$/, '$1 rows × $2 columns'],
  [/^表类型已切换为 (.+)$/, 'Table type switched to $1'],
  [/^已保存项目：(.+)$/, 'Project saved: $1'],
  [/^已打开项目：(.+)$/, 'Project opened: $1'],
  [/^已另存为：(.+)$/, 'Saved as: $1'],
  [/^打开失败：(.+)$/, 'Open failed: $1'],
  [/^分析失败：(.+)$/, 'Analysis failed: $1'],
  [/^已导出 PNG：(.+)$/, 'PNG exported: $1'],
  [/^已导出 SVG：(.+)$/, 'SVG exported: $1'],
  [/^已导出 PDF：(.+)$/, 'PDF exported: $1'],
  [/^已导出 PNG（约 300 dpi）：(.+)$/, 'PNG exported (about 300 dpi): $1'],
  [/^已导入 (.+)$/, 'Imported $1'],
  [/^已下载 (.+)$/, 'Downloaded $1'],
  [/^当前 v(.+) · 最新 v(.+)$/, 'Current v$1 · Latest v$2'],
  [/^已是最新版本 v(.+)，无需更新$/, 'v$1 is the latest version. No update needed.'],
  [/^检查更新失败：(.+)$/, 'Update check failed: $1'],
  [/^(\d+) 个（整个项目计 1 个）。$/, '$1 (each project counts as 1).'],
  [/^(\d+) 条条带 · (\d+) 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清$/, '$1 bands · $2 lanes · SVG is vector, PNG is 3× resolution'],
  [/^共 (\d+) 个/, 'Total $1'],
  [/^图表 (\d+)$/, 'Chart $1'],
  [/^拼图 (\d+)$/, 'Blot $1'],
  // Band densitometry: its toast is sentences joined by "；", each translated on its own.
  [/^(已生成灰度定量表|没有可定量的条带行：)[^；]*；.+$/, function (m) {
    return m[0].split('；').map(translateString).join('; ');
  }],
  [/^灰度定量 · (.+)$/, 'Band densitometry · $1'],
  [/^相对表达量 · (.+)$/, 'Relative expression · $1'],
  [/^内参：(.+)$/, 'Loading control: $1'],
  [/^已跳过 (\d+) 行过小的条带图（每个泳道至少需要 (\d+) × (\d+) 像素）$/,
    'Skipped $1 band rows too small to measure (each lane needs at least $2 × $3 pixels)'],
  [/^已跳过 (\d+) 行无法读取的条带图$/, 'Skipped $1 band rows whose image could not be read'],
  [/^(\d+) 个条带饱和，数值偏低：(.+)$/, function (m) {
    return m[1] + ' saturated bands read low: ' + m[2].split('、').join(', ');
  }],
  [/^已识别 (\d+) 行反色胶图（暗底亮带），按亮带定量$/, 'Detected $1 inverted rows (light bands on a dark background) and measured the light bands'],
  [/^(\d+) 行为示例条带，取其绘制强度$/, '$1 rows are drawn example bands; their drawn intensities are used'],
  [/^数据表 (\d+)$/, 'Data table $1'],
  [/^第 (\d+) 行$/, 'Row $1'],
  [/^第 (\d+) 行 (.+)$/, 'Row $1, $2'],
  [/^组 (.+)$/, 'Group $1'],
  [/^每组 n = (\d+)$/, 'n per group = $1'],
  [/^t 检验 · (.+)$/, 't test · $1'],
  [/^单因素 ANOVA · (.+)$/, 'One-way ANOVA · $1'],
  [/^描述统计 · (.+)$/, 'Descriptive stats · $1'],
  [/^相关性 · (.+)$/, 'Correlation · $1'],
  [/^线性回归 · (.+)$/, 'Linear regression · $1'],
  [/^四参数拟合 · (.+)$/, '4PL fit · $1'],
  [/^四参数拟合 R² = (.+)$/, '4PL fit R² = $1'],
  [/^线性拟合 R² = (.+)$/, 'Linear fit R² = $1'],
  [/^指数拟合 R² = (.+)$/, 'Exponential fit R² = $1'],
  [/^相关（r = (.+)$/, 'Correlation (r = $1'],
  [/^两组差异具有统计学意义（(.+)），(.+)，均值差 (.+)。$/, function (m) {
    var comparison = m[2].replace(' 高于 ', ' higher than ').replace(' 低于 ', ' lower than ');
    return 'The two groups differ significantly (' + m[1] + '); ' + comparison + ', mean difference ' + m[3] + '.';
  }],
  [/^已导出：(.+)$/, 'Exported: $1'],
  [/^保存失败：(.+)$/, 'Save failed: $1'],
  [/^已保存到我的项目：(.+)$/, 'Saved to My projects: $1'],
  [/^(.+)，均值差 (.+)$/, '$1, mean difference $2'],
  [/^低于 (.+)$/, 'lower than $1'],
  [/^高于 (.+)$/, 'higher than $1'],
  [/^比较 (\d+) 组均值，事后比较使用 Bonferroni 校正。$/, 'Compares the means of $1 groups; post-hoc comparisons use the Bonferroni correction.'],
  [/^(.+) 组均值，事后比较使用 Bonferroni 校正。$/, '$1 group means, with Bonferroni correction.'],
  [/^确定删除「(.+)」？删除后不可恢复。$/, 'Delete “$1”? This cannot be undone.'],
  [/^确定删除「(.+)」？数据表不会受影响。$/, 'Delete “$1”? The data table is unaffected.'],
  [/^确定删除「(.+)」？引用它的图表和分析结果也会一并删除，此操作不可撤销。$/, 'Delete “$1”? Charts and results referencing it will also be deleted. This cannot be undone.'],
  [/^共 (\d+) 行/, 'Total $1 rows'],
  [/^(\d+) 行 × (\d+) 列$/, '$1 rows × $2 columns'],
  [/^当前 v(.+)$/, 'Current v$1'],
  [/^未发现两组间差异具有统计学意义（(.+)）。$/, 'No significant difference was found between the two groups ($1).'],
  // η² stops at its full stop, so that the closing sentence after it is
  // captured whole and translated on its own.
  [/^F\((.+), (.+)\) = (.+)，(.+)，η² = ([^。]+)。(.*)$/, function (m) {
    return 'F(' + m[1] + ', ' + m[2] + ') = ' + m[3] + ', ' + m[4] + ', η² = ' + m[5] + '. ' + translateString(m[6]);
  }],
  [/^共 (\d+) 对分组差异显著（Bonferroni 校正后）。$/, function (m) {
    return m[1] + ' group ' + (m[1] === '1' ? 'pair differs' : 'pairs differ') + ' significantly (Bonferroni corrected).';
  }],
  [/^(.+) 与 (.+) 呈(强|中等|弱)(正|负)相关（r = (.+)，(.+)）。$/, function (m) {
    return m[1] + ' and ' + m[2] + ' show a ' + I18N_STRENGTH[m[3]] + ' ' + I18N_SIGN[m[4]] +
      ' correlation (r = ' + m[5] + ', ' + m[6] + ').';
  }],
  [/^Y = (.+)，R² = (.+)，(.+)。$/, 'Y = $1, R² = $2, $3.']
];
