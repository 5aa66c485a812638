// The full re-render and the view area: one section per view, shown by
// state.view, each regenerated from the project on every render.

var VIEW_SECTIONS = {
  data: 'viewData', graph: 'viewGraph', blot: 'viewBlot', schematic: 'viewSchematic', result: 'viewResult'
};

// What a figure or result view shows while its list is empty, and where its
// title, chip and stage are.
var VIEW_PARTS = {
  graph: { title: 'graphTitle', chip: 'graphChip', stage: 'chartStage', chipText: '柱状 + 散点',
    emptyTitle: '没有图表', emptyText: '在数据表页点击「生成图表」创建第一张图。' },
  blot: { title: 'blotTitle', chip: 'blotChip', stage: 'blotStage', chipText: 'Western Blot',
    emptyTitle: '免疫印迹拼图', emptyText: '点击左侧「拼图」旁的 + 新建一张免疫印迹拼图。' },
  schematic: { title: 'schemTitle', chip: 'schemChip', stage: 'schemStage', chipText: 'Graphical Abstract',
    emptyTitle: '示意图', emptyText: '点击左侧「示意图」旁的 + 新建一张空白画布，\n或从右侧元件库拖入细胞、器官、箭头等元件。' },
  result: { title: 'resultTitle', chip: 'resultChip', stage: 'resultStage', chipText: '统计',
    emptyTitle: '没有分析结果', emptyText: '在数据表页点击「分析」运行一次统计检验，结果会自动保存在这里。' }
};

// `along`: where alone the project changed, when the caller knows (see
// scheduleSave).
function renderAll(along) {
  renderNav();
  renderView();
  renderInspector();
  if (typeof scheduleSave === 'function') scheduleSave(along);
}

function shownView() {
  return viewKind(state.view) === 'table' ? 'data' : viewKind(state.view);
}

function renderView() {
  markShortened();
  var shown = shownView();
  Object.keys(VIEW_SECTIONS).forEach(function (view) {
    var section = byId(VIEW_SECTIONS[view]);
    if (section) section.hidden = view !== shown;
  });
  if (shown === 'data') {
    renderDataView();
    return;
  }
  // Every view starts alike: a stale active id falls back to the first
  // record; an empty list shows the view's empty state.
  var kind = viewKind(shown);
  // The schematic view keeps its palette and stage while it has no canvas.
  if (shown === 'schematic' && typeof renderSchematicView === 'function') {
    renderSchematicView();
    return;
  }
  if (!currentRecord(kind)) {
    showEmptyView(shown);
    return;
  }
  if (shown === 'graph' && typeof renderGraphView === 'function') renderGraphView();
  else if (shown === 'blot' && typeof renderBlotView === 'function') renderBlotView();
  else if (shown === 'result' && typeof renderResultView === 'function') renderResultView();
  else showRecordTitle(shown, currentRecord(kind));
}

function showEmptyView(view) {
  var parts = VIEW_PARTS[view];
  var figure = view === 'graph' || view === 'blot' || view === 'schematic';
  byId(parts.title).textContent = parts.emptyTitle;
  byId(parts.chip).textContent = parts.chipText;
  // A figure view's stage is a figure canvas, which the page translation
  // leaves alone: its note is written in the interface language.
  byId(parts.stage).innerHTML = '<div class="view-empty">' + esc(figure ? interfaceText(parts.emptyText) : parts.emptyText) + '</div>';
  if (figure) state.chart = null;
}

// A figure view draws its caption (or the note in place of its figure) in
// the interface language; after a switch it is drawn again to follow it.
function redrawFigureView() {
  var shown = shownView();
  if (shown === 'graph' || shown === 'blot' || shown === 'schematic') renderView();
}

// The frame of a view whose renderer is not on the page: the record's name
// over an empty stage.
function showRecordTitle(view, record) {
  var parts = VIEW_PARTS[view];
  byId(parts.title).textContent = record.name == null ? '' : String(record.name);
  byId(parts.chip).textContent = parts.chipText;
  byId(parts.stage).innerHTML = '';
}

function renderDataView() {
  var table = currentRecord('table');
  var title = byId('dataTitle');
  var chip = byId('dataChip');
  var wrap = byId('gridWrap');
  if (!table) {
    title.textContent = '没有数据表';
    chip.textContent = '—';
    wrap.innerHTML = '<div class="view-empty">点击左上角「+」新建一张数据表。</div>';
    return;
  }
  title.textContent = table.name == null ? '' : String(table.name);
  chip.textContent = tableTypeLabel(table.type);
  if (typeof renderGrid === 'function') renderGrid(table);
}

function tableTypeLabel(type) {
  return type === 'xy' ? 'XY 表' : type === GROUPED_TYPE ? '分组表（双因素）' : 'Column 分组表';
}
