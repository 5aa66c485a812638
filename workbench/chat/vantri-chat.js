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
  var SUPPORT_MAIL = 'support@vantri.example';
  // How long the chat server may take to answer before it counts as out of reach.
  var REACH_MS = 10000;

  var chat = {
    open: false, ready: false, unread: 0, closedCount: 0,
    url: '', origin: '', overlay: null, frame: null, badge: null, offline: null, reachable: null, probing: null,
    notice: null, noticeTimer: null, flashTimer: null, baseTitle: '',
    audio: null, unlocked: false, unlockPending: false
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
      '<div class="chat-offline" hidden><b class="chat-offline-head">客服暂时连接不上</b>' +
      '<p class="chat-offline-line">请检查网络连接后重试，也可以发邮件给我们：</p>' +
      '<p class="chat-offline-mail"><a data-chat="mail" data-no-i18n href="mailto:' + SUPPORT_MAIL + '">' + SUPPORT_MAIL + '</a></p>' +
      '<button type="button" class="btn btn-small" data-chat="retry">重试</button></div>' +
      '<div class="chat-bar"><button type="button" data-chat="outside">新窗口打开</button>' +
      '<button type="button" data-chat="close">关闭</button></div></div>';
    chat.overlay = overlay;
    chat.frame = overlay.querySelector('iframe');
    chat.offline = overlay.querySelector('.chat-offline');
    chat.frame.addEventListener('load', function () {
      chat.ready = true;
      if (chat.open) post('vantri-chat-open');
    });
    document.body.appendChild(overlay);
    // The chat page is remote: it starts loading once the workbench itself
    // has loaded, so a slow or unreachable chat server never holds up the
    // page's start.
    if (document.readyState === 'complete') loadFrame();
    else window.addEventListener('load', loadFrame, { once: true });
    chat.badge = document.getElementById('supportDot');

    overlay.addEventListener('click', function (event) {
      var button = event.target.closest('[data-chat]');
      var action = button ? button.getAttribute('data-chat') : '';
      if (action === 'close') close();
      else if (action === 'retry') loadFrame();
      else if (button && action !== 'mail') openOutside();   // the address is a plain mailto link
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

  // The frame cannot tell whether the chat page came or the browser's own
  // error page did (both end in a load event), so the address is asked for
  // beside it: no answer at all means the server is out of reach, and the
  // panel then shows a short message and the support address in place of
  // the frame. Any answer counts as reached.
  function probe() {
    var done = false;
    return new Promise(function (resolve) {
      var timer = setTimeout(function () { if (!done) { done = true; resolve(false); } }, REACH_MS);
      var settle = function (ok) {
        if (done) return;
        done = true;
        clearTimeout(timer);
        resolve(ok);
      };
      try {
        fetch(chat.url, { method: 'HEAD', mode: 'no-cors', cache: 'no-store', credentials: 'omit' })
          .then(function () { settle(true); }, function () { settle(false); });
      } catch (e) {
        settle(false);
      }
    });
  }

  function showReach(reached) {
    chat.reachable = reached;
    if (chat.offline) chat.offline.hidden = reached;
    if (chat.frame) chat.frame.hidden = !reached;
    if (chat.overlay) chat.overlay.classList.toggle('is-offline', !reached);
  }

  // (Re)loads the chat page once the server answers; until then, and when it
  // does not, the offline message stands.
  function loadFrame() {
    if (chat.probing) return chat.probing;
    chat.probing = probe().then(function (reached) {
      chat.probing = null;
      showReach(reached);
      if (reached && chat.frame.getAttribute('src') !== chat.url) chat.frame.src = chat.url;
      return reached;
    });
    return chat.probing;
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
    // Out of reach before: try again now that the user asks for it.
    if (chat.reachable === false) loadFrame();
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
  // the context, and the first one plays a silent sample. Making the context
  // can take a few hundred milliseconds, so the first gesture leaves that to
  // an idle moment instead of holding up what the gesture does (the page
  // stays allowed to sound once it has had a gesture).
  function unlockAudio() {
    if (!chat.audio) {
      if (chat.unlockPending) return;
      chat.unlockPending = true;
      var later = function () {
        chat.unlockPending = false;
        unlockAudioNow();
      };
      if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(later, { timeout: 1000 });
      else setTimeout(later, 200);
      return;
    }
    unlockAudioNow();
  }

  function unlockAudioNow() {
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
