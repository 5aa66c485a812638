// Start-up: desktop mark, init, the choice of the first project, the welcome
// overlay and loading the demonstration on request.

var WELCOME_MS = 2100;

// Autosave key. The desktop keeps its draft under "quarn.project.v1".
// In a browser there is no account service, so the visitor is one local
// user with a draft of its own under "quarn.project.v1.local", apart from
// the desktop key and from any per-account key.
function storeKey() {
  return isDesktop() ? 'quarn.project.v1' : 'quarn.project.v1.local';
}

// The globals of the engine components; the page starts once each one's
// engine is ready (where the web engine compiles WebAssembly only
// asynchronously, that is a moment after the scripts have run).
var ENGINE_COMPONENTS = [
  { global: 'QuarnStats', label: '统计引擎' },
  { global: 'QuarnChart', label: '图表引擎' },
  { global: 'QuarnBlot', label: '拼图引擎' },
  { global: 'QuarnSchematic', label: '示意图引擎' }
];

// Runs from the document head, before the body is laid out, so desktop-only
// parts (the welcome overlay) show from the first frame and browser-only
// parts never flash.
function startPage() {
  if (isDesktop()) document.documentElement.classList.add('is-desktop');
  startEarlyDraftRead(storeKey());
  var documentReady = new Promise(function (resolve) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', resolve);
    else resolve();
  });
  enginesReady().then(function (failed) {
    documentReady.then(failed.length ? function () { startWithoutEngines(failed); } : init);
  });
}

// Settles once every engine has answered or failed; resolves to the failed
// ones as { label, global, reason }.
function enginesReady() {
  return Promise.all(ENGINE_COMPONENTS.map(function (component) {
    var api = window[component.global];
    var ready = api && api.ready ? api.ready : Promise.reject(new Error('script not loaded'));
    return Promise.resolve(ready).then(function () { return null; }, function (reason) {
      return { label: component.label, global: component.global, reason: reason && reason.message ? reason.message : String(reason) };
    });
  })).then(function (outcomes) {
    return outcomes.filter(Boolean);
  });
}

// The shell without a project: nothing is installed, so neither the stored
// draft nor the autosave is touched, and one message says what failed.
function startWithoutEngines(failed) {
  pageUi.modalRoot = byId('modalRoot');
  pageUi.toast = byId('toast');
  hideCloudControls();
  removeWelcome();
  var names = failed.map(function (f) { return f.label + ' ' + f.global; }).join('、');
  var reasons = failed.map(function (f) { return f.reason; }).join('；');
  openModal(dialogText('工作台无法启动',
    names + ' 未能加载（' + reasons + '）。项目未打开，已保存的草稿保持不变。请重新启动程序。'),
    null, null, { bare: true });
}

function init() {
  pageUi.modalRoot = byId('modalRoot');
  pageUi.toast = byId('toast');
  window.addEventListener('resize', onWindowResize);
  if (isDesktop()) {
    document.documentElement.classList.add('is-desktop');
    syncRecentMenu();
    tellHostLanguage();
    byId('modeLabel').textContent = '桌面版 ' + byId('appVersion').textContent;
    hideCloudControls();
    pageUi.welcomeTimer = setTimeout(removeWelcome, WELCOME_MS);
  } else {
    // Browser without an account service: no sign-in to wait for. The
    // visitor edits freely as one local user (autosave under storeKey()),
    // and the cloud, account and quota controls stay hidden.
    hideCloudControls();
    removeWelcome();
  }
  if (typeof bindGrid === 'function') bindGrid();
  bindGlobal();
  if (typeof syncPrefs === 'function') syncPrefs();
  bootProject();
}

function hideCloudControls() {
  var controls = document.querySelectorAll('.cloud-only');
  for (var i = 0; i < controls.length; i++) controls[i].hidden = true;
}

function removeWelcome() {
  var overlay = byId('welcome');
  if (overlay && overlay.parentNode) overlay.parentNode.removeChild(overlay);
}

function onWindowResize() {
  applyNavOverflow();
  markShortened();
  if (state.view === 'schematic' && typeof applySchemZoom === 'function') applySchemZoom();
}

// The names an untouched new project has, in either language.
var UNNAMED_PROJECTS = ['未命名项目', '新建项目', 'Untitled project', 'New project'];

// The project the start-up installs, given the autosave (or none). A draft
// that is empty and was never named gives way to the demonstration; a
// deliberately emptied project (`blank`) stays.
function startupProject(saved) {
  var project = saved && typeof saved === 'object' ? saved : null;
  if (project && !project.blank && projectIsEmpty(project) &&
      (!project.name || UNNAMED_PROJECTS.indexOf(project.name) >= 0)) {
    project = null;
  }
  if (!project) {
    project = demoProject();
    demoResult(project);
  }
  if (!project.name) project.name = interfaceText('未命名项目');
  ['graphs', 'blots', 'schematics', 'results'].forEach(function (list) {
    if (!Array.isArray(project[list])) project[list] = [];
  });
  return project;
}

// Restores the newest draft (drafts.js), or the demonstration. On the
// desktop a restored draft stays tied to its project file while that file
// exists, so saving goes back to it.
function bootProject() {
  return loadStartupDraft(storeKey()).then(function (draft) {
    var project = startupProject(draft ? draft.project : null);
    var tied = draft && draft.project === project ? draft.filePath : null;
    return existingProjectFile(tied).then(function (path) {
      state.cloudId = null;
      state.filePath = path;
      installShownProject(project);
      // A draft cut to the limits is written again as cut; any other stays.
      if (draft && draft.project === project && draft.cut && draft.cut.length) {
        toast('已恢复草稿' + limitCutWords(draft.cut));
      } else if (draft && draft.project === project) {
        keepRestoredDraft(draft.time);
      }
    });
  });
}

// installProject plus the top bar's name box, which only an install sets.
function installShownProject(project) {
  showProjectName(project);
  installProject(project);
}

function showProjectName(project) {
  var box = byId('projectName');
  if (box) box.value = project && project.name ? project.name : interfaceText('未命名项目');
}

function loadDemo() {
  openModal(dialogText('载入示例数据',
    '将用 7 张数据表、8 张图表、1 张拼图、1 张示意图和 3 条分析结果替换当前项目；云端已保存的记录不受影响，当前未保存的改动会丢失。'),
    '载入示例', function () {
      var project = demoProject();
      demoResult(project);
      state.cloudId = null;
      state.filePath = null;
      installShownProject(project);
      toast('已载入示例数据');
    });
}
