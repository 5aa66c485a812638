#pragma once
// The statements the host evaluates in the page: menu actions, update states and
// project files to open.
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

namespace quarn {

QString menuActionStatement(const QString& id);
QString updateStateStatement(const QJsonObject& payload);
// The path goes in as a JSON string literal, whatever characters it holds.
QString openFileStatement(const QString& path);
inline QString reloadStatement() { return QStringLiteral("location.reload();"); }

// Fire-and-forget evaluation in the window "main". Callable from any thread: every call
// is queued onto the GUI thread, so calls reach the page in the order they were made.
class PageCalls : public QObject {
  Q_OBJECT
 public:
  // evaluate answers false when the window is gone; the call is then skipped.
  explicit PageCalls(std::function<bool(const QString& statement)> evaluate, QObject* parent = nullptr);

  void menuAction(const QString& id);
  void updateState(const QJsonObject& payload);
  void reload();
  void openFile(const QString& path);

 private:
  void post(const QString& statement);
  std::function<bool(const QString&)> evaluate_;
};

}  // namespace quarn
