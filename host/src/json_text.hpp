#pragma once
// Any JSON value to and from text (QJsonDocument handles only objects and arrays).
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quarn {

QString jsonText(const QJsonValue& value);
std::optional<QJsonValue> parseJsonValue(const QString& text);

}  // namespace quarn
