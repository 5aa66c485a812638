// The desktop host's command bridge. The host places it in the page before
// any script runs; its absence means the page runs in an ordinary browser.
// Only this file knows the global's name.

var APP_VERSION = '0.3.22';

// The maker's web site (the online workbench, the chat page).
var SITE_ROOT = 'https://quarn.vantri.example';

function hostBridge() {
  var host = typeof window !== 'undefined' ? window.quarnHost : undefined;
  return host && typeof host.invoke === 'function' ? host : null;
}

function isDesktop() {
  return hostBridge() !== null;
}

// The host rejects a command with its reason (a failed write, a refused path),
// which the page tells the user; only a missing host, or one that does not
// know the command, means the page should do the work another way.
function hostCannotRun(error) {
  if (!hostBridge()) return true;
  var text = error && error.message !== undefined ? error.message : String(error);
  return /^未知命令：/.test(text);
}

// Every host command answers through a promise; without a host the promise
// is refused, so callers need only one failure path.
// `options.beside`: long answer texts stay with the host until read
// (readBesideDocument), so they need not pass the page's thread as text.
function hostInvoke(command, args, options) {
  var host = hostBridge();
  if (!host) return Promise.reject(new Error('当前不在桌面端运行'));
  try {
    return Promise.resolve(options ? host.invoke(command, args || {}, options) : host.invoke(command, args || {}));
  } catch (e) {
    return Promise.reject(e);
  }
}
