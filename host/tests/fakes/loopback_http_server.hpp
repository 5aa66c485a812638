#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the update tests: canned answers by path,
// one request per connection, bodies sent whole or in timed blocks. It serves from
// the thread that created it (the tests' event loop) and stops when destroyed.
#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace quarn::testing {

struct CannedAnswer {
  int status = 200;
  QByteArray body;
  bool declareLength = true;  // without it the body ends when the connection closes
  int blocks = 1;             // the body split into this many writes
  int blockGapMs = 0;         // pause before each write after the first
  QByteArray location;        // a Location header, for redirects
  // When set, the body is the canned body followed by filler up to this many bytes,
  // written as the client takes it and given up when the client goes away.
  qint64 streamedBytes = 0;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
  }

  QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  void answer(const QByteArray& path, CannedAnswer canned) { answers_[path] = std::move(canned); }
  // The head (request line and headers) of every request received, in order.
  const QList<QByteArray>& requests() const { return requests_; }

 private:
  void serve(QTcpSocket* socket) {
    auto head = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
      if (head->endsWith("\r\n\r\n")) return;  // answered already
      *head += socket->readAll();
      const int end = head->indexOf("\r\n\r\n");
      if (end < 0) return;
      head->truncate(end + 4);
      requests_ << *head;
      const QByteArray path = head->split(' ').value(1);
      respond(socket, answers_.value(path, CannedAnswer{404, "not here"}));
    });
  }

  void respond(QTcpSocket* socket, const CannedAnswer& canned) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(canned.status) + " Canned\r\nConnection: close\r\n";
    if (canned.declareLength) head += "Content-Length: " + QByteArray::number(canned.body.size()) + "\r\n";
    if (!canned.location.isEmpty()) head += "Location: " + canned.location + "\r\n";
    socket->write(head + "\r\n");
    if (canned.streamedBytes > 0) return stream(socket, canned.body, canned.streamedBytes);
    const int blocks = std::max(1, canned.blocks);
    const int size = (canned.body.size() + blocks - 1) / blocks;
    for (int i = 0; i < blocks; ++i) {
      const QByteArray block = canned.body.mid(i * size, size);
      const bool last = i == blocks - 1;
      QTimer::singleShot(i * canned.blockGapMs, socket, [socket = QPointer<QTcpSocket>(socket), block, last] {
        if (!socket) return;
        socket->write(block);
        if (last) socket->disconnectFromHost();
      });
    }
  }

  // Writes the next 256 KB each time the socket has sent what it had, so a client
  // that stops reading stops the server as well.
  static void stream(QTcpSocket* socket, const QByteArray& start, qint64 total) {
    auto left = std::make_shared<qint64>(total);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, start, left, total] {
      writeNext(socket, start, left, total);
    });
    writeNext(socket, start, left, total);
  }
  static void writeNext(QTcpSocket* socket, const QByteArray& start, const std::shared_ptr<qint64>& left, qint64 total) {
    if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState) return;
    if (*left <= 0) return socket->disconnectFromHost();
    QByteArray block = *left == total ? start.left(*left) : QByteArray();
    block += QByteArray(std::max<qint64>(0, std::min<qint64>(256 * 1024, *left) - block.size()), 'f');
    *left -= block.size();
    socket->write(block);
  }

  QTcpServer server_;
  QMap<QByteArray, CannedAnswer> answers_;
  QList<QByteArray> requests_;
};

}  // namespace quarn::testing
