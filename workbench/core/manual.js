// The product manual: a page embedded with the workbench (/manual/), shown
// in a panel over the workbench in the interface language. It needs no
// network. In a browser it can also open in a tab of its own.

var MANUAL_PATH = '/manual/index.html';
var manualUi = { overlay: null, frame: null, lang: '' };

function manualAddress(lang) {
  return MANUAL_PATH + '?lang=' + (lang === 'en' ? 'en' : 'zh');
}

function buildManualPanel() {
  if (manualUi.overlay) return;
  var overlay = document.createElement('div');
  overlay.className = 'manual-overlay';
  overlay.hidden = true;
  overlay.innerHTML = '<div class="manual-box" role="dialog" aria-label="产品手册">' +
    '<iframe class="manual-frame" title="产品手册"></iframe>' +
    '<div class="manual-bar">' + (isDesktop() ? '' : '<button type="button" data-manual="outside">新窗口打开</button>') +
    '<button type="button" data-manual="close">关闭</button></div></div>';
  overlay.addEventListener('click', function (event) {
    var button = event.target.closest('[data-manual]');
    if (button && button.getAttribute('data-manual') === 'outside') {
      window.open(manualAddress(manualUi.lang), '_blank', 'noopener');
    } else if (button || !event.target.closest('.manual-box')) {
      closeManual();
    }
  });
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Escape' && manualUi.overlay && !manualUi.overlay.hidden) closeManual();
  });
  document.body.appendChild(overlay);
  manualUi.overlay = overlay;
  manualUi.frame = overlay.querySelector('iframe');
}

function openManual() {
  buildManualPanel();
  var lang = typeof QuarnI18n !== 'undefined' ? QuarnI18n.lang() : 'zh';
  // Loaded once per language: reopening keeps the reader's place.
  if (manualUi.lang !== lang) {
    manualUi.lang = lang;
    manualUi.frame.src = manualAddress(lang);
  }
  manualUi.overlay.hidden = false;
}

function closeManual() {
  if (manualUi.overlay) manualUi.overlay.hidden = true;
}
