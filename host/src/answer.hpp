#pragma once
// The answer of one host command: a JSON value, or a rejection with a text.
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace quarn {

struct Answer {
  bool ok = true;
  QJsonValue value;  // when ok
  QString error;     // when rejected
  // Long texts of a record answer as UTF-8 bytes, by member name: kept out of `value`
  // so a whole project never passes through JSON values on its way to the page.
  QHash<QString, QByteArray> texts;

  static Answer resolve(QJsonValue value = QJsonValue::Null) { return {true, std::move(value), {}, {}}; }
  static Answer reject(QString text) { return {false, QJsonValue::Null, std::move(text), {}}; }
};

// Receives a command's answer, possibly later and always on the GUI thread.
using Reply = std::function<void(const Answer&)>;

}  // namespace quarn
