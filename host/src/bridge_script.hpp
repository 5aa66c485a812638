#pragma once
// The script that puts the command bridge into the page before the page's own scripts run.
#include <QString>

class QWebEngineScript;

namespace quarn {

// The page tests for this global to know it runs on the desktop, and calls
// window.quarnHost.invoke(command, args) -> Promise.
inline constexpr char bridgeGlobal[] = "quarnHost";
// The name under which the transport object is published on the web channel.
inline constexpr char bridgeChannelObject[] = "quarnBridge";

// qwebchannel.js and the bridge, in one function scope so QWebChannel stays private.
QString bridgeScriptSource();
QWebEngineScript bridgeScript();

}  // namespace quarn
