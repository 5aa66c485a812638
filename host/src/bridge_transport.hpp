#pragma once
// The command bridge as the page sees it through the web channel: commands come in as
// (id, name, arguments) and answers go out as (id, ok, value). The web channel reads
// and writes the JSON itself: a large project crosses as one JSON text, parsed once.
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace quarn {

class BridgeOutbox;
class CommandBridge;

class BridgeTransport : public QObject {
  Q_OBJECT
 public:
  // pageTrusted tells whether the page now shown is the program's own; calls from any
  // other page are refused.
  BridgeTransport(CommandBridge& bridge, std::function<bool()> pageTrusted, QObject* parent = nullptr);

  // Where long texts wait; without one every text crosses the channel.
  void setOutbox(BridgeOutbox* outbox);

 public Q_SLOTS:
  void invoke(const QString& id, const QString& command, const QJsonValue& args);
  // One piece of a long argument, sent before the command that names it by `transfer`.
  void receivePiece(const QString& transfer, const QString& piece);

 Q_SIGNALS:
  // value is the result when ok, and the rejection text otherwise. A variant because
  // the channel hands a QJsonValue argument to the page as an empty list.
  void answered(const QString& id, bool ok, const QVariant& value);
  // How an upload of a long argument goes: "started", then "done" or "failed".
  void uploadProgressed(const QString& transfer, const QString& stage);

 private:
  CommandBridge& bridge_;
  std::function<bool()> pageTrusted_;
  BridgeOutbox* outbox_ = nullptr;
};

}  // namespace quarn
