// Saving and opening .quarn project files. On the desktop the host moves the
// text to and from disk (its dialogs, its projects folder); in a browser the
// page downloads the document and reads it back through the file chooser.

var PROJECT_MIME = 'application/json';

function projectFileName() {
  return safeName(state.project ? state.project.name : '') + '.quarn';
}

function errorText(error) {
  return error && error.message ? error.message : String(error);
}

// A host answer may arrive after another project has been installed; only
// the project that was saved takes the path, and its file now holds the
// project as it was when the save was sent (`mark`).
function tieFile(project, path, mark) {
  if (state.project !== project) return;
  state.filePath = path;
  fileWritten(path, mark);
}

// The draft is written again so that it, too, knows the file is up to date.
function fileWritten(path, mark) {
  markFileWritten(path, mark);
  if (typeof scheduleSave === 'function') scheduleSave();
}

// The file text of the current project, or null after telling the user it
// could not be made.
function projectFileText() {
  try {
    return documentText(projectPayload(), false);
  } catch (error) {
    toast('保存失败：无法生成项目文件');
    return null;
  }
}

// The file content of the current project (its text, or for a large
// project a Blob of its UTF-8 bytes written by a worker, so the window keeps
// drawing), or null after telling the user it could not be made (a project
// too large for one text, say): a save never fails silently.
function projectFileContent(payload) {
  return documentContent(payload, false).then(function (content) {
    return content.blob || content.text;
  }, function () {
    toast('保存失败：无法生成项目文件');
    return null;
  });
}

// Resolves to the path written on the desktop, or null when nothing was
// written there (cancelled, failed, or a browser).
function saveProjectFile(saveAs) {
  if (!state.project) return Promise.resolve(null);
  if (!isDesktop()) {
    if (saveAs) saveProjectAsInBrowser();
    else saveProjectInBrowser();
    return Promise.resolve(null);
  }
  var project = state.project;
  var fileName = projectFileName();
  var path = state.filePath;
  // What the file will hold: the project as it is when the document is made.
  var mark = markForSave();
  function save(text) {
    if (text === null) return null;
    if (saveAs) return saveWithDialog(project, text, fileName, mark);
    if (path) return saveToPath(project, path, text, fileName, mark);
    return saveToProjectsFolder(project, text, mark);
  }
  var payload = projectPayload();
  if (isLargeDocument(payload)) return projectFileContent(payload).then(save);
  return Promise.resolve(save(projectFileText()));
}

function saveToPath(project, path, text, fileName, mark) {
  return hostInvoke('save_project_to', { path: path, content: text }).then(function (written) {
    written = written || path;
    if (state.project === project && state.filePath === path) fileWritten(path, mark);
    rememberRecent(written, project.name);
    toast('项目已保存：' + written);
    return written;
  }, function (error) {
    // The file may have become unwritable since it was opened: say why, and
    // let the user pick another place instead.
    toast('保存失败：' + errorText(error));
    if (state.filePath === path) state.filePath = null;
    return saveWithDialog(project, text, fileName, mark);
  });
}

function saveToProjectsFolder(project, text, mark) {
  var name = project.name === null || project.name === undefined ? '' : String(project.name);
  return hostInvoke('save_project_default', { name: name, content: text }).then(function (written) {
    if (!written) return null;
    tieFile(project, written, mark);
    rememberRecent(written, project.name);
    toast('已保存到我的项目：' + written);
    return written;
  }, function (error) {
    toast('保存失败：' + errorText(error));
    return null;
  });
}

// An empty answer is a cancelled dialog: nothing changes. A failed write
// rejects with its reason.
function saveWithDialog(project, text, fileName, mark) {
  return hostInvoke('save_project', { defaultName: fileName, content: text }).then(function (path) {
    if (!path) return null;
    tieFile(project, path, mark);
    rememberRecent(path, project.name);
    toast('项目已保存：' + path);
    return path;
  }, function (error) {
    if (hostCannotRun(error)) downloadBlob(text, PROJECT_MIME, fileName);
    else toast('保存失败：' + errorText(error));
    return null;
  });
}

var NOT_A_PROJECT_DOCUMENT = '文件不是有效的项目文档（JSON 文本已损坏）';

function readProjectText(text) {
  try {
    return parseProjectText(text);
  } catch (error) {
    throw new Error(NOT_A_PROJECT_DOCUMENT);
  }
}

// Installs the project held in a document text; raises, in words for the
// user, on bad JSON and on a project of the wrong shape. The current project
// stays in either case, and also when the new one fails to show.
function openProjectText(text, path) {
  return installOpened(readProjectText(text), path);
}

function installOpened(project, path) {
  var previous = { project: state.project, filePath: state.filePath, cloudId: state.cloudId };
  var cuts = [];
  try {
    applyProject(project, cuts);
  } catch (error) {
    if (state.project !== project) throw error;
    state.filePath = previous.filePath;
    state.cloudId = previous.cloudId;
    if (previous.project) installShownProject(previous.project);
    throw new Error('文件格式不正确：项目内容无法显示');
  }
  state.filePath = path || null;
  state.cloudId = null;
  // A project cut to the limits is no longer what its file holds.
  if (cuts.length) markFileBehind(state.filePath);
  else markFileWritten(state.filePath);
  refreshFileLabel();
  if (path) rememberRecent(path, project.name);
  toast('已打开项目：' + toastName(project.name || '未命名') + limitCutWords(cuts));
  return project;
}

// A project read from the file at `path` (on the desktop). When the open
// project is that file's and the draft holds changes the file lacks, the
// user chooses which to open first; when another file would replace such
// changes, the user may save them first. `before` runs once the file's
// version is about to be installed or a choice is offered (it closes the
// dialog the file was picked from).
function openProjectFromFile(project, path, before) {
  // A file of the wrong shape is refused before anything changes.
  var problem = projectShapeProblem(project);
  if (problem) throw new Error(problem);
  if (typeof before === 'function') before();
  var install = function () {
    try {
      installOpened(project, path);
    } catch (error) {
      toast('打开失败：' + errorText(error));
    }
  };
  if (draftAheadOfFile(path)) offerDraftOrFile(path, install);
  else if (draftWouldBeReplaced(path)) offerSaveBeforeOpening(install);
  else return installOpened(project, path);
  return null;
}

function openProjectNative() {
  if (!isDesktop()) {
    openProjectBrowser();
    return Promise.resolve();
  }
  return hostInvoke('open_project_file', {}, { beside: true }).then(function (answer) {
    if (!answer || answer.content === undefined || answer.content === null) return;
    return withProjectContent(answer.content, function (project) {
      openProjectFromFile(project, answer.path || null);
    });
  }).catch(function (error) {
    toast('打开失败：' + errorText(error));
  });
}

// ---- browser

function saveProjectInBrowser() {
  var text = projectFileText();
  if (text === null) return;
  downloadBlob(text, PROJECT_MIME, projectFileName());
  toast('项目已保存为 .quarn 文件');
}

// The name typed into the save-as dialog: empty takes the default name, and
// ".quarn" is added unless it is already there in any letter case.
function saveAsFileName(entry, defaultName) {
  var name = String(entry === null || entry === undefined ? '' : entry).trim();
  if (!name) return defaultName;
  return /\.quarn$/i.test(name) ? name : name + '.quarn';
}

function saveProjectAsInBrowser() {
  var defaultName = projectFileName();
  openModal(dialogText('另存为', '输入文件名，点击保存后选择存放位置。') +
    '<input type="text" class="insp-input" id="saveAsName" style="width:100%;margin-top:14px" aria-label="文件名" spellcheck="false" autocomplete="off"' +
    ' value="' + esc(defaultName.replace(/\.quarn$/, '')) + '" placeholder="' + esc(defaultName) + '">',
    '保存', function () {
      var box = document.getElementById('saveAsName');
      saveInBrowserAs(saveAsFileName(box ? box.value : '', defaultName));
    });
}

// Where the browser offers a save picker the user chooses the place;
// otherwise the file is downloaded.
function saveInBrowserAs(fileName) {
  var text = projectFileText();
  if (text === null) return Promise.resolve();
  if (typeof window.showSaveFilePicker !== 'function') {
    downloadBlob(text, PROJECT_MIME, fileName);
    toast('项目已保存为 .quarn 文件');
    return Promise.resolve();
  }
  return window.showSaveFilePicker({
    suggestedName: fileName,
    types: [{ description: interfaceText('QUARN 文件'), accept: { 'application/json': ['.quarn'] } }]
  }).then(function (handle) {
    return handle.createWritable().then(function (stream) {
      return stream.write(text).then(function () { return stream.close(); });
    }).then(function () {
      toast('项目已保存为 .quarn 文件');
    }, function (error) {
      toast('保存失败：' + errorText(error));
    });
  }, function (error) {
    if (error && error.name === 'AbortError') return;
    downloadBlob(text, PROJECT_MIME, fileName);
    toast('项目已保存为 .quarn 文件');
  });
}

function openProjectBrowser() {
  var chooser = document.getElementById('fileProject');
  if (chooser) chooser.click();
}

function onProjectFileChosen(event) {
  var chooser = event.target;
  var file = chooser.files && chooser.files[0];
  // Reset at once, so choosing the same file again opens it again.
  chooser.value = '';
  if (!file) return Promise.resolve();
  // A large file is read and parsed by a worker, so the page keeps drawing.
  if (file.size > PAGE_PARSE_MAX_BYTES && typeof Worker !== 'undefined') {
    return readDocumentFile(file).then(function (value) {
      installOpened(projectFromDocument(value), null);
    }, function (problem) {
      throw new Error(problem && problem.invalid ? NOT_A_PROJECT_DOCUMENT : '无法读取该文件');
    }).catch(function (error) {
      toast('打开失败：' + errorText(error));
    });
  }
  return file.text().then(function (text) {
    openProjectText(text, null);
  }, function () {
    throw new Error('无法读取该文件');
  }).catch(function (error) {
    toast('打开失败：' + errorText(error));
  });
}
