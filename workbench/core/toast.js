// The transient one-line message at the bottom of the window. A new message
// replaces the shown one and starts its 2200 ms again. A message may carry
// one action, a button after it ("已清空 · 撤销"); the toast then takes
// clicks while it is shown.

var TOAST_MS = 2200;

function toast(message, action) {
  var el = pageUi.toast || byId('toast');
  el.textContent = message == null ? '' : String(message);
  el.classList.toggle('has-action', !!action);
  if (action) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'toast-action';
    button.textContent = action.label;
    button.addEventListener('click', function () {
      el.classList.remove('is-shown');
      action.run();
    });
    el.appendChild(document.createTextNode(' · '));
    el.appendChild(button);
  }
  el.classList.add('is-shown');
  clearTimeout(pageUi.toastTimer);
  pageUi.toastTimer = setTimeout(function () {
    pageUi.toastTimer = null;
    el.classList.remove('is-shown');
  }, action ? TOAST_MS * 2 : TOAST_MS);
}
