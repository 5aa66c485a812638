#pragma once
// One desktop program per user: a later launch hands its project files to the program
// already running (which opens them and comes forward) and ends. The channel is a local
// socket only this user can reach; its name follows the user's data folder, so two
// users, or two test homes, never meet.
#include <QObject>
#include <QStringList>

#include <optional>

class QLocalServer;

namespace quarn {

QString instanceChannelName(const QString& appDataFolder);

// What a launch sends: a JSON list of absolute paths on one line. Anything else reads
// as nothing.
QByteArray handOverMessage(const QStringList& paths);
std::optional<QStringList> readHandOverMessage(const QByteArray& line);

class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  explicit InstanceChannel(QString name, QObject* parent = nullptr);

  // True when a running program took the paths (an empty list just brings it forward).
  bool handOver(const QStringList& paths) const;

  // Starts taking hand-overs; false when the channel could not be opened (the program
  // then runs alone, as before).
  bool listen();

 Q_SIGNALS:
  void filesHandedOver(const QStringList& paths);

 private:
  void accept();
  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace quarn
