/*
 * Wraps one value in a one-element array to pass it through QJsonDocument, then removes the
 * brackets again.
 */
#include "json_text.hpp"

#include <QJsonArray>
#include <QJsonDocument>

namespace quarn {

QString jsonText(const QJsonValue& value) {
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // Compact [5] is the text "[5]"; dropping its first and last byte leaves "5".
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

std::optional<QJsonValue> parseJsonValue(const QString& text) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  const QJsonArray array = document.array();
  // Text such as 1,2 parses as two elements and is refused here.
  if (array.size() != 1) return std::nullopt;
  return array.first();
}

}  // namespace quarn
