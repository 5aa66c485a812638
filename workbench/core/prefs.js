// The preference menu ("菜单 ▾", browser only) and the native menu's
// language and theme actions, both applied through QuarnI18n.

var LANG_VALUES = ['zh', 'en'];

function applyPrefs(kind, value) {
  if (typeof QuarnI18n === 'undefined') return;
  if (kind === 'lang') {
    QuarnI18n.setLang(value);
    tellHostLanguage();
    redrawFigureView();
  } else {
    QuarnI18n.setTheme(value);
  }
  syncPrefs();
}

// The desktop's native menu and dialogs follow the page's language; the host
// is told at start-up and after every switch. A failure leaves them as they were.
function tellHostLanguage() {
  if (typeof QuarnI18n === 'undefined' || !isDesktop()) return;
  hostInvoke('set_language', { lang: QuarnI18n.lang() }).catch(function () {});
}

// A text the page translation cannot reach, in the interface language: one
// the browser shows outside the page (a save picker's file type), a note or
// caption drawn inside a figure canvas, which the translation leaves alone,
// or a default name or text the workbench writes into the project. Those
// take the language of the moment they are made and keep it: they are the
// user's texts from then on.
function interfaceText(text) {
  return typeof QuarnI18n === 'undefined' ? text : QuarnI18n.t(text);
}

// Marks the current language and theme in the preference menu.
function syncPrefs() {
  if (typeof QuarnI18n === 'undefined') return;
  var current = { lang: QuarnI18n.lang(), theme: QuarnI18n.theme() };
  var options = document.querySelectorAll('#prefsMenu [data-pref]');
  for (var i = 0; i < options.length; i++) {
    var on = current[options[i].getAttribute('data-pref')] === options[i].getAttribute('data-value');
    options[i].classList.toggle('on', on);
    options[i].setAttribute('aria-checked', on ? 'true' : 'false');
  }
}

function togglePrefs() {
  var menu = byId('prefsMenu');
  if (!menu) return;
  if (!menu.hidden) {
    closePrefs();
    return;
  }
  syncPrefs();
  menu.hidden = false;
  byId('prefsBtn').setAttribute('aria-expanded', 'true');
}

function closePrefs() {
  var menu = byId('prefsMenu');
  if (menu) menu.hidden = true;
  var button = byId('prefsBtn');
  if (button) button.setAttribute('aria-expanded', 'false');
}

// A preference command carries its value only; the value tells its kind.
function applyPrefValue(target, value) {
  var kind = target && target.getAttribute ? target.getAttribute('data-pref') : null;
  applyPrefs(kind || (LANG_VALUES.indexOf(value) >= 0 ? 'lang' : 'theme'), value);
}

function openSupport() {
  if (typeof VantriChat !== 'undefined') VantriChat.open();
}
