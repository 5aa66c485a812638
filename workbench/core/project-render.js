// The command line's re-render of a project file (`quarn render`): every
// graph, blot and schematic is shown in its view and exported in the asked
// formats, and every result is written as CSV and as text — each through the
// export a user runs from the window, so the files are the same bytes. The
// host answers every save with a path in its output folder instead of a
// dialog, and polls quarnRenderStatus until the run is done.

var RENDER_FIGURE_KINDS = ['graph', 'blot', 'schematic'];

// Each figure format and the window's own export for it; a format whose
// export is not on the page is reported as a failure, never skipped silently.
var RENDER_FIGURE_EXPORTS = {
  svg: 'exportSvg',
  png: 'exportPng',
  pdf: 'exportPdf',
  tiff: 'exportTiff'
};

var renderRun = null;

// options: { path, formats: ["svg", "png", …], dpi }. Starts the run; a
// second call while one runs is ignored. dpi, when given, sets the
// resolution of every bitmap (PNG, TIFF) in place of the figures' own.
function quarnRender(options) {
  if (renderRun && !renderRun.done) return false;
  renderRun = { done: false, failures: [], files: 0 };
  var run = renderRun;
  var formats = options && Array.isArray(options.formats) ? options.formats.map(String) : ['svg', 'png', 'pdf'];
  var dpi = Number(options && options.dpi);
  renderDpi = dpi > 0 ? dpi : null;
  renderProjectFile(String(options && options.path || ''), formats, run).catch(function (error) {
    run.failures.push(renderErrorText(error));
  }).then(function () {
    renderDpi = null;
    run.done = true;
  });
  return true;
}

// What the host reads: null before a run, then { done, failures, files }.
function quarnRenderStatus() {
  return renderRun ? { done: renderRun.done, failures: renderRun.failures.slice(), files: renderRun.files } : null;
}

function renderErrorText(error) {
  return error && error.message ? String(error.message) : String(error);
}

function renderProjectFile(path, formats, run) {
  return hostInvoke('read_project_file', { path: path }).then(function (answer) {
    if (!answer || typeof answer.content !== 'string') throw new Error('cannot read ' + path);
    try {
      openProjectText(answer.content, answer.path || path);
    } catch (error) {
      throw new Error(path + ': ' + renderErrorText(error));
    }
  }).then(function () {
    var steps = [];
    RENDER_FIGURE_KINDS.forEach(function (kind) {
      kindList(kind).forEach(function (record) {
        formats.forEach(function (format) {
          steps.push(function () { return renderFigure(kind, record, format, run); });
        });
      });
    });
    kindList('result').forEach(function (record) {
      steps.push(function () { return renderResult(record, run); });
    });
    return steps.reduce(function (done, step) { return done.then(step); }, Promise.resolve());
  });
}

function renderItemName(kind, record) {
  return kind + ' "' + (record && record.name != null ? String(record.name) : '') + '"';
}

// A save that wrote nothing tells why in its toast; that text is the reason.
function renderOutcome(run, what, path) {
  if (path) {
    run.files += 1;
    return;
  }
  var shown = byId('toast');
  var reason = shown && shown.textContent ? shown.textContent : 'nothing was written';
  run.failures.push(what + ': ' + reason);
}

function renderFigure(kind, record, format, run) {
  var what = renderItemName(kind, record) + ' as ' + format;
  var exporter = RENDER_FIGURE_EXPORTS[format] && window[RENDER_FIGURE_EXPORTS[format]];
  if (typeof exporter !== 'function') {
    run.failures.push(what + ': this format cannot be exported');
    return Promise.resolve();
  }
  return Promise.resolve().then(function () {
    toast('');
    showEntry(kind, record.id);
    return exporter();
  }).then(function (path) {
    renderOutcome(run, what, path);
  }, function (error) {
    run.failures.push(what + ': ' + renderErrorText(error));
  });
}

// A result as CSV (the window's own CSV export; a result of text only has
// none) and as the text its copy button puts on the clipboard.
function renderResult(record, run) {
  var what = renderItemName('result', record);
  return Promise.resolve().then(function () {
    toast('');
    showEntry('result', record.id);
    if (!resultTableSection(record)) return undefined;
    return exportResultCsv().then(function (path) { renderOutcome(run, what + ' as csv', path); });
  }).then(function () {
    return hostInvoke('save_text', { defaultName: safeName(record.name) + '.txt', content: resultToText(record) });
  }).then(function (path) {
    renderOutcome(run, what + ' as text', path);
  }, function (error) {
    run.failures.push(what + ': ' + renderErrorText(error));
  });
}
