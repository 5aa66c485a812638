// The project document: the one serialised form of a project, written to
// .quarn files (indented) and to the autosave (compact), and read back from
// either.
//
// JSON.stringify already writes exactly the document's number and text
// forms (shortest round-trip numbers, exponents outside 1e-6..1e21, null for
// non-finite numbers, \u00XX for bare control characters, everything else
// unescaped), and keeps members in the order they were set on each record.

var CHART_THEMES = ['journal', 'nature', 'lancet', 'mono'];

function projectPayload() {
  return { app: 'Quarn', version: 1, savedAt: new Date().toISOString(), project: state.project };
}

function documentText(payload, compact) {
  return compact ? JSON.stringify(payload) : JSON.stringify(payload, null, 2);
}

function isRecord(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// A document carries the project under `project`; a bare Project record
// saved on its own is taken as it is.
function projectFromDocument(parsed) {
  if (isRecord(parsed) && parsed.project !== undefined && parsed.project !== null) return parsed.project;
  return parsed;
}

function parseProjectText(text) {
  return projectFromDocument(JSON.parse(text));
}

function completeLists(project, names) {
  names.forEach(function (name) {
    if (!Array.isArray(project[name])) project[name] = [];
  });
  return project;
}

// A draft's text as the start-up reads it: { project, time, filePath,
// fileStatus }, the project completed enough for the start-up, `time` the
// moment written into the draft (else `fallbackTime`), `filePath` the desktop
// file it belongs to and `fileStatus` whether that file lacks changes the
// draft holds ("changed") or not ("saved"); null when the text is missing or
// unreadable (the start-up then falls back to the demonstration).
function readDraftText(text, fallbackTime) {
  if (!text) return null;
  var parsed;
  try {
    parsed = JSON.parse(text);
  } catch (e) {
    return null;
  }
  return readDraftDocument(parsed, fallbackTime);
}

// The same for a draft's document already parsed.
function readDraftDocument(parsed, fallbackTime) {
  var project = projectFromDocument(parsed);
  if (projectShapeProblem(project)) return null;
  var cut = limitProject(project);
  var time = isRecord(parsed) && typeof parsed.savedAt === 'string' ? Date.parse(parsed.savedAt) : NaN;
  return {
    project: completeLists(project, ['graphs', 'blots', 'results']),
    time: isFinite(time) ? time : fallbackTime,
    filePath: isRecord(parsed) && typeof parsed.filePath === 'string' ? parsed.filePath : null,
    fileStatus: isRecord(parsed) && typeof parsed.fileStatus === 'string' ? parsed.fileStatus : null,
    cut: cut
  };
}

// The autosave under `key` in local storage, or null.
function loadSaved(key) {
  var text = null;
  try {
    text = localStorage.getItem(key || 'quarn.project.v1');
  } catch (e) {
    return null;
  }
  var draft = readDraftText(text, 0);
  return draft ? draft.project : null;
}

// True when no cell of any table holds a value; a single 0 counts.
function projectIsEmpty(project) {
  if (!project || !Array.isArray(project.tables) || !project.tables.length) return true;
  return !project.tables.some(function (table) {
    var columns = table && Array.isArray(table.columns) ? table.columns : [];
    return columns.some(function (column) {
      var values = column && Array.isArray(column.values) ? column.values : [];
      return values.some(function (value) {
        return value !== null && value !== undefined && value !== '';
      });
    });
  });
}

// Completes a loaded project and makes it the current one; a project of the
// wrong shape is refused before anything changes, one past the limits is cut
// to them (what was cut is added to `cuts`, in words). Older files carry
// chart theme names that are no longer offered; they all map to the default.
function applyProject(project, cuts) {
  var problem = projectShapeProblem(project);
  if (problem) throw new Error(problem);
  var cut = limitProject(project);
  if (cuts) cuts.push.apply(cuts, cut);
  if (Array.isArray(project.graphs)) {
    project.graphs.forEach(function (graph) {
      if (isRecord(graph) && CHART_THEMES.indexOf(graph.theme) < 0) graph.theme = 'journal';
    });
  }
  completeLists(project, ['graphs', 'blots', 'schematics', 'results']);
  installShownProject(project);
  return project;
}

// File name stem for project and export files: no characters that file
// systems refuse, at most 60 UTF-16 code units. A cut that would split a
// surrogate pair drops its first half too, since half a character cannot be
// written into a file name.
function safeName(name) {
  var text = name === null || name === undefined || name === '' ? 'quarn' : String(name);
  text = text.replace(/[\\/:*?"<>|]/g, '_');
  if (text.length <= 60) return text;
  var code = text.charCodeAt(59);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? 59 : 60);
}
