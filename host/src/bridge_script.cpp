/*
 * Builds the script the web engine runs in each page's main frame before the page's own scripts:
 * the Qt web channel library followed by the bridge body, with four placeholders filled in from
 * host constants. The body queues calls until the channel is up, gives each call an id made of a
 * per-load token, a colon and a serial number, and settles its promise when the transport's
 * answered signal names that id. Long arguments leave first, as blob downloads or, when those
 * fail, as receivePiece calls, and later calls wait behind them. Long answers come back as markers
 * whose text the page fetches under BRIDGE_PATH.
 */
#include "bridge_script.hpp"

#include "bridge_outbox.hpp"

#include <QFile>
#include <QWebEngineScript>

namespace quarn {

namespace {

// Calls made before the channel is up are queued and sent once it is. Rejections carry
// the host's text as a plain string, which the page shows after its own prefix.
const char bridgeBody[] = R"JS(
  var pending = new Map();
  var queued = [];
  var transport = null;
  var serial = 0;
  var loadToken = Date.now().toString(36) + Math.random().toString(36).slice(2);

  // The channel stalls the page while it carries a long text, and carries it slowly:
  // long argument texts (and blobs) go to the program as downloads of a blob, which the
  // engine writes beside the page at disk speed; should that fail they go through the
  // channel in pieces, one per task so the page keeps drawing. Long answer texts are
  // fetched from the program's own scheme.
  var PIECE = 262144;
  var BLOB_PIECE = 1048576;
  var UPLOAD_START_MS = 20000;
  var uploads = 0;
  var uploaded = Promise.resolve();
  var uploadWaiters = new Map();

  var wakeChannel = new MessageChannel();
  var waking = [];
  wakeChannel.port1.onmessage = function () { var wake = waking.shift(); if (wake) wake(); };
  function nextTask() {
    return new Promise(function (resolve) { waking.push(resolve); wakeChannel.port2.postMessage(0); });
  }

  // The channel writes the arguments as JSON itself; arguments that JSON cannot hold
  // (a cycle) are refused.
  function post(call) {
    try { transport.invoke(call[0], call[1], call[2]); }
    catch (e) {
      var entry = pending.get(call[0]);
      pending.delete(call[0]);
      if (entry) entry.reject('命令 ' + call[1] + ' 的参数无法转换为 JSON');
    }
  }

  // The end of the piece of `text` from `at`: never inside a surrogate pair.
  function pieceEnd(text, at, size) {
    var end = Math.min(text.length, at + size);
    var last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end--;
    return end;
  }

  function sendPieces(transfer, text) {
    var at = 0;
    function next() {
      if (at >= text.length) return Promise.resolve();
      var end = pieceEnd(text, at, PIECE);
      transport.receivePiece(transfer, text.slice(at, end));
      at = end;
      return nextTask().then(next);
    }
    return next();
  }

  // The text as a blob, encoded a piece per task.
  function blobOf(text) {
    var parts = [];
    var at = 0;
    function next() {
      if (at >= text.length) return Promise.resolve(new Blob(parts));
      var end = pieceEnd(text, at, BLOB_PIECE);
      parts.push(new Blob([text.slice(at, end)]));
      at = end;
      return nextTask().then(next);
    }
    return next();
  }

  // Resolves to whether the program now holds the blob's text under `transfer`.
  function uploadBlob(transfer, blob) {
    return new Promise(function (resolve) {
      var address = URL.createObjectURL(blob);
      var timer = null;
      function settle(ok) {
        clearTimeout(timer);
        uploadWaiters.delete(transfer);
        URL.revokeObjectURL(address);
        resolve(ok);
      }
      uploadWaiters.set(transfer, function (stage) {
        if (stage === 'started') clearTimeout(timer);
        else settle(stage === 'done');
      });
      timer = setTimeout(function () { settle(false); }, UPLOAD_START_MS);
      var link = document.createElement('a');
      link.href = address;
      link.download = transfer;
      link.click();
    });
  }

  function sendLong(transfer, value) {
    var isBlob = value instanceof Blob;
    return (isBlob ? Promise.resolve(value) : blobOf(value)).then(function (blob) {
      return uploadBlob(transfer, blob);
    }).then(function (ok) {
      if (ok) return;
      return (isBlob ? value.text() : Promise.resolve(value)).then(function (text) { return sendPieces(transfer, text); });
    });
  }

  function longMembers(args) {
    if (!args || typeof args !== 'object' || Array.isArray(args)) return [];
    return Object.keys(args).filter(function (name) {
      return (typeof args[name] === 'string' && args[name].length > LONG_TEXT) || args[name] instanceof Blob;
    });
  }

  // Calls leave in the order made: while long texts are on their way, later calls
  // wait behind them.
  function send(call) {
    var longs = longMembers(call[2]);
    if (!longs.length && !uploads) { post(call); return; }
    uploads++;
    uploaded = uploaded.then(function () {
      if (!longs.length) return post(call);
      var args = call[2];
      var light = {};
      Object.keys(args).forEach(function (name) { light[name] = args[name]; });
      var chain = Promise.resolve();
      longs.forEach(function (name, index) {
        var transfer = 'upload-' + call[0].replace(':', '-') + '-' + index;
        light[name] = { quarnTransfer: transfer };
        chain = chain.then(function () { return sendLong(transfer, args[name]); });
      });
      return chain.then(function () { post([call[0], call[1], light]); });
    }).catch(function () {
      var entry = pending.get(call[0]);
      pending.delete(call[0]);
      if (entry) entry.reject('命令 ' + call[1] + ' 的参数没有完整送达');
    }).then(function () { uploads--; });
  }

  function fetchText(token) {
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.open('GET', BRIDGE_PATH + encodeURIComponent(token));
      request.overrideMimeType('text/plain; charset=utf-8');
      request.onload = function () { resolve(request.responseText); };
      request.onerror = function () { reject('无法从程序读取数据'); };
      request.send();
    });
  }

  // An answer whose long texts were left beside the channel, made whole. A caller
  // that reads them itself (in a worker, say) asks for them `beside`: each then
  // stays { quarnTransfer, address }, and the address answers once.
  function wholeAnswer(value, beside) {
    if (!value || typeof value !== 'object' || Array.isArray(value)) return Promise.resolve(value);
    var names = Object.keys(value).filter(function (name) {
      var member = value[name];
      return member && typeof member === 'object' && typeof member.quarnTransfer === 'string';
    });
    if (!names.length) return Promise.resolve(value);
    if (beside) {
      names.forEach(function (name) {
        var token = value[name].quarnTransfer;
        value[name] = { quarnTransfer: token, address: BRIDGE_PATH + encodeURIComponent(token) };
      });
      return Promise.resolve(value);
    }
    return Promise.all(names.map(function (name) {
      return fetchText(value[name].quarnTransfer).then(function (text) { value[name] = text; });
    })).then(function () { return value; });
  }

  new QWebChannel(qt.webChannelTransport, function (channel) {
    transport = channel.objects[BRIDGE_OBJECT];
    transport.uploadProgressed.connect(function (transfer, stage) {
      var waiter = uploadWaiters.get(transfer);
      if (waiter) waiter(stage);
    });
    transport.answered.connect(function (id, ok, value) {
      var entry = pending.get(id);
      if (!entry) return;
      pending.delete(id);
      if (ok) wholeAnswer(value, entry.beside).then(entry.resolve, entry.reject); else entry.reject(value);
    });
    queued.splice(0).forEach(send);
  });

  var host = Object.freeze({
    invoke: function (command, args, options) {
      return new Promise(function (resolve, reject) {
        if (typeof command !== 'string') { reject('命令名必须是文本'); return; }
        var call = [loadToken + ':' + (++serial), command, args === undefined ? {} : args];
        var beside = !!(options && options.beside === true);
        pending.set(call[0], { resolve: resolve, reject: reject, beside: beside });
        if (transport) send(call); else queued.push(call);
      });
    }
  });
  Object.defineProperty(window, BRIDGE_GLOBAL, { value: host, enumerable: false, configurable: false, writable: false });
)JS";

// Reads the library from Qt's resource path for qwebchannel.js.
QString channelLibrary() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // With no library, the body's `new QWebChannel` throws before the global is defined, so the page
  // never sees window.quarnHost.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace

// Each placeholder is replaced everywhere in the body text but not in the library, so the four
// names must not appear in the body for any other purpose.
QString bridgeScriptSource() {
  QString body = QString::fromUtf8(bridgeBody);
  // Names go in as single-quoted JavaScript strings, so they must hold no quote or backslash. This
  // one must equal the name the transport is published under, or channel.objects yields undefined
  // and the first connect throws.
  body.replace(QStringLiteral("BRIDGE_OBJECT"), QStringLiteral("'%1'").arg(QLatin1String(bridgeChannelObject)));
  // The body defines this global as non-writable, non-configurable and non-enumerable, so page
  // scripts can neither replace nor delete it.
  body.replace(QStringLiteral("BRIDGE_GLOBAL"), QStringLiteral("'%1'").arg(QLatin1String(bridgeGlobal)));
  // fetchText and beside answers put the percent-encoded token after this prefix, for example
  // '/.bridge/' followed by the 32 hex digits of a BridgeOutbox token.
  body.replace(QStringLiteral("BRIDGE_PATH"), QStringLiteral("'%1'").arg(QLatin1String(BridgeOutbox::pathPrefix)));
  // Inserted as the bare number 65536, so the page sends a string argument beside the channel by
  // the same measure, UTF-16 length, that lighten uses for answers.
  body.replace(QStringLiteral("LONG_TEXT"), QString::number(BridgeOutbox::longText));
  // The wrapping function keeps QWebChannel, the pending map and the helpers out of the page's
  // global scope; only the defined global leaves it.
  return QStringLiteral("(function () {\n") + channelLibrary() + QLatin1Char('\n') + body +
         QStringLiteral("\n})();\n");
}

QWebEngineScript bridgeScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("quarn-bridge"));
  script.setSourceCode(bridgeScriptSource());
  // DocumentCreation runs the script before any page script, so the fixed global is already there
  // when the page tests for it.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // The main world shares window with the page; in an isolated world the page's scripts would not
  // see the global.
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);  // embedded frames from the network never see the bridge
  return script;
}

}  // namespace quarn
