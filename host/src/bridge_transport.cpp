#include "bridge_transport.hpp"

#include "command_bridge.hpp"
#include "json_text.hpp"

namespace quarn {

BridgeTransport::BridgeTransport(CommandBridge& bridge, std::function<bool()> pageTrusted, QObject* parent)
    : QObject(parent), bridge_(bridge), pageTrusted_(std::move(pageTrusted)) {
  connect(&bridge_, &CommandBridge::answered, this, &BridgeTransport::relay);
}

void BridgeTransport::invoke(const QString& id, const QString& command, const QString& argsJson) {
  if (pageTrusted_ && !pageTrusted_())
    return relay(id, false, QStringLiteral("此页面不能调用程序命令"));
  const auto args = argsJson.isEmpty() ? std::optional<QJsonValue>(QJsonValue::Null) : parseJsonValue(argsJson);
  if (!args) return relay(id, false, QStringLiteral("命令 %1 的参数不是有效的 JSON").arg(command));
  bridge_.dispatch(id, command, *args);
}

void BridgeTransport::relay(const QString& id, bool ok, const QJsonValue& value) {
  Q_EMIT answered(id, ok, jsonText(value));
}

}  // namespace quarn
