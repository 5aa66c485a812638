#pragma once
// The first look at a command's arguments as the page sent them: one record whose named
// members have the types the command expects. Nothing else about them is trusted.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace quarn {

enum class ArgType { Text, TextList, Number };

struct Arg {
  const char* name;
  ArgType type;
};

struct ArgumentCheck {
  QJsonObject record;                // the arguments, when they are sound
  std::optional<QString> rejection;  // the bridge's text otherwise
};

// null and undefined count as an empty record.
ArgumentCheck checkArguments(const QString& command, const std::vector<Arg>& expected, const QJsonValue& args);

}  // namespace quarn
