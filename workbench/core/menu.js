// The page's entry points for the desktop host: quarnMenu (native menu
// actions), quarnUpdate (update states and the request to close) and
// quarnOpenFile (a project file to open).

var MENU_ACTIONS = {
  'undo': function () { runCommand('undo'); },
  'redo': function () { runCommand('redo'); },
  'select-all': function () { runCommand('selectAll'); },
  'save': function () { runCommand('save'); },
  'save-as': function () { runCommand('saveAs'); },
  'open': function () { openProjectNative(); },
  'export-png': function () { runCommand('exportPng'); },
  'export-pdf': function () { runCommand('exportPdf'); },
  'export-tiff': function () { runCommand('exportTiff'); },
  'export-pdf-raster': function () { runCommand('exportPdfRaster'); },
  'export-svg': function () { runCommand('exportSvg'); },
  'new-chart': function () { runCommand('new'); },
  'import-csv': function () { runCommand('importCsv'); },
  'toggle-inspector': function () { runCommand('toggleInspector'); },
  'my-projects': function () { runCommand('myProjects'); },
  'delete-project': function () { runCommand('deleteProject'); },
  'support': function () { runCommand('support'); },
  'help': function () { runCommand('manual'); },
  'lang-zh': function () { runCommand('applyPref', null, 'zh'); },
  'lang-en': function () { runCommand('applyPref', null, 'en'); },
  'theme-light': function () { runCommand('applyPref', null, 'light'); },
  'theme-dark': function () { runCommand('applyPref', null, 'dark'); }
};

var RECENT_ACTION = /^recent-([0-9]+)$/;

function quarnMenu(action) {
  var id = String(action);
  var recent = RECENT_ACTION.exec(id);
  if (recent) {
    openRecentEntry(Number(recent[1]));
    return;
  }
  if (Object.prototype.hasOwnProperty.call(MENU_ACTIONS, id)) MENU_ACTIONS[id]();
}

function openRecentEntry(index) {
  var entry = recentProjects()[index];
  if (!entry) {
    toast('该记录已失效，请从「全部项目」中重新打开');
    return;
  }
  openProjectByPath(entry.path);
}

// A project file the desktop program was asked to open: on its command line,
// by a double click, or handed over by a second launch.
function quarnOpenFile(path) {
  if (typeof path !== 'string' || !path) return;
  openProjectByPath(path);
}

function quarnUpdate(payload) {
  if (!payload || typeof payload !== 'object' || !payload.state) return;
  if (payload.state === 'confirm-close') showQuitDialog();
  else runCommand('update', null, payload);
}

// The quit dialog says the project is autosaved only when it is: the
// pending autosave is written first, and when no store took it the user is
// offered to save the project to its file before quitting.
function showQuitDialog() {
  return flushAutosave().then(function (saved) {
    if (saved) {
      openModal(dialogText('退出 Vantri Quarn', '当前项目已自动保存，确定要关闭软件吗？'), '退出', quitApp);
      return;
    }
    openModal(dialogText('退出 Vantri Quarn', '当前项目的改动未能自动保存，退出后将会丢失。确定要关闭软件吗？'), '退出', quitApp, {
      otherText: '保存当前项目',
      otherAction: function () {
        saveProjectFile(false).then(function (path) {
          if (path) quitApp();
        });
      }
    });
  });
}

// quit_app ends the process at once, before the page's own unload write
// could run: a change of the last 500 ms is written first.
function quitApp() {
  flushAutosave().then(function () {
    if (isDesktop()) hostInvoke('quit_app').catch(function () {});
    else window.close();
  });
}
