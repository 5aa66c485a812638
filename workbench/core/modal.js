// The one modal dialog. Opening a dialog replaces the one shown; Escape and a
// click on the dimmed layer close it without its cancel action. Besides its
// cancel and primary buttons a dialog may offer one other action
// (options.otherText, options.otherAction), which closes it first.

var MODAL_FOCUS_TARGETS = 'select, textarea, input:not([type]), input[type="text"], input[type="search"], ' +
  'input[type="number"], input[type="email"], input[type="tel"], input[type="url"]';

function modalRootElement() {
  return pageUi.modalRoot || byId('modalRoot');
}

// The usual body of a confirmation: a heading and one paragraph of text.
function dialogText(heading, text) {
  return '<h2 class="modal-title">' + esc(heading) + '</h2><p class="modal-text">' + esc(text) + '</p>';
}

function openModal(html, okText, okAction, options) {
  options = options || {};
  var root = modalRootElement();
  var actions = '';
  if (!options.bare) {
    actions = '<div class="modal-actions"><button type="button" class="btn" data-modal-cancel>取消</button>' +
      (options.otherText ? '<button type="button" class="btn" data-modal-other>' + esc(options.otherText) + '</button>' : '') +
      (okText ? '<button type="button" class="btn btn-primary" data-modal-ok>' + esc(okText) + '</button>' : '') +
      '</div>';
  }
  root.innerHTML = '<div class="modal' + (options.wide ? ' modal-wide' : '') + '" role="dialog" aria-modal="true">' +
    '<div class="modal-body">' + html + '</div>' + actions + '</div>';
  root.hidden = false;
  var dialog = { ok: okAction, onCancel: options.onCancel, other: options.otherAction };
  pageUi.dialog = dialog;
  setTimeout(function () {
    if (pageUi.dialog !== dialog) return;
    var field = root.querySelector(MODAL_FOCUS_TARGETS);
    if (field) field.focus();
  }, 30);
}

function closeModal() {
  var root = modalRootElement();
  pageUi.dialog = null;
  root.hidden = true;
  root.innerHTML = '';
}

// Clicks inside the modal root: the primary button, any cancel button (the
// action row's or one the content carries) and the dimmed layer itself.
function onModalClick(event) {
  var root = modalRootElement();
  var dialog = pageUi.dialog;
  if (event.target === root) {
    closeModal();
    return;
  }
  if (!dialog) return;
  if (event.target.closest('[data-modal-cancel]')) {
    closeModal();
    if (typeof dialog.onCancel === 'function') dialog.onCancel();
    return;
  }
  if (event.target.closest('[data-modal-other]')) {
    closeModal();
    if (typeof dialog.other === 'function') dialog.other();
    return;
  }
  if (event.target.closest('[data-modal-ok]')) {
    var keep = typeof dialog.ok === 'function' ? dialog.ok() === false : false;
    // The action may have opened the next dialog in this one's place; that
    // one stays.
    if (!keep && pageUi.dialog === dialog) closeModal();
  }
}
