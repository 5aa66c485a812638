// Band densitometry of the active blot: every row with a strip picture is
// measured by the engine lane by lane, rows with drawn example bands give
// their stored intensities, and the numbers become ordinary column tables
// (one column per lane, one row per antibody); with a loading control among
// the rows, a second table gives each other row relative to it.

// Antibody names of the usual loading controls, compared in lower case with
// runs of white space made single.
var LOADING_CONTROLS = ['gapdh', 'β-actin', 'beta-actin', 'actb', 'α-tubulin', 'alpha-tubulin', 'tubulin',
  'vinculin', 'histone h3', 'total protein'];
// Only pictures held inside the project are read; an address pointing
// anywhere else is no strip.
var STRIP_PICTURE = /^data:image\/(jpeg|png|webp);base64,/;

var densitometryRunning = false;

function isLoadingControl(antibody) {
  var name = String(antibody == null ? '' : antibody).trim().replace(/\s+/g, ' ').toLowerCase();
  return LOADING_CONTROLS.indexOf(name) >= 0;
}

// The RGBA pixels of a strip picture (rejects when it cannot be decoded).
function stripPixels(address) {
  return new Promise(function (resolve, reject) {
    var image = new Image();
    image.onload = function () {
      var width = image.naturalWidth, height = image.naturalHeight;
      if (!(width > 0 && height > 0)) return reject(new Error('empty picture'));
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      // Read once, at once: a canvas kept in main memory reads back fastest.
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(image, 0, 0);
      resolve({ data: context.getImageData(0, 0, width, height).data, width: width, height: height });
    };
    image.onerror = function () { reject(new Error('not a picture')); };
    image.src = address;
  });
}

// One row's measurement: { row, values (one per lane, null where there is
// none), saturated (lane indices), inverted, drawn }, or { row, skipped:
// 'small' | 'unreadable' }, or null for a row with nothing to measure. A
// picture that cannot be decoded is skipped; a failed measurement rejects.
function measureBandRow(row, laneCount) {
  if (typeof row.image === 'string' && STRIP_PICTURE.test(row.image)) {
    return stripPixels(row.image).then(function (picture) {
      if (!QuarnBlot.measurable(picture.width, picture.height, laneCount)) return { row: row, skipped: 'small' };
      var lanes = QuarnBlot.densitometry(picture.data, picture.width, picture.height, laneCount);
      var saturated = [];
      lanes.forEach(function (lane, i) { if (lane.saturated) saturated.push(i); });
      return {
        row: row,
        values: lanes.map(function (lane) { return Math.round(lane.density * 10) / 10; }),
        saturated: saturated,
        inverted: lanes.length > 0 && lanes[0].inverted,
        drawn: false
      };
    }, function () {
      return { row: row, skipped: 'unreadable' };
    });
  }
  if (Array.isArray(row.bands) && row.bands.length) {
    var values = [];
    for (var i = 0; i < laneCount; i++) {
      var v = row.bands[i];
      values.push(typeof v === 'number' && isFinite(v) ? v : null);
    }
    return Promise.resolve({ row: row, values: values, saturated: [], inverted: false, drawn: true });
  }
  return Promise.resolve(null);
}

// Each row's values over the control's in the same lane, scaled so the
// first lane is 1; a lane without a usable ratio stays empty.
function relativeToControl(values, control) {
  var ratios = values.map(function (v, i) {
    var c = control[i];
    return typeof v === 'number' && typeof c === 'number' && c > 0 ? v / c : null;
  });
  var first = ratios[0];
  return ratios.map(function (r) {
    return r !== null && typeof first === 'number' && first > 0 ? Math.round(r / first * 1e4) / 1e4 : null;
  });
}

// A column table with one column per lane and one row per list of values.
function laneTable(name, yLabel, laneNames, rowsOfValues) {
  var table = createTable('column', name);
  table.yLabel = yLabel;
  table.xLabel = interfaceText('泳道');
  table.columns = laneNames.map(function (laneName, lane) {
    return { name: laneName, values: rowsOfValues.map(function (values) { return values[lane]; }) };
  });
  return table;
}

function bandDensitometry() {
  var blot = currentRecord('blot');
  if (!blot) {
    toast('请先新建拼图');
    return Promise.resolve();
  }
  var laneNames = (Array.isArray(blot.lanes) ? blot.lanes : []).map(function (lane) {
    return lane == null ? '' : String(lane);
  });
  if (!laneNames.length) {
    toast('这张拼图还没有泳道，请先在「泳道」中填写泳道名');
    return Promise.resolve();
  }
  if (densitometryRunning) return Promise.resolve();
  densitometryRunning = true;
  var rows = (Array.isArray(blot.rows) ? blot.rows : []).filter(Boolean);
  return Promise.all(rows.map(function (row) { return measureBandRow(row, laneNames.length); }))
    .then(function (outcomes) {
      densitometryTables(blot, laneNames, outcomes.filter(Boolean));
    }, function (error) {
      toast('灰度定量失败：' + (error && error.message ? error.message : String(error)));
    })
    .finally(function () { densitometryRunning = false; });
}

function densitometryTables(blot, laneNames, outcomes) {
  var blotName = blot.name == null ? '' : String(blot.name);
  var measured = outcomes.filter(function (o) { return o.values; });
  var small = outcomes.filter(function (o) { return o.skipped === 'small'; }).length;
  var unreadable = outcomes.filter(function (o) { return o.skipped === 'unreadable'; }).length;
  var notes = [];
  if (small) {
    var least = QuarnBlot.densitometryLimits();
    notes.push('已跳过 ' + small + ' 行过小的条带图（每个泳道至少需要 ' + least.lanePixels + ' × ' + least.stripRows + ' 像素）');
  }
  if (unreadable) notes.push('已跳过 ' + unreadable + ' 行无法读取的条带图');
  if (!measured.length) {
    toast(['没有可定量的条带行：请先导入胶图并裁剪条带'].concat(notes).join('；'));
    return;
  }
  var project = state.project;
  var full = recordLimitProblem(project, 'tables', 2, '灰度定量失败');
  if (full) {
    toast(full);
    return;
  }
  if (!Array.isArray(project.tables)) project.tables = [];
  var densities = laneTable(interfaceText('灰度定量 · ' + blotName), interfaceText('积分灰度'), laneNames,
    measured.map(function (o) { return o.values; }));
  project.tables.push(densities);

  var control = null;
  for (var i = 0; i < measured.length && !control; i++) {
    if (isLoadingControl(measured[i].row.antibody)) control = measured[i];
  }
  var others = measured.filter(function (o) { return o !== control; });
  var summary = '已生成灰度定量表';
  if (control && others.length) {
    project.tables.push(laneTable(interfaceText('相对表达量 · ' + blotName), interfaceText('相对表达量'), laneNames, others.map(function (o) {
      return relativeToControl(o.values, control.values);
    })));
    summary = '已生成灰度定量表和相对表达量表；内参：' + String(control.row.antibody).trim();
  } else if (!control) {
    notes.unshift('未找到内参（如 GAPDH、β-actin），未生成相对表达量表');
  }
  // Tables have no row names: the toast tells which antibody each row holds.
  notes.unshift('行：' + measured.map(function (o) { return String(o.row.antibody == null ? '' : o.row.antibody).trim(); }).join('、'));
  var saturated = [];
  measured.forEach(function (o) {
    o.saturated.forEach(function (lane) { saturated.push(String(o.row.antibody) + ' ' + laneNames[lane]); });
  });
  if (saturated.length) notes.push(saturated.length + ' 个条带饱和，数值偏低：' + saturated.join('、'));
  var inverted = measured.filter(function (o) { return o.inverted; }).length;
  if (inverted) notes.push('已识别 ' + inverted + ' 行反色胶图（暗底亮带），按亮带定量');
  var drawn = measured.filter(function (o) { return o.drawn; }).length;
  if (drawn) notes.push(drawn + ' 行为示例条带，取其绘制强度');

  state.activeTableId = densities.id;
  state.view = 'data';
  renderAll();
  toast([summary].concat(notes).join('；'));
}
