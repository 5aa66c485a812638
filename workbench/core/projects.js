// Project files on the desktop: the recent list under "quarn.recent.v1"
// (mirrored into the native menu's recent submenu), the my-projects dialog,
// opening a file from the list, deleting files, the new project and deleting
// the current project.

var RECENT_KEY = 'quarn.recent.v1';
var RECENT_MAX = 20;
var MY_PROJECTS_SHOWN = 5;

// The dialog's selection (paths) lives while the dialog re-renders itself;
// the expanded flag for the life of the page.
var myProjects = { selection: [], expanded: false };

// Newest first. Anything unreadable is an empty list, and entries that are
// not records with a path are left out, so entry N is always menu item N.
function recentProjects() {
  var list;
  try {
    list = JSON.parse(localStorage.getItem(RECENT_KEY) || '[]');
  } catch (e) {
    return [];
  }
  if (!Array.isArray(list)) return [];
  return list.filter(function (entry) {
    return entry !== null && typeof entry === 'object' && typeof entry.path === 'string';
  });
}

function writeRecent(list) {
  try {
    localStorage.setItem(RECENT_KEY, JSON.stringify(list.slice(0, RECENT_MAX)));
  } catch (e) {
    // A full or missing store only costs the list its history.
  }
}

// Entries are told apart by the exact path text.
function rememberRecent(path, name) {
  if (!path) return;
  var list = recentProjects().filter(function (entry) { return entry.path !== path; });
  list.unshift({ path: path, name: name || interfaceText('未命名项目'), at: Date.now() });
  writeRecent(list);
  syncRecentMenu();
}

function forgetRecent(path) {
  writeRecent(recentProjects().filter(function (entry) { return entry.path !== path; }));
  syncRecentMenu();
}

// A failure only leaves the menu as it was.
function syncRecentMenu() {
  if (!isDesktop()) return;
  var paths = recentProjects().map(function (entry) { return entry.path; });
  hostInvoke('set_recent_projects', { paths: paths }).catch(function () {});
}

// ---- the my-projects dialog

// In a browser the list would be the account's online projects, which this
// page does not offer; the command then does nothing.
function showMyProjects() {
  if (isDesktop()) renderDesktopProjects(true);
}

function isSelectedProject(path) {
  return myProjects.selection.indexOf(path) >= 0;
}

function projectRowHtml(entry) {
  var name = entry.name || interfaceText('未命名项目');
  var path = esc(entry.path);
  return '<div class="project-row">' +
    '<input type="checkbox" class="project-pick" data-cmd="projectPick" data-path="' + path + '"' +
    (isSelectedProject(entry.path) ? ' checked' : '') + ' aria-label="' + esc(name) + '">' +
    '<div class="project-info"><strong class="project-name-line" title="' + path + '">' + esc(name) + '</strong>' +
    '<small class="project-path">' + path + '</small></div>' +
    '<button type="button" class="btn btn-small" data-cmd="projectOpen" data-path="' + path + '">打开</button>' +
    '<button type="button" class="btn btn-small btn-danger" data-cmd="projectDelete" data-path="' + path + '">删除</button>' +
    '</div>';
}

function renderDesktopProjects(resetSelection) {
  var list = recentProjects();
  var paths = list.map(function (entry) { return entry.path; });
  if (resetSelection) myProjects.selection = [];
  myProjects.selection = myProjects.selection.filter(function (path) { return paths.indexOf(path) >= 0; });

  var html = '<h2 class="modal-title">我的项目</h2>' +
    '<p class="modal-text">最近打开或保存过的 .quarn 文件。勾选后可批量删除。</p>';
  if (!list.length) {
    html += '<p class="projects-empty">还没有保存过的项目，点击顶栏「另存为」保存第一个项目。</p>';
  } else {
    var count = myProjects.selection.length;
    var shown = myProjects.expanded ? list : list.slice(0, MY_PROJECTS_SHOWN);
    html += '<div class="projects-tools">' +
      '<label class="projects-all"><input type="checkbox" data-cmd="projectsAll"' +
      (count > 0 && count === list.length ? ' checked' : '') + '> 全选</label>' +
      '<button type="button" class="btn btn-small btn-danger" data-cmd="projectsDeleteSelected"' +
      (count ? '>删除所选（' + count + '）' : ' disabled>删除所选') + '</button></div>' +
      '<div class="projects-list">' + shown.map(projectRowHtml).join('') + '</div>';
    if (list.length > MY_PROJECTS_SHOWN) {
      html += '<button type="button" class="btn btn-small projects-more" data-cmd="projectsExpand">' +
        (myProjects.expanded ? '收起' : '查看全部 ' + list.length + ' 个项目') + '</button>';
    }
  }
  openModal(html, null, null, { wide: true });
}

function pickProject(target) {
  var path = target.getAttribute('data-path');
  var at = myProjects.selection.indexOf(path);
  if (at >= 0) myProjects.selection.splice(at, 1);
  else myProjects.selection.push(path);
  renderDesktopProjects(false);
}

// Ticking selects the whole list, the hidden entries too.
function pickAllProjects(target) {
  myProjects.selection = target.checked ? recentProjects().map(function (entry) { return entry.path; }) : [];
  renderDesktopProjects(false);
}

function toggleProjectsExpanded() {
  myProjects.expanded = !myProjects.expanded;
  renderDesktopProjects(false);
}

function recentEntryName(path) {
  var entry = recentProjects().filter(function (e) { return e.path === path; })[0];
  return entry ? entry.name : '';
}

// ---- opening and deleting files

function openProjectByPath(path) {
  return hostInvoke('read_project_file', { path: path }, { beside: true }).then(function (answer) {
    // A file that cannot be read leaves the dialog as it was.
    return withProjectContent(answer ? answer.content : undefined, function (project) {
      openProjectFromFile(project, (answer && answer.path) || path, closeModal);
    });
  }).catch(function (error) {
    toast('打开失败：' + errorText(error));
  });
}

// A confirmation whose text has a second line.
function confirmDeletion(heading, question, warning, onConfirm, onCancel) {
  openModal('<h2 class="modal-title">' + esc(heading) + '</h2><p class="modal-text">' + esc(question) +
    '<br>' + esc(warning) + '</p>', '删除', onConfirm, { onCancel: onCancel });
}

// The file's name and its folder, as the confirmation shows them.
function fileAndFolder(path) {
  var text = String(path);
  var cut = Math.max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
  return cut < 0 ? { file: text, folder: '' } : { file: text.slice(cut + 1), folder: text.slice(0, cut) || text.slice(0, 1) };
}

// A file is told apart by its path alone: deleting another file of the same
// project name leaves the open project alone. Deleting the open project's own
// file keeps the project open, tied to no file.
function deleteRecentProject(path, name) {
  var back = function () { renderDesktopProjects(false); };
  var place = fileAndFolder(path);
  var isOpen = state.filePath === path;
  var where = '文件 ' + place.file + ' 位于 ' + place.folder;
  var warning = isOpen ? '这是当前打开的项目的文件；删除后项目仍然打开，成为未保存的项目。' : '文件会移到系统回收站。';
  openModal('<h2 class="modal-title">删除项目</h2><p class="modal-text">' + esc('确定删除「' + (name || '未命名项目') + '」？') +
    '<br>' + esc(where) + '<br>' + esc(warning) + '</p>', '删除', function () {
    hostInvoke('delete_project_file', { path: path }).then(function () {
      forgetRecent(path);
      if (state.filePath === path) state.filePath = null;
      back();
      toast('项目已删除');
    }, function (error) {
      back();
      toast('删除失败：' + errorText(error));
    });
  }, { onCancel: back });
}

// One file after another; the dialog comes back once the last has answered.
function deleteSelectedProjects() {
  var paths = myProjects.selection.slice();
  if (!paths.length) return;
  var back = function () { renderDesktopProjects(false); };
  confirmDeletion('删除项目', '确定删除所选 ' + paths.length + ' 个项目文件？', '文件会移到系统回收站。', function () {
    var deleted = 0;
    var failed = 0;
    paths.reduce(function (previous, path) {
      return previous.then(function () {
        return hostInvoke('delete_project_file', { path: path }).then(function () {
          deleted++;
          forgetRecent(path);
          if (state.filePath === path) state.filePath = null;
          myProjects.selection = myProjects.selection.filter(function (p) { return p !== path; });
        }, function () {
          failed++;
        });
      });
    }, Promise.resolve()).then(function () {
      back();
      toast(failed ? '已删除 ' + deleted + ' 个，' + failed + ' 个删除失败' : '已删除 ' + deleted + ' 个项目');
    });
  }, back);
}

// ---- new project and deleting the current one

function newProject() {
  openModal('<h2 class="modal-title">新建项目</h2>' +
    '<p class="modal-text">当前项目会先从浏览器草稿中移除，请先保存需要保留的项目。</p>' +
    '<p class="modal-text">将创建一个空白 Column 分组表和一张示例图表。</p>', '新建', function () {
    blankProject(false);
    toast('已新建项目');
  });
}

function deleteCurrentProject() {
  var project = state.project;
  var path = state.filePath;
  // The host moves the file to the system trash, as My projects says too.
  var warning = path ? '文件会移到系统回收站。' : '当前项目还没有保存成文件，删除后内容会清空。';
  confirmDeletion('删除当前项目', '确定删除「' + ((project && project.name) || '未命名项目') + '」？', warning, function () {
    var removal = path && isDesktop() ? hostInvoke('delete_project_file', { path: path }) : Promise.resolve();
    removal.then(function () {
      if (path) forgetRecent(path);
      blankProject(true);
      toast('项目已删除');
    }, function (error) {
      toast('删除失败：' + errorText(error));
    });
  });
}

// The empty project (flag set) that deletions leave, or the new blank
// project; either way tied to no file.
function blankProject(empty) {
  var project = empty ? emptyProject() : blankProjectData();
  state.cloudId = null;
  state.filePath = null;
  installShownProject(project);
}
