// The three demonstration results: an ANOVA of the first table, then the
// correlation and the linear regression of the third. They come from the
// analysis builders (rebuildByKind); until those are loaded on the page, or
// when a builder declines the data, the result is left out.

function demoResult(project) {
  if (typeof rebuildByKind !== 'function' || !project) return project;
  if (!Array.isArray(project.results)) project.results = [];
  var tables = Array.isArray(project.tables) ? project.tables : [];
  var wanted = [
    { table: tables[0], kind: 'anova', payload: {} },
    { table: tables[2], kind: 'corr', payload: { x: 0, y: 1 } },
    { table: tables[2], kind: 'linear', payload: { x: 0, y: 1 } }
  ];
  wanted.forEach(function (w) {
    if (!w.table) return;
    var result = null;
    try {
      result = rebuildByKind(w.kind, w.payload, w.table);
      if (result && typeof writeResultIn === 'function') writeResultIn(result, interfaceLanguage(), w.table);
    } catch (e) {
      // The demonstration must still open when one analysis fails.
      result = null;
    }
    if (!result) return;
    result.engine = { kind: w.kind, payload: w.payload };
    result.demo = true;
    project.results.push(result);
  });
  return project;
}
