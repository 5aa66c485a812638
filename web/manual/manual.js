// The manual shows one language: the one asked for in the address
// (?lang=en or ?lang=zh), else the workbench's interface language.
(function () {
  var asked = /[?&]lang=(en|zh)\b/.exec(location.search);
  var lang = asked ? asked[1] : null;
  if (!lang) {
    try {
      lang = localStorage.getItem('quarn.lang') === 'en' ? 'en' : 'zh';
    } catch (e) {
      lang = 'zh';
    }
  }
  var root = document.documentElement;
  root.setAttribute('data-lang', lang);
  root.setAttribute('lang', lang === 'en' ? 'en' : 'zh-CN');
  document.title = lang === 'en' ? 'Vantri Quarn · Product Manual' : 'Vantri Quarn · 产品手册';
})();
