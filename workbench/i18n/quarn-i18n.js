// QuarnI18n: the interface language and theme. Both are read from local
// storage when this script loads (in the head, so the theme and language
// attributes are in place before the body is first laid out), applied when
// the document is ready, and switched at run time without reloading.

var I18N_TITLES = { zh: 'Vantri Quarn · 在线工作台', en: 'Vantri Quarn · Web Workbench' };
var I18N_PREFS_TITLE = { zh: '语言与背景设置', en: 'Language and background' };

var i18nState = { lang: 'zh', theme: 'light', watcher: null };
// What the watcher sees: added nodes, and the translated attributes the page
// writes again later.
var I18N_WATCHED = { childList: true, subtree: true, attributes: true, attributeFilter: I18N_ATTRIBUTES };

function i18nReadStore(key) {
  try {
    return window.localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

function i18nWriteStore(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch (e) {
    // The choice then holds for this page's life only.
  }
}

function i18nMarkRoot() {
  var root = document.documentElement;
  root.setAttribute('lang', i18nState.lang === 'en' ? 'en' : 'zh-CN');
  root.setAttribute('data-theme', i18nState.theme);
}

function i18nMarkControls() {
  if (typeof syncPrefs === 'function') syncPrefs();
  var button = document.getElementById('prefsBtn');
  if (button) button.setAttribute('title', I18N_PREFS_TITLE[i18nState.lang]);
}

function i18nSetLang(next) {
  i18nState.lang = next === 'en' ? 'en' : 'zh';
  i18nWriteStore('quarn.lang', i18nState.lang);
  i18nMarkRoot();
  document.title = I18N_TITLES[i18nState.lang];
  // The switch covers the whole page, so the watcher is off while it writes:
  // its own writes make no records, and what the watcher had not yet handled
  // is done by the switch.
  if (i18nState.watcher) i18nState.watcher.disconnect();
  try {
    restoreAll();
    if (i18nState.lang === 'en') applyTo(document.body);
  } finally {
    if (i18nState.watcher) i18nState.watcher.observe(document.body, I18N_WATCHED);
  }
  i18nMarkControls();
}

function i18nSetTheme(next) {
  i18nState.theme = next === 'dark' ? 'dark' : 'light';
  i18nWriteStore('quarn.theme', i18nState.theme);
  i18nMarkRoot();
  i18nMarkControls();
}

function i18nOnChanged(records) {
  if (i18nState.lang !== 'en') return;
  for (var i = 0; i < records.length; i++) {
    if (records[i].type === 'attributes') {
      if (records[i].target.isConnected) i18nAttributeChanged(records[i].target, records[i].attributeName);
      continue;
    }
    var added = records[i].addedNodes;
    for (var j = 0; j < added.length; j++) {
      if (added[j].isConnected) applyTo(added[j]);
    }
  }
}

function i18nStart() {
  i18nMarkRoot();
  document.title = I18N_TITLES[i18nState.lang];
  if (i18nState.lang === 'en') applyTo(document.body);
  i18nMarkControls();
  i18nState.watcher = new MutationObserver(i18nOnChanged);
  i18nState.watcher.observe(document.body, I18N_WATCHED);
}

var QuarnI18n = {
  lang: function () { return i18nState.lang; },
  setLang: i18nSetLang,
  theme: function () { return i18nState.theme; },
  setTheme: i18nSetTheme,
  t: function (text) { return i18nState.lang === 'en' ? translateString(text) : text; }
};

i18nState.lang = i18nReadStore('quarn.lang') === 'en' ? 'en' : 'zh';
i18nState.theme = i18nReadStore('quarn.theme') === 'dark' ? 'dark' : 'light';
if (typeof document !== 'undefined') {
  i18nMarkRoot();
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', i18nStart);
  else i18nStart();
}
