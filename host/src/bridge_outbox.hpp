#pragma once
// Long texts on their way between page and host. The web channel carries big texts at
// a few megabytes a second and stalls the page while it does, so the bridge moves
// them beside it: answers' long texts wait here under a random token until the page's
// bridge fetches them from the program's own scheme (once each), and long arguments
// arrive in pieces that are joined here before the command runs.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quarn {

class BridgeOutbox {
 public:
  BridgeOutbox() { clock_.start(); }

  // Texts longer than this travel beside the channel.
  static constexpr qsizetype longText = 64 * 1024;
  // The path under the program's origin that serves a waiting text.
  static constexpr char pathPrefix[] = "/.bridge/";
  // The member that marks a text sent beside the channel: {"quarnTransfer": token}.
  static constexpr char marker[] = "quarnTransfer";
  // A text not fetched within this time is dropped; so are pieces of an argument
  // whose command never came.
  static constexpr qint64 keepMs = 120000;
  // At most this many characters of arguments wait in pieces at once.
  static constexpr qsizetype maxIncoming = qsizetype(1) << 30;

  // An answer as the page receives it: every long text member of a record replaced by
  // a marker whose text waits here.
  QJsonValue lighten(const QJsonValue& answer);
  // The marker of a text given as UTF-8 bytes, which now wait here.
  QJsonValue marked(QByteArray bytes);
  // The bytes (UTF-8) waiting under the token, handed out once.
  std::optional<QByteArray> take(const QString& token);
  bool holds(const QString& token) const { return outgoing_.contains(token); }

  // One more piece of a long argument; false (and the argument forgotten) once the
  // waiting pieces grow beyond the limit.
  bool receive(const QString& transfer, const QString& piece);
  // A long argument that arrived whole as UTF-8 bytes (an upload); false when it would
  // exceed the limit.
  bool receiveBytes(const QString& transfer, QByteArray bytes);

  struct Joined {
    QJsonValue args;
    QHash<QString, QByteArray> bytes;  // members that arrived as bytes (empty texts in args)
  };
  // The arguments with every marker replaced by what was received under it; nullopt
  // when a marker's text never arrived.
  std::optional<Joined> joined(const QJsonValue& args);

 private:
  struct Waiting {
    QByteArray bytes;
    qint64 since;
  };
  struct Incoming {
    QString text;
    qint64 since;
    QByteArray bytes;
    bool asBytes = false;
    qsizetype size() const { return asBytes ? bytes.size() : text.size(); }
  };
  void dropExpired();

  QElapsedTimer clock_;
  QHash<QString, Waiting> outgoing_;
  QHash<QString, Incoming> incoming_;
  qsizetype incomingSize_ = 0;
};

}  // namespace quarn
