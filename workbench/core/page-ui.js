// Page elements and page-only state that the shell keeps between calls:
// remembered elements, the open dialog, the toast timer.
var pageUi = {
  modalRoot: null,
  toast: null,
  toastTimer: null,
  dialog: null,
  welcomeTimer: null,
  bound: false
};

function byId(id) {
  return document.getElementById(id);
}
