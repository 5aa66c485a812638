#include "command_bridge.hpp"

#include "export_files.hpp"
#include "menu_bar.hpp"
#include "platform/shell.hpp"
#include "project_files.hpp"
#include "update_service.hpp"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

#include <initializer_list>
#include <vector>

namespace quarn {

namespace {

enum class ArgType { Text, TextList };

struct Arg {
  const char* name;
  ArgType type;
};

QString text(const QJsonObject& args, const char* name) { return args.value(QLatin1String(name)).toString(); }

QStringList textList(const QJsonObject& args, const char* name) {
  QStringList list;
  for (const QJsonValue& item : args.value(QLatin1String(name)).toArray()) list << item.toString();
  return list;
}

bool hasType(const QJsonValue& value, ArgType type) {
  if (type == ArgType::Text) return value.isString();
  if (!value.isArray()) return false;
  const QJsonArray items = value.toArray();
  return std::all_of(items.begin(), items.end(), [](const QJsonValue& item) { return item.isString(); });
}

QString typeName(ArgType type) { return type == ArgType::Text ? QStringLiteral("文本") : QStringLiteral("文本列表"); }

}  // namespace

// How a command runs: most answer at once; quit_app and update_install are special.
enum class Run { Now, Quit, Install };

struct CommandBridge::Command {
  const char* name;
  std::vector<Arg> args;
  Run run;
  Answer (CommandBridge::*handler)(const QJsonObject&);
};

const CommandBridge::Command* CommandBridge::find(const QString& name) {
  static const std::vector<Command> table = {
      {"save_project", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Now, &CommandBridge::saveProject},
      {"save_project_to", {{"path", ArgType::Text}, {"content", ArgType::Text}}, Run::Now, &CommandBridge::saveProjectTo},
      {"save_project_default", {{"name", ArgType::Text}, {"content", ArgType::Text}}, Run::Now, &CommandBridge::saveProjectDefault},
      {"open_project_file", {}, Run::Now, &CommandBridge::openProjectFile},
      {"read_project_file", {{"path", ArgType::Text}}, Run::Now, &CommandBridge::readProjectFile},
      {"delete_project_file", {{"path", ArgType::Text}}, Run::Now, &CommandBridge::deleteProjectFile},
      {"set_recent_projects", {{"paths", ArgType::TextList}}, Run::Now, &CommandBridge::setRecentProjects},
      {"save_png", {{"defaultName", ArgType::Text}, {"data", ArgType::Text}}, Run::Now, &CommandBridge::savePng},
      {"save_svg", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Now, &CommandBridge::saveSvg},
      {"save_pdf", {{"defaultName", ArgType::Text}, {"data", ArgType::Text}}, Run::Now, &CommandBridge::savePdf},
      {"open_external", {{"url", ArgType::Text}}, Run::Now, &CommandBridge::openExternal},
      {"update_install", {}, Run::Install, nullptr},
      {"quit_app", {}, Run::Quit, nullptr},
  };
  for (const Command& command : table)
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}

CommandBridge::CommandBridge(CommandServices services, QObject* parent)
    : QObject(parent), services_(services) {}

void CommandBridge::dispatch(const QString& id, const QString& name, const QJsonValue& args) {
  const Command* command = find(name);
  if (!command) return answer(id, Answer::reject(QStringLiteral("未知命令：%1").arg(name)));

  if (!args.isNull() && !args.isUndefined() && !args.isObject())
    return answer(id, Answer::reject(QStringLiteral("命令 %1 的参数必须是一个对象").arg(name)));
  const QJsonObject record = args.toObject();
  for (const Arg& arg : command->args) {
    const QJsonValue value = record.value(QLatin1String(arg.name));
    if (value.isUndefined())
      return answer(id, Answer::reject(QStringLiteral("命令 %1 缺少参数 %2").arg(name, QLatin1String(arg.name))));
    if (!hasType(value, arg.type))
      return answer(id, Answer::reject(QStringLiteral("命令 %1 的参数 %2 必须是%3")
                                           .arg(name, QLatin1String(arg.name), typeName(arg.type))));
  }

  switch (command->run) {
    case Run::Now:
      return answer(id, (this->*command->handler)(record));
    case Run::Quit:
      Q_EMIT quitRequested();  // no answer: the process ends
      return;
    case Run::Install:
      services_.updates.install([self = QPointer<CommandBridge>(this), id](const QJsonObject& result) {
        if (self) self->answer(id, Answer::resolve(result));
      });
      return;
  }
}

void CommandBridge::answer(const QString& id, const Answer& answer) {
  Q_EMIT answered(id, answer.ok, answer.ok ? answer.value : QJsonValue(answer.error));
}

bool CommandBridge::isOpenableExternalUrl(const QString& url) {
  return url.startsWith(QLatin1String("https://"), Qt::CaseSensitive);
}

Answer CommandBridge::saveProject(const QJsonObject& a) {
  return services_.projects.saveProject(text(a, "defaultName"), text(a, "content"));
}
Answer CommandBridge::saveProjectTo(const QJsonObject& a) {
  return services_.projects.saveProjectTo(text(a, "path"), text(a, "content"));
}
Answer CommandBridge::saveProjectDefault(const QJsonObject& a) {
  return services_.projects.saveProjectDefault(text(a, "name"), text(a, "content"));
}
Answer CommandBridge::openProjectFile(const QJsonObject&) { return services_.projects.openProjectFile(); }
Answer CommandBridge::readProjectFile(const QJsonObject& a) { return services_.projects.readProjectFile(text(a, "path")); }
Answer CommandBridge::deleteProjectFile(const QJsonObject& a) {
  return services_.projects.deleteProjectFile(text(a, "path"));
}
Answer CommandBridge::savePng(const QJsonObject& a) {
  return services_.exports.savePng(text(a, "defaultName"), text(a, "data"));
}
Answer CommandBridge::saveSvg(const QJsonObject& a) {
  return services_.exports.saveSvg(text(a, "defaultName"), text(a, "content"));
}
Answer CommandBridge::savePdf(const QJsonObject& a) {
  return services_.exports.savePdf(text(a, "defaultName"), text(a, "data"));
}

Answer CommandBridge::setRecentProjects(const QJsonObject& a) {
  if (const auto error = services_.menu.rebuild(textList(a, "paths"))) return Answer::reject(*error);
  return Answer::resolve();
}

Answer CommandBridge::openExternal(const QJsonObject& a) {
  const QString url = text(a, "url");
  if (!isOpenableExternalUrl(url)) return Answer::reject(QStringLiteral("不支持的链接"));
  if (const auto error = services_.shell.openUrl(url)) return Answer::reject(*error);
  return Answer::resolve();
}

}  // namespace quarn
