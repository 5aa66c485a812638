#include "bridge_transport.hpp"

#include "command_bridge.hpp"

namespace quarn {

BridgeTransport::BridgeTransport(CommandBridge& bridge, std::function<bool()> pageTrusted, QObject* parent)
    : QObject(parent), bridge_(bridge), pageTrusted_(std::move(pageTrusted)) {
  connect(&bridge_, &CommandBridge::answered, this,
          [this](const QString& id, bool ok, const QJsonValue& value) { Q_EMIT answered(id, ok, value.toVariant()); });
}

void BridgeTransport::invoke(const QString& id, const QString& command, const QJsonValue& args) {
  if (pageTrusted_ && !pageTrusted_()) {
    Q_EMIT answered(id, false, QStringLiteral("此页面不能调用程序命令"));
    return;
  }
  bridge_.dispatch(id, command, args);
}

}  // namespace quarn
