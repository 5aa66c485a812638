/*
 * A launch hashes the user's data folder into a socket name, then either listens there or sends
 * its paths as one JSON line and waits for an ok line back. The listener reads one length-capped
 * line per connection, answers, disconnects and then emits the paths. A malformed line aborts the
 * connection without an answer, so the sender reports failure.
 */
#include "instance_channel.hpp"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace quarn {

namespace {

constexpr int connectTimeoutMs = 1000;
constexpr int answerTimeoutMs = 3000;
// A hand-over is a few paths; a peer that sends more is not a launch of this program.
constexpr qint64 longestMessage = 256 * 1024;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

}  // namespace

QString instanceChannelName(const QString& appDataFolder) {
  // The first 24 hex digits of the folder's SHA-256 keep the name short while still tied to that
  // one folder.
  const QByteArray hash = QCryptographicHash::hash(appDataFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("quarn-") + QString::fromLatin1(hash.left(24));
}

QByteArray handOverMessage(const QStringList& paths) {
  // Compact JSON escapes any newline inside a path, so the added newline alone marks the end of
  // the message.
  return QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> readHandOverMessage(const QByteArray& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  QStringList paths;
  for (const QJsonValue& item : document.array()) {
    // Every entry must be a non-empty string without NUL; one bad entry rejects the whole list.
    if (!item.isString() || item.toString().isEmpty() || item.toString().contains(QChar(0))) return std::nullopt;
    paths << item.toString();
  }
  return paths;
}

InstanceChannel::InstanceChannel(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

bool InstanceChannel::handOver(const QStringList& paths) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(connectTimeoutMs)) return false;
  socket.write(handOverMessage(paths));
  if (!socket.waitForBytesWritten(answerTimeoutMs)) return false;
  // Only an answer says that the running program took the files; a program that is
  // shutting down may accept and then drop them.
  while (!socket.canReadLine()) {
    // The answer may arrive in pieces; each wait gets its own timeout, and a silent peer ends the
    // hand-over as failed.
    if (!socket.waitForReadyRead(answerTimeoutMs)) return false;
  }
  return socket.readLine() == acknowledgement;
}

bool InstanceChannel::listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // A channel left by a program that ended without closing it: nobody answers there.
    QLocalSocket probe;
    probe.connectToServer(name_);
    // Something answered, so a live program holds the name; the old socket is removed only when
    // nobody answers.
    if (probe.waitForConnected(connectTimeoutMs)) return false;
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
  return true;
}

void InstanceChannel::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
      if (!socket) return;
      if (!socket->canReadLine()) {
        // Until a newline arrives, the buffered bytes are capped, so a peer cannot grow the buffer
        // without limit.
        if (socket->bytesAvailable() > longestMessage) socket->abort();
        return;
      }
      const auto paths = readHandOverMessage(socket->readLine(longestMessage));
      if (!paths) return socket->abort();
      socket->write(acknowledgement);
      socket->disconnectFromServer();
      Q_EMIT filesHandedOver(*paths);
    });
  }
}

}  // namespace quarn
