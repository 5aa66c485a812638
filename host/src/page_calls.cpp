/*
 * Formats JavaScript statements that call page functions only if the page defines them. Each
 * statement is queued to the evaluator given at construction. The evaluator's answer is not read.
 */
#include "page_calls.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>

namespace quarn {

QString menuActionStatement(const QString& id) {
  // Ids are plain ASCII words of the menu model; they go in unescaped.
  return QStringLiteral("window.quarnMenu && window.quarnMenu(\"") + id + QStringLiteral("\");");
}

QString updateStateStatement(const QJsonObject& payload) {
  return QStringLiteral("window.quarnUpdate && window.quarnUpdate(") +
         QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)) + QStringLiteral(");");
}

QString openFileStatement(const QString& path) {
  const QString list = QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact));
  // The path is wrapped in a one-element JSON array and the brackets are cut off. This leaves a
  // quoted, escaped JSON string: for example ["a\"b"] becomes "a\"b".
  return QStringLiteral("window.quarnOpenFile && window.quarnOpenFile(") + list.mid(1, list.size() - 2) +
         QStringLiteral(");");
}

PageCalls::PageCalls(std::function<bool(const QString&)> evaluate, QObject* parent)
    : QObject(parent), evaluate_(std::move(evaluate)) {}

void PageCalls::menuAction(const QString& id) { post(menuActionStatement(id)); }
void PageCalls::updateState(const QJsonObject& payload) { post(updateStateStatement(payload)); }
void PageCalls::reload() { post(reloadStatement()); }
void PageCalls::openFile(const QString& path) { post(openFileStatement(path)); }

void PageCalls::post(const QString& statement) {
  QMetaObject::invokeMethod(
      this, [this, statement] { evaluate_(statement); }, Qt::QueuedConnection);
}

}  // namespace quarn
