// VantriChat: the support chat in a floating panel around the maker's chat
// page. The panel is built once and only hidden, so the conversation stays
// loaded; while it is hidden, an unread reply is announced by the badge, a
// notice card, a two-tone chime and a flashing window title.
//
// Messages are exchanged with the chat page only: an incoming message counts
// when it comes from the panel's own frame and from the chat page's origin,
// and outgoing messages are addressed to that origin.

var VantriChat = (function () {
  var CHAT_PATH = '/chat-embed.html?v=2&site=quarn';
  var DEFAULT_ROOT = 'https://quarn.vantri.example';
  var NOTICE_MS = 10000;
  var FLASH_MS = 1000;
  var CHIME = [[0, 880], [0.16, 1320], [0.36, 880], [0.52, 1320]];

  var chat = {
    open: false, ready: false, unread: 0, closedCount: 0,
    url: '', origin: '', overlay: null, frame: null, badge: null,
    notice: null, noticeTimer: null, flashTimer: null, baseTitle: '',
    audio: null, unlocked: false
  };

  function chatUrl() {
    var root = typeof SITE_ROOT === 'string' && SITE_ROOT ? SITE_ROOT : DEFAULT_ROOT;
    return root.replace(/\/+$/, '') + CHAT_PATH;
  }

  function text(zh) {
    return typeof QuarnI18n !== 'undefined' ? QuarnI18n.t(zh) : zh;
  }

  function post(type) {
    if (!chat.frame || !chat.frame.contentWindow) return;
    try {
      chat.frame.contentWindow.postMessage({ type: type }, chat.origin);
    } catch (e) {
      // A frame that shows an error page of another origin takes no message.
    }
  }

  function build() {
    if (chat.overlay) return;
    chat.url = chatUrl();
    chat.origin = new URL(chat.url).origin;
    var overlay = document.createElement('div');
    overlay.className = 'chat-overlay';
    overlay.hidden = true;
    overlay.innerHTML = '<div class="chat-box" role="dialog" aria-label="在线客服">' +
      '<iframe class="chat-frame" title="Morwen在线客服"></iframe>' +
      '<div class="chat-bar"><button type="button" data-chat="outside">新窗口打开</button>' +
      '<button type="button" data-chat="close">关闭</button></div></div>';
    chat.overlay = overlay;
    chat.frame = overlay.querySelector('iframe');
    chat.frame.addEventListener('load', function () {
      chat.ready = true;
      if (chat.open) post('vantri-chat-open');
    });
    document.body.appendChild(overlay);
    // The chat page is remote: it starts loading once the workbench itself
    // has loaded, so a slow or unreachable chat server never holds up the
    // page's start.
    if (document.readyState === 'complete') chat.frame.src = chat.url;
    else window.addEventListener('load', function () { chat.frame.src = chat.url; }, { once: true });
    chat.badge = document.getElementById('supportDot');

    overlay.addEventListener('click', function (event) {
      var button = event.target.closest('[data-chat]');
      if (button && button.getAttribute('data-chat') === 'close') close();
      else if (button) openOutside();
      else if (!event.target.closest('.chat-box')) close();
    });
    window.addEventListener('message', onMessage);
    document.addEventListener('keydown', function (event) {
      if (event.key === 'Escape' && chat.open) close();
    });
    window.addEventListener('focus', stopFlash);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') stopFlash();
    });
    ['pointerdown', 'touchstart', 'keydown', 'click'].forEach(function (type) {
      document.addEventListener(type, unlockAudio, true);
    });
  }

  function onMessage(event) {
    if (!chat.frame || event.source !== chat.frame.contentWindow || event.origin !== chat.origin) return;
    var data = event.data;
    if (!data || typeof data !== 'object') return;
    if (data.type === 'vantri-chat-close') close();
    else if (data.type === 'vantri-chat-new') { if (chat.open) chime(); }
    else if (data.type === 'vantri-chat-unread') onUnread(data.count, data.agent);
  }

  function open() {
    build();
    chat.open = true;
    chat.overlay.hidden = false;
    chat.unread = 0;
    chat.closedCount = 0;
    showBadge(0);
    hideNotice();
    stopFlash();
    unlockAudio();
    if (chat.ready) post('vantri-chat-open');
  }

  function close() {
    if (!chat.overlay) return;
    chat.open = false;
    chat.overlay.hidden = true;
    chat.closedCount = chat.unread;
    post('vantri-chat-hide');
  }

  function onUnread(count, agent) {
    var n = Number(count);
    n = Number.isFinite(n) ? Math.max(0, Math.floor(n)) : 0;
    var prev = chat.closedCount;
    chat.unread = n;
    chat.closedCount = n;
    if (chat.open) {
      showBadge(0);
      return;
    }
    showBadge(n);
    if (n > prev) {
      showNotice(typeof agent === 'string' && agent ? agent : 'Morwen客服');
      chime();
      startFlash();
    }
  }

  function showBadge(n) {
    if (!chat.badge) chat.badge = document.getElementById('supportDot');
    if (!chat.badge) return;
    chat.badge.textContent = n > 99 ? '99+' : n > 0 ? String(n) : '';
    chat.badge.hidden = n <= 0;
  }

  function showNotice(agent) {
    if (!chat.notice) {
      chat.notice = document.createElement('div');
      chat.notice.className = 'chat-notice';
      chat.notice.setAttribute('role', 'status');
      chat.notice.addEventListener('click', function (event) {
        hideNotice();
        if (!event.target.closest('.chat-notice-x')) open();
      });
      document.body.appendChild(chat.notice);
    }
    // The agent's name in its own element: the interface translation then
    // turns the heading and a default name into English and leaves a real
    // name as it is.
    chat.notice.innerHTML = '<b class="chat-notice-head"><span>客服回复 · </span><span class="chat-agent"></span></b>' +
      '<button type="button" class="chat-notice-x" aria-label="关闭">×</button>' +
      '<div class="chat-notice-line">你有一条新的客服消息，点击查看</div>';
    chat.notice.querySelector('.chat-agent').textContent = agent;
    chat.notice.hidden = false;
    clearTimeout(chat.noticeTimer);
    chat.noticeTimer = setTimeout(hideNotice, NOTICE_MS);
  }

  function hideNotice() {
    clearTimeout(chat.noticeTimer);
    chat.noticeTimer = null;
    if (chat.notice) chat.notice.hidden = true;
  }

  function audioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!chat.audio && Context) {
      try {
        chat.audio = new Context();
      } catch (e) {
        chat.audio = null;
      }
    }
    return chat.audio;
  }

  // Browsers allow sound only after a user gesture: every gesture resumes
  // the context, and the first one plays a silent sample.
  function unlockAudio() {
    var ctx = audioContext();
    if (!ctx) return;
    try {
      if (ctx.state === 'suspended') ctx.resume().catch(function () {});
      if (!chat.unlocked) {
        chat.unlocked = true;
        var source = ctx.createBufferSource();
        source.buffer = ctx.createBuffer(1, 1, 22050);
        source.connect(ctx.destination);
        source.start(0);
      }
    } catch (e) {
      // No sound then; nothing else depends on it.
    }
  }

  function chime() {
    var ctx = audioContext();
    if (!ctx) return;
    var ready = ctx.state === 'suspended' ? ctx.resume() : Promise.resolve();
    ready.then(function () {
      if (ctx.state !== 'running') return;
      var t0 = ctx.currentTime + 0.02;
      CHIME.forEach(function (tone) {
        var start = t0 + tone[0];
        var osc = ctx.createOscillator();
        var gain = ctx.createGain();
        osc.type = 'sine';
        osc.frequency.value = tone[1];
        gain.gain.setValueAtTime(0.0001, start);
        gain.gain.exponentialRampToValueAtTime(0.22, start + 0.02);
        gain.gain.exponentialRampToValueAtTime(0.0001, start + 0.15);
        osc.connect(gain);
        gain.connect(ctx.destination);
        osc.start(start);
        osc.stop(start + 0.16);
      });
    }).catch(function () {});
  }

  function startFlash() {
    if (chat.flashTimer) return;
    chat.baseTitle = document.title;
    var marked = false;
    chat.flashTimer = setInterval(function () {
      marked = !marked;
      document.title = marked ? '● ' + text('新消息') + ' · ' + chat.baseTitle : chat.baseTitle;
    }, FLASH_MS);
  }

  function stopFlash() {
    if (!chat.flashTimer) return;
    clearInterval(chat.flashTimer);
    chat.flashTimer = null;
    document.title = chat.baseTitle;
  }

  // On the desktop the host opens the system browser; when it cannot, and in
  // a browser, a new window without an opener.
  function openOutside() {
    var url = chat.url;
    var inBrowser = function () { window.open(url, '_blank', 'noopener'); };
    if (typeof isDesktop === 'function' && isDesktop()) hostInvoke('open_external', { url: url }).catch(inBrowser);
    else inBrowser();
  }

  if (typeof document !== 'undefined') {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build);
    else build();
  }

  return {
    open: open,
    close: close,
    toggle: function () { if (chat.open) close(); else open(); }
  };
})();
