/*
 * Checks a command's raw arguments against the member names and types the command expects, and
 * returns either the argument record or a rejection text in Chinese that names the command and the
 * member. The check stops at the first problem, in the order of `expected`. Members not listed
 * there are neither checked nor removed.
 */
#include "bridge_arguments.hpp"

#include <QJsonArray>

#include <algorithm>

namespace quarn {

namespace {

// A TextList needs every item to be a string, so an empty array passes. Number accepts any JSON
// number, since QJsonValue holds them all as doubles.
bool hasType(const QJsonValue& value, ArgType type) {
  if (type == ArgType::Text) return value.isString();
  if (type == ArgType::Number) return value.isDouble();
  if (!value.isArray()) return false;
  const QJsonArray items = value.toArray();
  return std::all_of(items.begin(), items.end(), [](const QJsonValue& item) { return item.isString(); });
}

QString typeName(ArgType type) {
  switch (type) {
    case ArgType::Text: return QStringLiteral("文本");
    case ArgType::TextList: return QStringLiteral("文本列表");
    case ArgType::Number: return QStringLiteral("数字");
  }
  return {};
}

}  // namespace

ArgumentCheck checkArguments(const QString& command, const std::vector<Arg>& expected, const QJsonValue& args) {
  if (!args.isNull() && !args.isUndefined() && !args.isObject())
    return {{}, QStringLiteral("命令 %1 的参数必须是一个对象").arg(command)};
  // null or undefined become an empty object here, so a command that expects any member is then
  // rejected as missing it.
  const QJsonObject record = args.toObject();
  for (const Arg& arg : expected) {
    const QJsonValue value = record.value(QLatin1String(arg.name));
    if (value.isUndefined())
      return {{}, QStringLiteral("命令 %1 缺少参数 %2").arg(command, QLatin1String(arg.name))};
    if (!hasType(value, arg.type))
      return {{}, QStringLiteral("命令 %1 的参数 %2 必须是%3").arg(command, QLatin1String(arg.name), typeName(arg.type))};
  }
  return {record, std::nullopt};
}

}  // namespace quarn
