// The shape a project must have before it is installed: every known field of
// every record holds the kind of value the workbench reads from it, and the
// document nests no deeper than a project can. A file that fails is refused
// as a whole, with a message that says where, so rendering, saving and the
// autosave never meet a value they cannot handle. Unknown fields are kept as
// they stand; only their nesting is bounded.

// A project's own records nest about ten levels deep (project, results,
// sections, rows, cells); anything far deeper is not a project, and would
// overflow the stack when the document is written again.
var PROJECT_MAX_NESTING = 64;

var SHAPE_TEXT = { words: '文本', fits: function (v) { return typeof v === 'string'; } };
var SHAPE_NUMBER = { words: '数字', fits: function (v) { return typeof v === 'number'; } };
var SHAPE_FLAG = { words: '是/否值', fits: function (v) { return typeof v === 'boolean'; } };
var SHAPE_LIST = { words: '列表', fits: Array.isArray };
var SHAPE_RECORD = { words: '记录', fits: isRecord };
// The graph inspector stores the chosen option's text; charts read it as a number.
var SHAPE_NUMBER_OR_TEXT = {
  words: '数字',
  fits: function (v) { return typeof v === 'number' || typeof v === 'string'; }
};

// fields: name → [shape, words for the field]; a list's items are described
// by `item` (a shape) and `itemWords` (the count word, as in "第 2 张数据表").
function shapeRecord(fields, required) {
  return { words: '记录', fits: isRecord, fields: fields, required: required || [] };
}

function shapeList(item, itemWords) {
  return { words: '列表', fits: Array.isArray, item: item, itemWords: itemWords };
}

// A project's record lists other than its tables: anything but a list is
// replaced by an empty one when the project is completed.
function shapeProjectList(item, itemWords) {
  return { words: '列表', fits: function () { return true; }, item: item, itemWords: itemWords };
}

var SHAPE_CELLS = shapeList(SHAPE_NUMBER, '个单元格');

var SHAPE_COLUMN = shapeRecord({
  name: [SHAPE_TEXT, '列名'],
  isX: [SHAPE_FLAG, 'X 列标记'],
  values: [SHAPE_CELLS, '数值']
});

var SHAPE_TABLE = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  name: [SHAPE_TEXT, '名称'],
  type: [SHAPE_TEXT, '类型'],
  yLabel: [SHAPE_TEXT, 'Y 标题'],
  xLabel: [SHAPE_TEXT, 'X 标题'],
  columns: [shapeList(SHAPE_COLUMN, '列'), '列'],
  demo: [SHAPE_FLAG, '示例标记']
}, ['id']);

var SHAPE_SIGNIF = shapeRecord({
  a: [SHAPE_NUMBER, '起点组'],
  b: [SHAPE_NUMBER, '终点组'],
  label: [SHAPE_TEXT, '标记文字']
});

var SHAPE_GRAPH = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  name: [SHAPE_TEXT, '名称'],
  tableId: [SHAPE_TEXT, '数据表标识'],
  type: [SHAPE_TEXT, '类型'],
  theme: [SHAPE_TEXT, '主题'],
  title: [SHAPE_TEXT, '标题'],
  xTitle: [SHAPE_TEXT, 'X 轴标题'],
  yTitle: [SHAPE_TEXT, 'Y 轴标题'],
  errorBars: [SHAPE_TEXT, '误差线'],
  showError: [SHAPE_FLAG, '误差线开关'],
  showPoints: [SHAPE_FLAG, '数据点开关'],
  jitter: [SHAPE_NUMBER, '散点宽度'],
  showLegend: [SHAPE_FLAG, '图例开关'],
  showGrid: [SHAPE_FLAG, '网格开关'],
  width: [SHAPE_NUMBER, '宽度'],
  height: [SHAPE_NUMBER, '高度'],
  barStyle: [SHAPE_TEXT, '柱样式'],
  xLabelRotate: [SHAPE_NUMBER_OR_TEXT, 'X 标签角度'],
  signifStyle: [SHAPE_TEXT, '显著性样式'],
  signif: [shapeList(SHAPE_SIGNIF, '个显著性标记'), '显著性标记'],
  connect: [SHAPE_FLAG, '连线开关'],
  fit: [SHAPE_TEXT, '拟合'],
  logX: [SHAPE_FLAG, '对数 X 轴开关'],
  yMin: [SHAPE_NUMBER, 'Y 下限'],
  yMax: [SHAPE_NUMBER, 'Y 上限'],
  demo: [SHAPE_FLAG, '示例标记']
}, ['id']);

var SHAPE_RESULT = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  name: [SHAPE_TEXT, '名称'],
  kindLabel: [SHAPE_TEXT, '方法'],
  subtitle: [SHAPE_TEXT, '副标题'],
  tableId: [SHAPE_TEXT, '数据表标识'],
  date: [SHAPE_TEXT, '日期'],
  sections: [SHAPE_LIST, '内容'],
  note: [SHAPE_TEXT, '结论'],
  engine: [shapeRecord({ kind: [SHAPE_TEXT, '分析类型'], payload: [SHAPE_RECORD, '分析选项'] }), '重算信息'],
  demo: [SHAPE_FLAG, '示例标记']
}, ['id']);

var SHAPE_BAND_ROW = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  antibody: [SHAPE_TEXT, '抗体名'],
  height: [SHAPE_NUMBER, '行高'],
  image: [SHAPE_TEXT, '条带图'],
  bands: [shapeList(SHAPE_NUMBER, '个条带值'), '条带值'],
  border: [SHAPE_FLAG, '边框开关']
});

var SHAPE_BLOT = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  name: [SHAPE_TEXT, '名称'],
  width: [SHAPE_NUMBER, '宽度'],
  labelW: [SHAPE_NUMBER, '标签宽度'],
  meta: [shapeRecord({
    time: [SHAPE_TEXT, '时间'], cellLine: [SHAPE_TEXT, '细胞系'], leftTop: [SHAPE_TEXT, '左上角注释']
  }), '注释'],
  lanes: [shapeList(SHAPE_TEXT, '个泳道名'), '泳道'],
  rows: [shapeList(SHAPE_BAND_ROW, '个条带行'), '条带行'],
  demo: [SHAPE_FLAG, '示例标记']
}, ['id']);

var SHAPE_SCHEMATIC_ITEM = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  type: [SHAPE_TEXT, '类型'],
  x: [SHAPE_NUMBER, 'x 坐标'],
  y: [SHAPE_NUMBER, 'y 坐标'],
  scale: [SHAPE_NUMBER, '缩放'],
  rot: [SHAPE_NUMBER, '旋转'],
  flip: [SHAPE_FLAG, '镜像开关'],
  fill: [SHAPE_TEXT, '填充色'],
  stroke: [SHAPE_TEXT, '线条色'],
  strokeWidth: [SHAPE_NUMBER, '线宽'],
  label: [SHAPE_TEXT, '标注'],
  labelSize: [SHAPE_NUMBER, '标注字号'],
  labelColor: [SHAPE_TEXT, '标注颜色'],
  text: [SHAPE_TEXT, '文字'],
  fontSize: [SHAPE_NUMBER, '字号'],
  bold: [SHAPE_FLAG, '加粗开关'],
  data: [shapeList(SHAPE_NUMBER, '个数据值'), '数据'],
  link: [shapeRecord({ a: [SHAPE_TEXT, '起点'], b: [SHAPE_TEXT, '终点'] }), '连接'],
  len: [SHAPE_NUMBER, '长度']
});

var SHAPE_SCHEMATIC = shapeRecord({
  id: [SHAPE_TEXT, '标识'],
  name: [SHAPE_TEXT, '名称'],
  width: [SHAPE_NUMBER, '宽度'],
  height: [SHAPE_NUMBER, '高度'],
  items: [shapeList(SHAPE_SCHEMATIC_ITEM, '个元素'), '元素']
}, ['id']);

var SHAPE_PROJECT = shapeRecord({
  name: [SHAPE_TEXT, '项目名称'],
  tables: [shapeList(SHAPE_TABLE, '张数据表'), '数据表'],
  graphs: [shapeProjectList(SHAPE_GRAPH, '张图表'), '图表'],
  blots: [shapeProjectList(SHAPE_BLOT, '张拼图'), '拼图'],
  schematics: [shapeProjectList(SHAPE_SCHEMATIC, '张示意图'), '示意图'],
  results: [shapeProjectList(SHAPE_RESULT, '条分析结果'), '分析结果'],
  blank: [SHAPE_FLAG, '空项目标记']
}, ['tables']);

// True when no value inside `value` lies more than `limit` containers deep.
// Walked with a stack of its own: the document may be deeper than the
// script's call stack.
function nestingWithin(value, limit) {
  var stack = [value];
  var depths = [1];
  while (stack.length) {
    var node = stack.pop();
    var depth = depths.pop();
    if (node === null || typeof node !== 'object') continue;
    if (depth > limit) return false;
    var children = Array.isArray(node) ? node : Object.keys(node).map(function (key) { return node[key]; });
    for (var i = 0; i < children.length; i++) {
      if (children[i] !== null && typeof children[i] === 'object') {
        stack.push(children[i]);
        depths.push(depth + 1);
      }
    }
  }
  return true;
}

function ownField(record, name) {
  return Object.prototype.hasOwnProperty.call(record, name) ? record[name] : undefined;
}

// Where a problem lies, as readable words: "第 2 张数据表的第 1 列的列名".
function shapePlace(place, part) {
  return place ? place + '的' + part : part;
}

// The first problem of `value` against `shape`, as a sentence, or null.
// `place` names the value; the items of a list are named from `owner`, the
// record that holds the list ("第 2 张数据表的第 1 列", not "…的列的第 1 列").
// Absent and null fields pass (null is how a document writes a number that
// is not finite); a required field must be there.
function shapeProblem(value, shape, place, owner) {
  if (!shape.fits(value)) return place + '不是' + shape.words;
  var problem = null;
  if (shape.fields) {
    for (var r = 0; r < shape.required.length && !problem; r++) {
      var present = ownField(value, shape.required[r]);
      if (present === undefined || present === null) problem = shapePlace(place, shape.fields[shape.required[r]][1]) + '缺失';
    }
    var names = Object.keys(shape.fields);
    for (var f = 0; f < names.length && !problem; f++) {
      var field = ownField(value, names[f]);
      if (field === undefined || field === null) continue;
      var fieldShape = shape.fields[names[f]][0];
      if (!fieldShape.fields && !fieldShape.item && fieldShape.fits(field)) continue;
      problem = shapeProblem(field, fieldShape, shapePlace(place, shape.fields[names[f]][1]), place);
    }
  }
  if (shape.item && Array.isArray(value)) {
    // An item without fields or items of its own has a problem only when it
    // does not fit: its place is worded only then (a table has many cells).
    var leaf = !shape.item.fields && !shape.item.item;
    for (var i = 0; i < value.length && !problem; i++) {
      if (value[i] === null && shape.item === SHAPE_NUMBER) continue;
      if (leaf && shape.item.fits(value[i])) continue;
      problem = shapeProblem(value[i], shape.item, shapePlace(owner, '第 ' + (i + 1) + ' ' + shape.itemWords), owner);
    }
  }
  return problem;
}

// Null for a project the workbench can install, else the reason it cannot,
// in words for the user.
function projectShapeProblem(project) {
  if (!isRecord(project) || !Array.isArray(ownField(project, 'tables'))) return '文件格式不正确';
  if (!nestingWithin(project, PROJECT_MAX_NESTING)) return '文件格式不正确：内容嵌套过深，不是项目文件';
  var problem = shapeProblem(project, SHAPE_PROJECT, '', '');
  return problem ? '文件格式不正确：' + problem : null;
}
