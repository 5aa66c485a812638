// Texts built from parts (counts, names, statistics): tried in this order
// after the dictionary; the first pattern that matches wins. A replacement
// is either a string with $1, $2, … or a function of the match.

var I18N_STRENGTH = { '强': 'strong', '中等': 'moderate', '弱': 'weak' };
var I18N_SIGN = { '正': 'positive', '负': 'negative' };
var I18N_FAILURES = {
  '打开失败': 'Open failed: ', '分析失败': 'Analysis failed: ', '保存失败': 'Save failed: ',
  '检查更新失败': 'Update check failed: ', '删除失败': 'Delete failed: ',
  '图表渲染失败': 'Chart rendering failed: ', '拼图渲染失败': 'Blot rendering failed: ',
  '导出失败': 'Export failed: '
};
var I18N_IMPORT_READINGS = [
  ['分号分隔、小数逗号', 'semicolon-separated with decimal commas'],
  ['小数逗号', 'decimal commas'],
  ['GB18030 编码', 'GB18030 encoded'],
  ['Windows-1252 编码', 'Windows-1252 encoded'],
  ['UTF-16 编码', 'UTF-16 encoded']
];

// The record lists a project holds, and the leads of a refusal to add one.
var I18N_RECORD_LISTS = {
  '张数据表': 'tables', '张图表': 'graphs', '条分析结果': 'results', '张拼图': 'blots', '张示意图': 'schematics'
};
var I18N_RECORD_LEADS = {
  '无法新建数据表': 'Cannot add a table: ', '无法导入': 'Cannot import: ', '灰度定量失败': 'Densitometry failed: ',
  '无法生成图表': 'Cannot make a graph: ', '无法新建拼图': 'Cannot add a blot: '
};

// The words of a project file's shape problems ("第 2 张数据表的第 1 列的列名不是文本").
var I18N_SHAPE_WORDS = {
  '文本': 'text', '数字': 'a number', '是/否值': 'a yes/no value', '列表': 'a list', '记录': 'a record',
  '项目名称': 'project name', '数据表': 'tables', '图表': 'charts', '拼图': 'blots', '示意图': 'schematics',
  '分析结果': 'results', '空项目标记': 'blank-project flag', '标识': 'id', '名称': 'name', '类型': 'type',
  'Y 标题': 'Y title', 'X 标题': 'X title', '列': 'columns', '示例标记': 'sample flag', '列名': 'column name',
  'X 列标记': 'X column flag', '数值': 'values', '起点组': 'first group', '终点组': 'second group',
  '标记文字': 'mark text', '数据表标识': 'table id', '主题': 'theme', '标题': 'title', 'X 轴标题': 'X axis title',
  'Y 轴标题': 'Y axis title', '误差线': 'error bars', '误差线开关': 'error bar switch',
  '数据点开关': 'data point switch', '散点宽度': 'jitter width', '图例开关': 'legend switch',
  '网格开关': 'grid switch', '宽度': 'width', '高度': 'height', '柱样式': 'bar style', 'X 标签角度': 'X label angle',
  '显著性样式': 'significance style', '显著性标记': 'significance marks', '连线开关': 'line switch', '拟合': 'fit',
  '对数 X 轴开关': 'log X axis switch', 'Y 下限': 'Y minimum', 'Y 上限': 'Y maximum', '方法': 'method',
  '副标题': 'subtitle', '日期': 'date', '内容': 'contents', '结论': 'conclusion', '重算信息': 'recalculation details',
  '分析类型': 'analysis kind', '分析选项': 'analysis options', '抗体名': 'antibody', '行高': 'row height',
  '条带图': 'band image', '条带值': 'band values', '边框开关': 'border switch', '标签宽度': 'label width',
  '注释': 'notes', '时间': 'time', '细胞系': 'cell line', '左上角注释': 'top-left note', '泳道': 'lanes',
  '条带行': 'band rows', 'x 坐标': 'x position', 'y 坐标': 'y position', '缩放': 'scale', '旋转': 'rotation',
  '镜像开关': 'mirror switch', '填充色': 'fill colour', '线条色': 'line colour', '线宽': 'line width',
  '标注': 'label', '标注字号': 'label size', '标注颜色': 'label colour', '文字': 'text', '字号': 'font size',
  '加粗开关': 'bold switch', '数据': 'data', '连接': 'link', '起点': 'start', '终点': 'end', '长度': 'length',
  '元素': 'items'
};
var I18N_SHAPE_ITEMS = {
  '张数据表': 'data table', '张图表': 'chart', '张拼图': 'blot', '张示意图': 'schematic', '条分析结果': 'result',
  '列': 'column', '个单元格': 'cell', '个显著性标记': 'significance mark', '个条带值': 'band value',
  '个泳道名': 'lane name', '个条带行': 'band row', '个数据值': 'data value', '个元素': 'item'
};

// "第 2 张数据表的第 1 列的列名" → "the column name of column 1 of data table 2"; a
// part without English stays as it is.
function i18nShapePlace(place) {
  var parts = place.split('的').reverse().map(function (part) {
    var item = /^第 (\d+) (.+)$/.exec(part);
    if (item && I18N_SHAPE_ITEMS[item[2]]) return I18N_SHAPE_ITEMS[item[2]] + ' ' + item[1];
    return I18N_SHAPE_WORDS[part] || part;
  });
  return (I18N_SHAPE_WORDS[place.split('的').pop()] ? 'the ' : '') + parts.join(' of ');
}

function i18nPlural(count, one, many) {
  return count + ' ' + (count === '1' ? one : many);
}

// Ends a translated reason as a sentence, so that a following one can join it.
function i18nSentence(text) {
  return /[.!?。！？]$/.test(text) ? text : text + '.';
}

var I18N_PATTERNS = [
  [/^项目 (\d+)\/(\d+)$/, 'Projects $1/$2'],
  [/^项目 (\d+) 个（整个项目计 1 个）。$/, '$1 project (each project counts as 1).'],
  [/^已保存 (.+)$/, 'Saved $1'],
  [/^客服回复 · (.+)$/, 'Support reply · $1'],
  [/^已粘贴 (\d+) 行 × (\d+) 列(，首行作为列名)?$/, function (m) {
    return 'Pasted ' + m[1] + ' rows × ' + m[2] + ' columns' + (m[3] ? ', first row as column names' : '');
  }],
  [/^已插入 (\d+) 行$/, function (m) { return 'Inserted ' + i18nPlural(m[1], 'row', 'rows'); }],
  [/^已删除 (\d+) 行$/, function (m) { return 'Deleted ' + i18nPlural(m[1], 'row', 'rows'); }],
  [/^已(撤销|重做)：(.+)$/, function (m) {
    return (m[1] === '撤销' ? 'Undone: ' : 'Redone: ') + translateString(m[2]);
  }],
  [/^连 (\d+) 行 × (\d+) 列$/, '$1 rows × $2 columns'],
  [/^表类型已切换为 (.+)$/, function (m) { return 'Table type switched to ' + translateString(m[1]); }],
  [/^列 (\d+)$/, 'Column $1'],
  [/^已保存项目：(.+)$/, 'Project saved: $1'],
  // A project cut to the limits as it was opened or restored; before the
  // plain "已打开项目" form, which would take the rest as the name.
  [/^(已打开项目：[\s\S]+|已恢复草稿)（超出上限的内容已截去：(.+)）$/, function (m) {
    return translateString(m[1]) + ' (cut to the limits: ' + m[2].split('；').map(translateString).join('; ') + ')';
  }],
  [/^(\d+) 个名称超过 (\d+) 个字符$/, '$1 names over $2 characters'],
  [/^(\d+) 段备注超过 (.+)$/, '$1 notes over $2'],
  [/^(\d+) (张数据表|张图表|条分析结果|张拼图|张示意图)中只保留前 (\d+) .$/, function (m) {
    return 'kept the first ' + m[3] + ' of ' + m[1] + ' ' + I18N_RECORD_LISTS[m[2]];
  }],
  [/^项目最多 (\d+) (张数据表|张图表|条分析结果|张拼图|张示意图)$/, function (m) {
    return 'A project holds at most ' + m[1] + ' ' + I18N_RECORD_LISTS[m[2]];
  }],
  [/^(无法新建数据表|无法导入|灰度定量失败|无法生成图表|无法新建拼图)：(项目最多 .+)$/, function (m) {
    return I18N_RECORD_LEADS[m[1]] + translateString(m[2]);
  }],
  [/^名称最多 (\d+) 个字符，超出部分已截去$/, 'Names hold at most $1 characters; the rest was cut off'],
  [/^备注最多 (.+)，超出部分已截去$/, 'Notes hold at most $1; the rest was cut off'],
  [/^已打开项目：(.+)$/, 'Project opened: $1'],
  [/^已另存为：(.+)$/, 'Saved as: $1'],
  // A failure's reason is often a message of its own: it goes through the
  // same look-up here, ahead of the plain forms below that would leave it as
  // it came.
  [/^(打开失败|分析失败|保存失败|检查更新失败|删除失败|图表渲染失败|拼图渲染失败|导出失败)：(.+)$/, function (m) {
    return I18N_FAILURES[m[1]] + translateString(m[2]);
  }],
  [/^打开失败：(.+)$/, 'Open failed: $1'],
  [/^分析失败：(.+)$/, 'Analysis failed: $1'],
  [/^已导出 PNG：(.+)$/, 'PNG exported: $1'],
  [/^已导出 SVG：(.+)$/, 'SVG exported: $1'],
  [/^已导出 PDF：(.+)$/, 'PDF exported: $1'],
  [/^已导出 PDF（位图）：(.+)$/, 'PDF exported (bitmap): $1'],
  [/^已导出 PDF（矢量，(\d+) × (\d+) mm）：(.+)$/, 'PDF exported (vector, $1 × $2 mm): $3'],
  [/^已导出 CSV：(.+)$/, 'CSV exported: $1'],
  [/^文件 (.+) 位于 (.+)$/, 'File $1 in $2'],
  [/^已导出结果 CSV：(.+)$/, 'Result CSV exported: $1'],
  [/^已导出 PNG（约 300 dpi）：(.+)$/, 'PNG exported (about 300 dpi): $1'],
  [/^已导出 (PNG|TIFF)（(\d+) × (\d+) 像素，(\d+) dpi）：(.+)$/, '$1 exported ($2 × $3 pixels, $4 dpi): $5'],
  [/^已导出 (PNG|TIFF)（(\d+) × (\d+) 像素，(\d+) dpi）$/, '$1 exported ($2 × $3 pixels, $4 dpi)'],
  // The import's count of data lines, with what was detected; it must come
  // before the plain "已导入" form, which would leave the rest in Chinese.
  [/^已导入 (\d+) 行数据(，首行作为列名)?(?:（已按(.+)导入）)?$/, function (m) {
    var message = 'Imported ' + i18nPlural(m[1], 'data row', 'data rows') + (m[2] ? ', first row as column names' : '');
    if (!m[3]) return message;
    var readings = m[3];
    I18N_IMPORT_READINGS.forEach(function (pair) { readings = readings.split(pair[0]).join(pair[1]); });
    return message + ' (read as ' + readings.split('、').join(', ') + ')';
  }],
  [/^已导入 (.+)$/, 'Imported $1'],
  [/^已下载 (.+)$/, 'Downloaded $1'],
  [/^当前 v(.+) · 最新 v(.+)$/, 'Current v$1 · Latest v$2'],
  [/^已是最新版本 v(.+)，无需更新$/, 'v$1 is the latest version. No update needed.'],
  [/^检查更新失败：(.+)$/, 'Update check failed: $1'],
  [/^(\d+) 个（整个项目计 1 个）。$/, '$1 (each project counts as 1).'],
  [/^(\d+) 条条带 · (\d+) 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清$/, '$1 bands · $2 lanes · SVG is vector, PNG is 3× resolution'],
  [/^(\d+) 个元件 · 选中后可拖动、缩放、旋转 · 画布 (\S+) × (\S+) px · 导出 SVG 为矢量、PNG 为 3 倍高清$/,
    '$1 items · select one to drag, resize or rotate it · canvas $2 × $3 px · SVG is vector, PNG is 3× resolution'],
  [/^(\d+) 个元件 · 画布 (\S+) × (\S+) px$/, '$1 items · canvas $2 × $3 px'],
  [/^示意图渲染失败：(.+)$/, 'Schematic rendering failed: $1'],
  [/^共 (\d+) 个/, 'Total $1'],
  [/^图表 (\d+)$/, 'Chart $1'],
  [/^拼图 (\d+)$/, 'Blot $1'],
  // Band densitometry: its toast is sentences joined by "；", each translated
  // on its own and ended with a full stop.
  [/^(已生成灰度定量表|没有可定量的条带行：)[^；]*；.+$/, function (m) {
    return m[0].split('；').map(function (piece) {
      var english = translateString(piece);
      return /[.!?]$/.test(english) ? english : english + '.';
    }).join(' ');
  }],
  [/^灰度定量 · (.+)$/, 'Band densitometry · $1'],
  [/^灰度定量失败：(.+)$/, 'Band densitometry failed: $1'],
  [/^相对表达量 · (.+)$/, 'Relative expression · $1'],
  [/^内参：(.+)$/, 'Loading control: $1'],
  [/^行：(.+)$/, function (m) { return 'Rows: ' + m[1].split('、').join(', '); }],
  [/^已跳过 (\d+) 行过小的条带图（每个泳道至少需要 (\d+) × (\d+) 像素）$/, function (m) {
    return 'Skipped ' + m[1] + (m[1] === '1' ? ' band row' : ' band rows') +
      ' too small to measure (each lane needs at least ' + m[2] + ' × ' + m[3] + ' pixels)';
  }],
  [/^已跳过 (\d+) 行无法读取的条带图$/, function (m) {
    return 'Skipped ' + m[1] + (m[1] === '1' ? ' band row whose image' : ' band rows whose images') + ' could not be read';
  }],
  [/^(\d+) 个条带饱和，数值偏低：(.+)$/, function (m) {
    return (m[1] === '1' ? '1 band is' : m[1] + ' bands are') + ' saturated and read low: ' + m[2].split('、').join(', ');
  }],
  [/^已识别 (\d+) 行反色胶图（暗底亮带），按亮带定量$/, function (m) {
    return (m[1] === '1' ? '1 row is an inverted image' : m[1] + ' rows are inverted images') +
      ' (light bands on a dark background), measured as light bands';
  }],
  [/^(\d+) 行为示例条带，取其绘制强度$/, function (m) {
    return (m[1] === '1' ? '1 row holds' : m[1] + ' rows hold') + ' drawn example bands, given as their drawn intensities';
  }],
  [/^数据表 (\d+)$/, 'Data table $1'],
  [/^第 (\d+) 行$/, 'Row $1'],
  [/^第 (\d+) 行 (.+)$/, 'Row $1, $2'],
  [/^组 (.+)$/, 'Group $1'],
  [/^每组 n = (\d+)$/, 'n per group = $1'],
  [/^t 检验 · (.+)$/, 't test · $1'],
  [/^单因素 ANOVA · (.+)$/, 'One-way ANOVA · $1'],
  [/^双因素 ANOVA · (.+)$/, 'Two-way ANOVA · $1'],
  [/^行 (\d+)$/, 'Row $1'],
  [/^因素 A（行）：(.+)$/, function (m) { return 'Factor A (rows): ' + m[1].split('、').join(', '); }],
  [/^因素 B（列组）：(.+)$/, function (m) { return 'Factor B (column groups): ' + m[1].split('、').join(', '); }],
  [/^双因素 ANOVA：(.+?)(?:（空单元格：(.+)）)?$/, function (m) {
    return 'Two-way ANOVA: ' + translateString(m[1]) + (m[2] ? ' (empty cells: ' + m[2].split('、').join(', ') + ')' : '');
  }],
  [/^A（行）：F\((.+?)\) = (.+?)，(.+?)；B（列组）：F\((.+?)\) = (.+?)，(.+?)；交互：F\((.+?)\) = (.+?)，(.+?)。共 (\d+) 对列组差异显著（Šidák 校正后）。$/, function (m) {
    return 'A (rows): F(' + m[1] + ') = ' + m[2] + ', ' + m[3] + '; B (column groups): F(' + m[4] + ') = ' + m[5] + ', ' + m[6] +
      '; interaction: F(' + m[7] + ') = ' + m[8] + ', ' + m[9] + '. ' + m[10] + ' column group ' +
      (m[10] === '1' ? 'pair differs' : 'pairs differ') + ' significantly (Šidák corrected).';
  }],
  [/^描述统计 · (.+)$/, 'Descriptive stats · $1'],
  [/^相关性 · (.+)$/, 'Correlation · $1'],
  [/^线性回归 · (.+)$/, 'Linear regression · $1'],
  [/^四参数拟合 · (.+)$/, '4PL fit · $1'],
  [/^四参数拟合 R² = (.+)$/, '4PL fit R² = $1'],
  [/^线性拟合 R² = (.+)$/, 'Linear fit R² = $1'],
  [/^指数拟合 R² = (.+)$/, 'Exponential fit R² = $1'],
  [/^相关（r = (.+)$/, 'Correlation (r = $1'],
  // A paired test's conclusion ends with a note on the rows it used.
  [/^(.+。) (配对分析仅纳入两组都有数值的行。)$/, function (m) { return translateString(m[1]) + ' ' + translateString(m[2]); }],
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
  [/^共 (\d+) 对分组差异显著（(Tukey 检验|Holm–Šidák 校正后|Dunn 检验，Bonferroni 校正后)）。$/, function (m) {
    var how = { 'Tukey 检验': 'Tukey test', 'Holm–Šidák 校正后': 'Holm–Šidák corrected',
      'Dunn 检验，Bonferroni 校正后': 'Dunn test, Bonferroni corrected' }[m[2]];
    return m[1] + ' group ' + (m[1] === '1' ? 'pair differs' : 'pairs differ') + ' significantly (' + how + ').';
  }],
  [/^共 (\d+) 个分组与对照组差异显著（Dunnett 检验）。$/, function (m) {
    return m[1] + ' group' + (m[1] === '1' ? ' differs' : 's differ') + ' significantly from the control (Dunnett test).';
  }],
  [/^H\((.+)\) = (.+)，(.+)。(.*)$/, function (m) {
    return 'H(' + m[1] + ') = ' + m[2] + ', ' + m[3] + '. ' + translateString(m[4]);
  }],
  [/^共 (\d+) 对分组差异显著（Bonferroni 校正后）。$/, function (m) {
    return m[1] + ' group ' + (m[1] === '1' ? 'pair differs' : 'pairs differ') + ' significantly (Bonferroni corrected).';
  }],
  [/^(.+) 与 (.+) 呈(强|中等|弱)(正|负)相关（r = (.+)，(.+)）。$/, function (m) {
    return m[1] + ' and ' + m[2] + ' show a ' + I18N_STRENGTH[m[3]] + ' ' + I18N_SIGN[m[4]] +
      ' correlation (r = ' + m[5] + ', ' + m[6] + ').';
  }],
  [/^Y = (.+)，R² = (.+)，(.+)。$/, 'Y = $1, R² = $2, $3.'],
  [/^分组：(.+)$/, function (m) { return 'Groups: ' + m[1].split('、').join(', '); }],
  [/^(.+)（与 X 同单位）。$/, '$1 (in the units of X).'],
  [/^([A-Z]) 组$/, 'Group $1'],
  [/^桌面版 (.+)$/, 'Desktop $1'],
  [/^新版本 v(.+)$/, 'New version v$1'],
  [/^发现新版本 v(.+)，点击查看$/, 'New version v$1 available. Click to view.'],
  [/^(.+)，请重试或前往官网下载。$/, function (m) {
    return i18nSentence(translateString(m[1])) + ' Try again, or download it from the website.';
  }],
  [/^删除所选（(\d+)）$/, 'Delete selected ($1)'],
  [/^查看全部 (\d+) 个项目$/, 'Show all $1 projects'],
  [/^确定删除所选 (\d+) 个项目文件？$/, function (m) {
    return 'Delete the ' + i18nPlural(m[1], 'selected project file', 'selected project files') + '?';
  }],
  [/^确定删除「(.+)」？$/, 'Delete “$1”?'],
  [/^已删除 (\d+) 个，(\d+) 个删除失败$/, '$1 deleted; $2 could not be deleted'],
  [/^已删除 (\d+) 个项目$/, function (m) { return i18nPlural(m[1], 'project', 'projects') + ' deleted'; }],
  [/^文件格式不正确：(.+)(不是|缺失)(.*)$/, function (m) {
    var problem = m[2] === '缺失' ? ' is missing' : ' is not ' + (I18N_SHAPE_WORDS[m[3]] || m[3]);
    return 'Invalid file format: ' + i18nShapePlace(m[1]) + problem;
  }],
  // "统计引擎 QuarnStats、图表引擎 QuarnChart 未能加载（…；…）。…"
  [/^(.+) 未能加载（(.+)）。项目未打开，已保存的草稿保持不变。请重新启动程序。$/, function (m) {
    var names = m[1].split('、').map(function (name) {
      var space = name.indexOf(' ');
      return space < 0 ? translateString(name) : translateString(name.slice(0, space)) + name.slice(space);
    });
    return names.join(', ') + ' could not be loaded (' + m[2].split('；').join('; ') + '). ' +
      'No project was opened and the saved draft is unchanged. Please restart the program.';
  }],
  [/^(\S+) 文件$/, '$1 file'],
  // The chart caption: group sizes, error bars and theme.
  [/^每组 n = (.+)$/, 'n per group = $1'],
  [/^误差线：(.+)$/, function (m) { return 'Error bars: ' + translateString(m[1]); }],
  [/^主题：(.+)$/, function (m) { return 'Theme: ' + translateString(m[1]); }],
  [/^示意图 (\d+)$/, 'Schematic $1'],
  [/^(.+)：点击添加，或拖到画布$/, function (m) { return translateString(m[1]) + ': click to add, or drag onto the canvas'; }],
  [/^已添加「(.+)」，可拖动调整位置$/, function (m) { return 'Added “' + translateString(m[1]) + '”. Drag it into place.'; }],
  [/^已新建模板：(.+)$/, function (m) { return 'Created from template: ' + translateString(m[1]); }],
  [/^将移除「(.+)」上的$/, 'Clearing “$1” removes'],
  [/^无法创建文件夹：(.+)$/, 'Could not create the folder: $1'],
  [/^无法替换文件：(.+)$/, 'Could not replace the file: $1'],
  [/^不是普通文件：(.+)$/, 'Not a regular file: $1'],
  [/^文件超过 (.+) MB，无法打开$/, 'The file is larger than $1 MB and cannot be opened'],
  [/^服务器返回 HTTP (.+)$/, 'The server returned HTTP $1'],
  [/^(无法粘贴|无法导入)：共 (\d+) 列，超过 (\d+) 列的上限$/, function (m) {
    return (m[1] === '无法粘贴' ? 'Cannot paste' : 'Cannot import') + ': ' + m[2] + ' columns, over the limit of ' + m[3] + ' columns';
  }],
  [/^(无法粘贴|无法导入)：共 (\d+) 个单元格，超过 (\d+) 个的上限$/, function (m) {
    return (m[1] === '无法粘贴' ? 'Cannot paste' : 'Cannot import') + ': ' + m[2] + ' cells, over the limit of ' + m[3] + ' cells';
  }],
  [/^安装包超过 (\d+) MB 的大小上限$/, 'The installer is larger than the limit of $1 MB'],
  [/^浏览器存储不可用（(.+)）$/, 'Browser storage is unavailable ($1)'],
  [/^自动保存失败：(.+)$/, function (m) { return 'Autosave failed: ' + translateString(m[1]); }],
  [/^(网络请求失败|下载失败|返回内容解析失败)：(.+)$/, function (m) {
    var lead = { '网络请求失败': 'Network request failed: ', '下载失败': 'Download failed: ', '返回内容解析失败': 'Could not read the response: ' };
    return lead[m[1]] + translateString(m[2]);
  }]
];
