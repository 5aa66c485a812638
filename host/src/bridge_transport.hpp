#pragma once
// The command bridge as the page sees it through the web channel: commands come in as
// (id, name, JSON text of the arguments) and answers go out as (id, ok, JSON text).
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quarn {

class CommandBridge;

class BridgeTransport : public QObject {
  Q_OBJECT
 public:
  // pageTrusted tells whether the page now shown is the program's own; calls from any
  // other page are refused.
  BridgeTransport(CommandBridge& bridge, std::function<bool()> pageTrusted, QObject* parent = nullptr);

 public Q_SLOTS:
  void invoke(const QString& id, const QString& command, const QString& argsJson);

 Q_SIGNALS:
  void answered(const QString& id, bool ok, const QString& json);

 private:
  void relay(const QString& id, bool ok, const QJsonValue& value);
  CommandBridge& bridge_;
  std::function<bool()> pageTrusted_;
};

}  // namespace quarn
