/*
 * Connects the page's channel calls to the CommandBridge. invoke checks that the page now shown is
 * trusted, joins any long arguments waiting in the outbox and then dispatches. Every answer the
 * bridge emits is relayed, with its long texts moved into the outbox. Without an outbox, markers
 * reach the command unchanged as ordinary objects.
 */
#include "bridge_transport.hpp"

#include "bridge_outbox.hpp"
#include "command_bridge.hpp"

namespace quarn {

BridgeTransport::BridgeTransport(CommandBridge& bridge, std::function<bool()> pageTrusted, QObject* parent)
    : QObject(parent), bridge_(bridge), pageTrusted_(std::move(pageTrusted)) {
  connect(&bridge_, &CommandBridge::answered, this,
          [this](const QString& id, bool ok, const QJsonValue& value) {
            // Only successful answers are lightened; a rejection's value is its text and passes
            // unchanged.
            Q_EMIT answered(id, ok, (ok && outbox_ ? outbox_->lighten(value) : value).toVariant());
          });
}

void BridgeTransport::invoke(const QString& id, const QString& command, const QJsonValue& args) {
  // With no pageTrusted function every page is allowed; otherwise the check is made again for each
  // call.
  if (pageTrusted_ && !pageTrusted_()) {
    Q_EMIT answered(id, false, QStringLiteral("此页面不能调用程序命令"));
    return;
  }
  if (!outbox_) return bridge_.dispatch(id, command, args);
  const auto whole = outbox_->joined(args);
  if (!whole) {
    Q_EMIT answered(id, false, QStringLiteral("命令 %1 的参数没有完整送达").arg(command));
    return;
  }
  bridge_.dispatch(id, command, whole->args, whole->bytes);
}

void BridgeTransport::setOutbox(BridgeOutbox* outbox) {
  outbox_ = outbox;
  // Texts a command reads as bytes wait in the outbox as they are.
  if (outbox_) bridge_.setTextSink([outbox](QByteArray bytes) { return outbox->marked(std::move(bytes)); });
  else bridge_.setTextSink(nullptr);
}

void BridgeTransport::receivePiece(const QString& transfer, const QString& piece) {
  if (!outbox_ || (pageTrusted_ && !pageTrusted_())) return;
  // The result of receive is dropped: a refused piece drops the argument waiting under that name.
  outbox_->receive(transfer, piece);
}

}  // namespace quarn
