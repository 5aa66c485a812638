// Running an analysis on the active table, and rebuilding a table's results
// from its current values.

function runAnalysis(kind, payload) {
  var table = activeTable();
  if (!table || !state.project) return undefined;
  var full = recordLimitProblem(state.project, 'results', 1, '分析失败');
  if (full) {
    toast(full);
    return undefined;
  }
  var result;
  try {
    result = writeResultIn(rebuildByKind(kind, payload, table), interfaceLanguage(), table);
  } catch (e) {
    toast('分析失败：' + (e && e.message ? e.message : String(e)));
    return undefined;
  }
  if (!result) return undefined;
  result.engine = { kind: kind, payload: payload };
  if (!Array.isArray(state.project.results)) state.project.results = [];
  state.project.results.unshift(result);
  state.activeResultId = result.id;
  state.view = 'result';
  renderAll();
  return result;
}

// Every result of the table that knows how it was made is rebuilt in place:
// it keeps its id, date, engine record and place in the list. A rebuild that
// fails (the builder has said why) leaves the previous result as it was.
// The navigation is redrawn only when a name changed, the result page only
// when it shows a rebuilt result. Answers how many were rebuilt.
function refreshResults(tableId) {
  var table = tableById(tableId);
  var results = state.project && Array.isArray(state.project.results) ? state.project.results : [];
  if (!table) return 0;
  var rebuilt = [];
  var renamed = false;
  results.forEach(function (result) {
    if (!isRecord(result) || result.tableId !== tableId || !isRecord(result.engine)) return;
    var fresh;
    try {
      fresh = writeResultIn(rebuildByKind(result.engine.kind, result.engine.payload, table), resultLanguage(result), table);
    } catch (e) {
      return;
    }
    if (!fresh) return;
    if (fresh.name !== result.name) renamed = true;
    var kept = { id: result.id, date: result.date, engine: result.engine };
    Object.keys(result).forEach(function (key) { delete result[key]; });
    Object.keys(fresh).forEach(function (key) {
      result[key] = Object.prototype.hasOwnProperty.call(kept, key) ? kept[key] : fresh[key];
    });
    result.engine = kept.engine;
    rebuilt.push(result);
    if (typeof followResult === 'function') followResult(result);
  });
  if (renamed) renderNav();
  if (shownView() === 'result' && rebuilt.indexOf(currentRecord('result')) >= 0) renderView();
  return rebuilt.length;
}
