// The desktop program's update pill and update dialog: what each update state
// from the host shows, the 24-hour reminder snooze and the install button.

var UPDATE_SNOOZE_KEY = 'quarn_update_snooze';
var UPDATE_SNOOZE_MS = 24 * 3600 * 1000;
var UPDATE_NOTE = '本次更新优化了使用体验，并修复了若干已知问题。';

// announced: the last "available" payload; shown: the update the dialog is
// for (what "立即更新" installs).
var updateUi = { announced: null, shown: null, wired: false };

// Automatic prompts wait while the stored time lies ahead.
function updateSnoozed() {
  var until;
  try {
    until = Number(localStorage.getItem(UPDATE_SNOOZE_KEY));
  } catch (e) {
    return false;
  }
  return isFinite(until) && Date.now() < until;
}

function snoozeUpdate() {
  try {
    localStorage.setItem(UPDATE_SNOOZE_KEY, String(Date.now() + UPDATE_SNOOZE_MS));
  } catch (e) {
    // Without storage the reminder simply comes back at the next start.
  }
  byId('updateMask').hidden = true;
  toast('已稍后提醒，24 小时内不再自动提示更新');
}

function megabytes(bytes) {
  return (bytes / 1048576).toFixed(1) + ' MB';
}

// The bar's percentage: none without a known total.
function downloadPercent(received, total) {
  if (typeof total !== 'number' || !total || !isFinite(total)) return null;
  return Math.min(100, Math.round(received * 100 / total));
}

function downloadStatus(received, total) {
  if (typeof total === 'number' && total && isFinite(total)) return megabytes(received) + ' / ' + megabytes(total);
  return '已下载 ' + megabytes(received);
}

function setUpdateProgress(percent, status) {
  byId('updProgressWrap').hidden = false;
  byId('updFill').style.width = percent + '%';
  byId('updPercent').textContent = percent + '%';
  if (status !== undefined) byId('updSpeed').textContent = status;
}

function setUpdateTip(text, failed) {
  var tip = byId('updTip');
  tip.textContent = text;
  tip.classList.toggle('is-error', !!failed);
}

function setUpdateButtons(nowText, nowEnabled, laterShown) {
  var now = byId('updNow');
  now.textContent = nowText;
  now.disabled = !nowEnabled;
  byId('updLater').hidden = !laterShown;
}

function showUpdateFailure(message) {
  byId('updProgressWrap').hidden = false;
  setUpdateTip((message || '更新下载失败') + '，请重试或前往官网下载。', true);
  setUpdateButtons('重试', true, true);
}

function showUpdateDialog(update) {
  wireUpdateDialog();
  updateUi.shown = update;
  byId('updTitle').textContent = 'Vantri ' + update.version;
  byId('updSub').textContent = '当前 v' + update.current + ' · 最新 v' + update.version;
  byId('updNotes').textContent = '- ' + UPDATE_NOTE;
  setUpdateProgress(0, '准备下载…');
  byId('updProgressWrap').hidden = true;
  setUpdateTip('', false);
  setUpdateButtons('立即更新', true, true);
  byId('updateMask').hidden = false;
}

// The pill's command: the last announcement, whatever the snooze.
function openAnnouncedUpdate() {
  if (!updateUi.announced) return;
  var update = Object.assign({}, updateUi.announced, { manual: true });
  showUpdateDialog(update);
}

function startUpdateInstall() {
  if (!updateUi.shown) return;
  setUpdateButtons('下载中…', false, false);
  byId('updProgressWrap').hidden = false;
  setUpdateTip('正在下载更新包，请保持网络连接…', false);
  if (!isDesktop()) {
    showUpdateFailure('当前环境不支持自动更新');
    return;
  }
  hostInvoke('update_install').then(function (answer) {
    if (answer && answer.ok === false) showUpdateFailure(answer.error);
  }, function (error) {
    showUpdateFailure(errorText(error));
  });
}

function openUpdateDemo(event) {
  event.preventDefault();
  var url = SITE_ROOT + '/app/';
  if (isDesktop()) {
    hostInvoke('open_external', { url: url }).catch(function () { window.open(url, '_blank'); });
  } else {
    window.open(url, '_blank', 'noopener');
  }
}

function wireUpdateDialog() {
  if (updateUi.wired) return;
  updateUi.wired = true;
  byId('updNow').addEventListener('click', startUpdateInstall);
  byId('updLater').addEventListener('click', snoozeUpdate);
  byId('updClose').addEventListener('click', snoozeUpdate);
  byId('updDemo').addEventListener('click', openUpdateDemo);
}

function showUpdatePill(update) {
  var pill = byId('updPill');
  byId('updPillText').textContent = '新版本 v' + update.version;
  pill.title = '发现新版本 v' + update.version + '，点击查看';
  pill.hidden = false;
}

var PILL_HIDING_STATES = ['none', 'downloading', 'ready', 'installing'];

// One update state from the host (quarnUpdate).
function showUpdateState(p) {
  if (!p || typeof p !== 'object') return;
  if (p.state === 'available') {
    updateUi.announced = p;
    showUpdatePill(p);
  } else if (PILL_HIDING_STATES.indexOf(p.state) >= 0) {
    byId('updPill').hidden = true;
  }
  switch (p.state) {
    case 'checking':
      if (p.manual) toast('正在检查更新…');
      break;
    case 'available':
      if (p.manual || !updateSnoozed()) showUpdateDialog(p);
      break;
    case 'none':
      if (p.manual) toast('已是最新版本 v' + p.version + '，无需更新');
      break;
    case 'downloading':
      wireUpdateDialog();
      byId('updateMask').hidden = false;
      setUpdateProgress(0, '正在连接…');
      break;
    case 'progress': {
      var percent = downloadPercent(p.received, p.total);
      setUpdateProgress(percent === null ? 0 : percent, downloadStatus(p.received, p.total));
      break;
    }
    case 'ready':
      setUpdateProgress(100, '下载完成');
      setUpdateTip('下载完成，正在启动安装程序…', false);
      setUpdateButtons('正在安装…', false, false);
      break;
    case 'installing':
      setUpdateTip('正在安装更新，程序将自动重启…', false);
      setUpdateProgress(100, '安装中…');
      break;
    case 'error':
      if (p.manual) toast('检查更新失败：' + (p.message || '请稍后重试'));
      else if (!byId('updateMask').hidden) showUpdateFailure(p.message);
      break;
  }
}
