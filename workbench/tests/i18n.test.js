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
    ['点击左侧「示意图」旁的 + 新建一张空白画布，\n或从右侧元件库拖入细胞、器官、箭头等元件。',
      'Click + next to “Schematics” on the left to create a blank canvas,\nor drag cells, organs, arrows and other items in from the library on the right.'],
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
  ['表类型已切换为 XY 表', 'Table type switched to XY table'],
  ['列 3', 'Column 3'],
  ['未发现两组间差异具有统计学意义（P = 0.31）。 配对分析仅纳入两组都有数值的行。',
    'No significant difference was found between the two groups (P = 0.31). A paired analysis uses only rows with values in both groups.'],
  ['已保存项目：实验 A', 'Project saved: 实验 A'],
  ['已打开项目：实验 A', 'Project opened: 实验 A'],
  ['已另存为：/home/a/x.quarn', 'Saved as: /home/a/x.quarn'],
  ['打开失败：文件为空', 'Open failed: File is empty'],
  ['打开失败：disk full', 'Open failed: disk full'],
  ['分析失败：每组至少需要 2 个有效数值', 'Analysis failed: Each group needs at least 2 valid values'],
  ['图表渲染失败：每组至少需要 2 个有效数值', 'Chart rendering failed: Each group needs at least 2 valid values'],
  ['拼图渲染失败：bad row', 'Blot rendering failed: bad row'],
  ['已导出 PNG：/tmp/a.png', 'PNG exported: /tmp/a.png'],
  ['已导出 SVG：/tmp/a.svg', 'SVG exported: /tmp/a.svg'],
  ['已导出 PDF：/tmp/a.pdf', 'PDF exported: /tmp/a.pdf'],
  ['已导出 PNG（约 300 dpi）：/tmp/a.png', 'PNG exported (about 300 dpi): /tmp/a.png'],
  ['已导入 1 行数据', 'Imported 1 data row'],
  ['已导入 12 行数据（已按分号分隔、小数逗号、GB18030 编码导入）',
    'Imported 12 data rows (read as semicolon-separated with decimal commas, GB18030 encoded)'],
  ['已导入 3 行数据（已按UTF-16 编码导入）', 'Imported 3 data rows (read as UTF-16 encoded)'],
  ['已导入 4 行数据，首行作为列名（已按小数逗号、Windows-1252 编码导入）',
    'Imported 4 data rows, first row as column names (read as decimal commas, Windows-1252 encoded)'],
  ['已导入 1 行数据，首行作为列名', 'Imported 1 data row, first row as column names'],
  ['已粘贴 2 行 × 3 列，首行作为列名', 'Pasted 2 rows × 3 columns, first row as column names'],
  ['已导入 cells.csv', 'Imported cells.csv'],
  ['已下载 42%', 'Downloaded 42%'],
  ['当前 v0.3.22 · 最新 v0.4.0', 'Current v0.3.22 · Latest v0.4.0'],
  ['已是最新版本 v0.3.22，无需更新', 'v0.3.22 is the latest version. No update needed.'],
  ['检查更新失败：timeout', 'Update check failed: timeout'],
  ['检查更新失败：请稍后重试', 'Update check failed: Please try again later'],
  ['7 个（整个项目计 1 个）。', '7 (each project counts as 1).'],
  ['3 条条带 · 6 个泳道 · 导出 SVG 为矢量、PNG 为 3 倍高清', '3 bands · 6 lanes · SVG is vector, PNG is 3× resolution'],
  ['共 12 个项目', 'Total 12项目'],
  ['图表 2', 'Chart 2'],
  ['拼图 3', 'Blot 3'],
  ['已生成灰度定量表和相对表达量表；内参：β-actin；行：FBXO16、β-actin；2 行为示例条带，取其绘制强度',
    'Band densitometry and relative expression tables created. Loading control: β-actin. Rows: FBXO16, β-actin. ' +
    '2 rows hold drawn example bands, given as their drawn intensities.'],
  ['没有可定量的条带行：请先导入胶图并裁剪条带；已跳过 2 行过小的条带图（每个泳道至少需要 4 × 4 像素）；已跳过 1 行无法读取的条带图',
    'No band rows to quantify. Import a gel image and crop the bands first. Skipped 2 band rows too small to measure ' +
    '(each lane needs at least 4 × 4 pixels). Skipped 1 band row whose image could not be read.'],
  ['灰度定量 · 拼图 2', 'Band densitometry · 拼图 2'],
  ['灰度定量失败：QuarnBlot: out of memory', 'Band densitometry failed: QuarnBlot: out of memory'],
  ['相对表达量 · 拼图 2', 'Relative expression · 拼图 2'],
  ['内参：GAPDH', 'Loading control: GAPDH'],
  ['行：P53、GAPDH', 'Rows: P53, GAPDH'],
  ['已跳过 1 行过小的条带图（每个泳道至少需要 4 × 4 像素）', 'Skipped 1 band row too small to measure (each lane needs at least 4 × 4 pixels)'],
  ['已跳过 3 行无法读取的条带图', 'Skipped 3 band rows whose images could not be read'],
  ['2 个条带饱和，数值偏低：P53 siNC、P53 si1', '2 bands are saturated and read low: P53 siNC, P53 si1'],
  ['已识别 1 行反色胶图（暗底亮带），按亮带定量', '1 row is an inverted image (light bands on a dark background), measured as light bands'],
  ['1 行为示例条带，取其绘制强度', '1 row holds drawn example bands, given as their drawn intensities'],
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
  ['分组：对照、低剂量、高剂量', 'Groups: 对照, 低剂量, 高剂量'],
  ['4.985（与 X 同单位）。', '4.985 (in the units of X).'],
  ['B 组', 'Group B'],
  ['桌面版 v0.3.22', 'Desktop v0.3.22'],
  ['新版本 v0.4.0', 'New version v0.4.0'],
  ['发现新版本 v0.4.0，点击查看', 'New version v0.4.0 available. Click to view.'],
  ['更新下载失败，请重试或前往官网下载。', 'Update download failed. Try again, or download it from the website.'],
  ['digest mismatch，请重试或前往官网下载。', 'digest mismatch. Try again, or download it from the website.'],
  ['删除所选（3）', 'Delete selected (3)'],
  ['查看全部 12 个项目', 'Show all 12 projects'],
  ['确定删除所选 1 个项目文件？', 'Delete the 1 selected project file?'],
  ['确定删除所选 4 个项目文件？', 'Delete the 4 selected project files?'],
  ['确定删除「实验 A」？', 'Delete “实验 A”?'],
  ['已删除 2 个，1 个删除失败', '2 deleted; 1 could not be deleted'],
  ['已删除 1 个项目', '1 project deleted'],
  ['已删除 5 个项目', '5 projects deleted'],
  ['删除失败：permission denied', 'Delete failed: permission denied'],
  ['文件格式不正确：第 2 张数据表的第 1 列的列名不是文本',
    'Invalid file format: the column name of column 1 of data table 2 is not text'],
  ['文件格式不正确：第 1 张数据表的第 3 列的第 4 个单元格不是数字',
    'Invalid file format: cell 4 of column 3 of data table 1 is not a number'],
  ['文件格式不正确：第 2 张图表的标识缺失', 'Invalid file format: the id of chart 2 is missing'],
  ['文件格式不正确：项目名称不是文本', 'Invalid file format: the project name is not text'],
  ['统计引擎 QuarnStats、图表引擎 QuarnChart 未能加载（script not loaded；timeout）。项目未打开，已保存的草稿保持不变。请重新启动程序。',
    'Statistics engine QuarnStats, Chart engine QuarnChart could not be loaded (script not loaded; timeout). ' +
    'No project was opened and the saved draft is unchanged. Please restart the program.'],
  ['CSV 文件', 'CSV file'],
  ['每组 n = 5 / 5 / 6', 'n per group = 5 / 5 / 6'],
  ['误差线：不显示', 'Error bars: None'],
  ['主题：期刊', 'Theme: Journal'],
  ['31 个元件 · 选中后可拖动、缩放、旋转 · 画布 1060 × 680 px · 导出 SVG 为矢量、PNG 为 3 倍高清',
    '31 items · select one to drag, resize or rotate it · canvas 1060 × 680 px · SVG is vector, PNG is 3× resolution'],
  ['2 个元件 · 画布 1280 × 620 px', '2 items · canvas 1280 × 620 px'],
  ['示意图渲染失败：bad item', 'Schematic rendering failed: bad item'],
  ['T 细胞：点击添加，或拖到画布', 'T cell: click to add, or drag onto the canvas'],
  ['已新建模板：实验流程', 'Created from template: Experimental workflow'],
  ['示意图 3', 'Schematic 3'],
  ['已添加「巨噬细胞」，可拖动调整位置', 'Added “Macrophage”. Drag it into place.'],
  ['将移除「示意图 1」上的', 'Clearing “示意图 1” removes'],
  ['无法创建文件夹：/home/a/Quarn', 'Could not create the folder: /home/a/Quarn'],
  ['无法替换文件：/tmp/q.exe', 'Could not replace the file: /tmp/q.exe'],
  ['不是普通文件：/dev/null', 'Not a regular file: /dev/null'],
  ['文件超过 256 MB，无法打开', 'The file is larger than 256 MB and cannot be opened'],
  ['服务器返回 HTTP 503', 'The server returned HTTP 503'],
  ['下载失败：服务器返回 HTTP 404', 'Download failed: The server returned HTTP 404'],
  ['网络请求失败：Host not found', 'Network request failed: Host not found'],
  ['返回内容解析失败：unexpected end', 'Could not read the response: unexpected end'],
  ['下载失败：服务器返回 HTTP 404，请重试或前往官网下载。',
    'Download failed: The server returned HTTP 404. Try again, or download it from the website.'],
  ['检查更新失败：网络请求失败：timeout', 'Update check failed: Network request failed: timeout'],
  ['下载失败：安装包超过 1024 MB 的大小上限', 'Download failed: The installer is larger than the limit of 1024 MB'],
  ['下载失败：磁盘空间不足', 'Download failed: Not enough disk space'],
  ['无法粘贴：共 1001 列，超过 1000 列的上限', 'Cannot paste: 1001 columns, over the limit of 1000 columns'],
  ['无法导入：共 1000500 个单元格，超过 1000000 个的上限', 'Cannot import: 1000500 cells, over the limit of 1000000 cells'],
  ['网络请求失败：重定向形成循环或次数过多', 'Network request failed: The server redirected in a loop or too many times'],
  ['自动保存失败：浏览器存储空间不足', 'Autosave failed: Not enough browser storage'],
  ['自动保存失败：浏览器存储不可用（no database）', 'Autosave failed: Browser storage is unavailable (no database)'],
  ['名称最多 10000 个字符，超出部分已截去', 'Names hold at most 10000 characters; the rest was cut off'],
  ['备注最多 1 MB，超出部分已截去', 'Notes hold at most 1 MB; the rest was cut off'],
  ['已打开项目：细胞（超出上限的内容已截去：2 个名称超过 10000 个字符；1 段备注超过 1 MB；12000 张数据表中只保留前 10000 张）',
    'Project opened: 细胞 (cut to the limits: 2 names over 10000 characters; 1 notes over 1 MB; kept the first 10000 of 12000 tables)'],
  ['已恢复草稿（超出上限的内容已截去：10500 张图表中只保留前 10000 张）',
    'Draft restored (cut to the limits: kept the first 10000 of 10500 graphs)'],
  ['无法新建数据表：项目最多 10000 张数据表', 'Cannot add a table: A project holds at most 10000 tables'],
  ['分析失败：项目最多 10000 条分析结果', 'Analysis failed: A project holds at most 10000 results'],
  ['灰度定量失败：项目最多 10000 张数据表', 'Densitometry failed: A project holds at most 10000 tables'],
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

// Every problem the project reader can report, made by breaking one field of
// a project at a time (each field of each record kind given a value of the
// wrong kind, each required field left out), reads wholly in English.
test('every shape problem of a project file reads in English', () => {
  const { loadCore } = require('./load-core');
  const core = loadCore({}, ['i18n']);
  const CHINESE = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
  const wrongFor = (shape) => (shape.fits('text') ? 12 : 'text');
  // A value of the shape whose lists hold one item each, so items are reached.
  const sample = (shape) => {
    if (shape.fields) {
      const record = {};
      for (const name of shape.required) record[name] = sample(shape.fields[name][0]);
      return record;
    }
    if (shape.item) return [sample(shape.item)];
    if (shape.fits('text')) return 'x';
    if (shape.fits(1)) return 1;
    if (shape.fits(true)) return true;
    return [];
  };
  const problems = new Set();
  // Breaks each field below `shape` inside the whole project `root` at `at`.
  const breakFields = (shape, at) => {
    const holder = at.get();
    for (const [name, [fieldShape]] of Object.entries(shape.fields)) {
      const kept = holder[name];
      holder[name] = wrongFor(fieldShape);
      const problem = core.projectShapeProblem(root);
      if (problem) problems.add(problem);
      if (shape.required.includes(name)) {
        delete holder[name];
        problems.add(core.projectShapeProblem(root));
      }
      holder[name] = fieldShape.fields || fieldShape.item ? sample(fieldShape) : kept;
      if (fieldShape.fields) breakFields(fieldShape, { get: () => holder[name] });
      if (fieldShape.item && fieldShape.item.fields) breakFields(fieldShape.item, { get: () => holder[name][0] });
      if (fieldShape.item && !fieldShape.item.fields) {
        holder[name] = [wrongFor(fieldShape.item)];
        problems.add(core.projectShapeProblem(root));
      }
      if (kept === undefined) delete holder[name];
      else holder[name] = kept;
    }
  };
  const root = sample(core.SHAPE_PROJECT);
  for (const list of ['graphs', 'blots', 'schematics', 'results']) {
    root[list] = [sample(core.SHAPE_PROJECT.fields[list][0].item)];
  }
  breakFields(core.SHAPE_PROJECT, { get: () => root });
  problems.delete(null);
  assert.ok(problems.size > 80, 'problems found: ' + problems.size);
  const left = [...problems].map((p) => core.translateString(p)).filter((english) => CHINESE.test(english));
  assert.deepStrictEqual(left, []);
});
