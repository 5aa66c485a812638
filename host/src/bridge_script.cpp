#include "bridge_script.hpp"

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

  // The channel writes the arguments as JSON itself, once, however large they are;
  // arguments that JSON cannot hold (a cycle) are refused.
  function send(call) {
    try { transport.invoke(call[0], call[1], call[2]); }
    catch (e) {
      var entry = pending.get(call[0]);
      pending.delete(call[0]);
      if (entry) entry.reject('命令 ' + call[1] + ' 的参数无法转换为 JSON');
    }
  }

  new QWebChannel(qt.webChannelTransport, function (channel) {
    transport = channel.objects[BRIDGE_OBJECT];
    transport.answered.connect(function (id, ok, value) {
      var entry = pending.get(id);
      if (!entry) return;
      pending.delete(id);
      if (ok) entry.resolve(value); else entry.reject(value);
    });
    queued.splice(0).forEach(send);
  });

  var host = Object.freeze({
    invoke: function (command, args) {
      return new Promise(function (resolve, reject) {
        if (typeof command !== 'string') { reject('命令名必须是文本'); return; }
        var call = [loadToken + ':' + (++serial), command, args === undefined ? {} : args];
        pending.set(call[0], { resolve: resolve, reject: reject });
        if (transport) send(call); else queued.push(call);
      });
    }
  });
  Object.defineProperty(window, BRIDGE_GLOBAL, { value: host, enumerable: false, configurable: false, writable: false });
)JS";

QString channelLibrary() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QString bridgeScriptSource() {
  QString body = QString::fromUtf8(bridgeBody);
  body.replace(QStringLiteral("BRIDGE_OBJECT"), QStringLiteral("'%1'").arg(QLatin1String(bridgeChannelObject)));
  body.replace(QStringLiteral("BRIDGE_GLOBAL"), QStringLiteral("'%1'").arg(QLatin1String(bridgeGlobal)));
  return QStringLiteral("(function () {\n") + channelLibrary() + QLatin1Char('\n') + body +
         QStringLiteral("\n})();\n");
}

QWebEngineScript bridgeScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("quarn-bridge"));
  script.setSourceCode(bridgeScriptSource());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);  // embedded frames from the network never see the bridge
  return script;
}

}  // namespace quarn
