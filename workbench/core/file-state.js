// Whether the open project's file holds what the project holds. On the
// desktop the draft mirrors every change within half a second, while the file
// changes only when the user saves; the save-state label, the quit dialog and
// opening the same file again all tell the two apart.
//
// What the file holds is remembered as the project history's snapshot at that
// moment: a snapshot taken against it is that same object while the content
// is the same, so undoing back to it counts as unchanged. Schematics keep a history of their own and
// are remembered as text.

var fileSync = { path: null, snapshot: null, schematics: null };

// The project as it is now, in the form fileSync keeps.
function projectMark() {
  if (!state.project) return null;
  var history = currentHistory();
  return {
    snapshot: projectSnapshot(state.project, history.states[history.at]),
    schematics: JSON.stringify(state.project.schematics || [])
  };
}

// The mark of what a save sends: a change nobody recorded is recorded first,
// so that the history's present state is the saved one.
function markForSave() {
  if (!state.project) return null;
  recordStep('');
  return projectMark();
}

// The file at `path` now holds the project as `mark` describes it (by
// default, as it is now).
function markFileWritten(path, mark) {
  var now = mark || projectMark();
  fileSync = { path: path || null, snapshot: now ? now.snapshot : null, schematics: now ? now.schematics : null };
}

// The project holds changes its file may not: a restored draft that said so.
function markFileBehind(path) {
  fileSync = { path: path || null, snapshot: null, schematics: null };
}

// "none": the project was never written to a file (or is tied to none);
// "saved": its file holds it as it is; "changed": the file lacks changes that
// only the draft holds.
function fileStatus() {
  if (!state.project || !state.filePath) return 'none';
  if (fileSync.path !== state.filePath || !fileSync.snapshot) return 'changed';
  // Taken against the file's own snapshot, the same content gives that very
  // object back.
  var same = projectSnapshot(state.project, fileSync.snapshot) === fileSync.snapshot &&
    JSON.stringify(state.project.schematics || []) === fileSync.schematics;
  return same ? 'saved' : 'changed';
}

// The label beside the project name once the draft is written, with its
// tooltip. Browser drafts are the project's own store, so the browser keeps
// the plain "已保存".
function savedLabel(time) {
  if (!isDesktop()) return { text: '已保存 ' + time, title: '' };
  var status = fileStatus();
  if (status === 'none') return { text: '未保存', title: '尚未保存成文件；修改已保存在草稿中' };
  if (status === 'changed') return { text: '草稿已保存 ' + time, title: '修改已保存在草稿中，尚未写入 ' + state.filePath };
  return { text: '已保存 ' + time, title: '已保存到 ' + state.filePath };
}

// After a save or an open the label says so at once; a pending draft write
// keeps "保存中…".
function refreshFileLabel() {
  if (state.saveTimer || typeof clockText !== 'function') return;
  if (typeof autosaveState !== 'undefined' && !autosaveState.ok) return;
  var label = savedLabel(clockText(new Date()));
  showSaveState(label.text, false, label.title);
}

// ---- opening a file whose project the draft holds with newer changes

// True when opening `path` would drop changes that only the draft holds: the
// open project is that file's, and its file lacks some of its changes.
function draftAheadOfFile(path) {
  return isDesktop() && !!path && state.filePath === path && fileStatus() === 'changed';
}

// The user chooses between the draft's changes and the file's version; until
// then both stay as they are (the open project is the draft's, and the file
// is not touched). `install` opens the file's version.
function offerDraftOrFile(path, install) {
  openModal(dialogText('草稿中有尚未写入文件的修改', '修改已保存在草稿中，尚未写入 ' + path + '。') +
    '<p class="modal-text">' + esc('选择要打开的版本；选择之前，草稿和文件都保持不变。') + '</p>',
  '恢复未保存的修改', function () {
    rememberRecent(path, state.project ? state.project.name : '');
    toast('已恢复未保存的修改');
  }, {
    otherText: '打开文件中的版本',
    otherAction: install,
    wide: true
  });
}

// ---- opening another file while the open project's file lacks changes

// The draft follows the open project: opening another file would replace
// changes that only the draft holds.
function draftWouldBeReplaced(path) {
  return isDesktop() && !!state.filePath && state.filePath !== path && fileStatus() === 'changed';
}

function offerSaveBeforeOpening(install) {
  var project = state.project;
  openModal(dialogText('当前项目有尚未写入文件的修改', '修改已保存在草稿中，尚未写入 ' + state.filePath + '。') +
    '<p class="modal-text">' + esc('打开其他项目后草稿会随之更换，这些修改将会丢失。') + '</p>',
  '保存并打开', function () {
    saveProjectFile(false).then(function (written) {
      // Opened only once the changes are in a file, and only if nothing else was opened meanwhile.
      if (written && state.project === project) install();
    });
  }, {
    otherText: '不保存，直接打开',
    otherAction: install,
    wide: true
  });
}
