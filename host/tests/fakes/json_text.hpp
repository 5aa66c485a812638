#pragma once
// Any JSON value to and from text, for writing test cases as JSON (QJsonDocument
// handles only objects and arrays).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quarn::testing {

inline QString jsonText(const QJsonValue& value) {
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

inline std::optional<QJsonValue> parseJsonValue(const QString& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
    return std::nullopt;
  return document.array().first();
}

}  // namespace quarn::testing
