// The transient one-line message at the bottom of the window. A new message
// replaces the shown one and starts its 2200 ms again.

var TOAST_MS = 2200;

function toast(message) {
  var el = pageUi.toast || byId('toast');
  el.textContent = message == null ? '' : String(message);
  el.classList.add('is-shown');
  clearTimeout(pageUi.toastTimer);
  pageUi.toastTimer = setTimeout(function () {
    pageUi.toastTimer = null;
    el.classList.remove('is-shown');
  }, TOAST_MS);
}
