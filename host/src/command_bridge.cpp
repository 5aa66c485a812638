/*
 * Turns a page call into a host action. find looks the name up in a fixed table that gives each
 * command its argument list, how it runs and its handler. dispatch has checkArguments validate the
 * arguments against that list, then calls the handler with an Arguments view and a reply closure,
 * asks for quitting, or starts an update install. Every answer passes through answer, which emits
 * answered and adds any long texts a result carries by way of the text sink. Handlers only forward
 * to the services, reading members through Arguments, which prefers bytes uploaded beside the
 * channel over the JSON record.
 */
#include "command_bridge.hpp"

#include "bridge_arguments.hpp"
#include "draft_file.hpp"
#include "export_files.hpp"
#include "file_grants.hpp"
#include "interface_language.hpp"
#include "menu_bar.hpp"
#include "platform/shell.hpp"
#include "project_files.hpp"
#include "update_service.hpp"

#include <QJsonArray>
#include <QPointer>

#include <vector>

namespace quarn {

namespace {

// Shorthands for the Arguments readers, used by the handlers below.
QString text(const CommandBridge::Arguments& args, const char* name) { return args.text(name); }

QStringList textList(const CommandBridge::Arguments& args, const char* name) { return args.textList(name); }

}  // namespace

// How a command runs: most answer through their reply; quit_app and update_install are special.
enum class Run { Reply, Quit, Install };

struct CommandBridge::Command {
  const char* name;
  std::vector<Arg> args;
  Run run;
  // Null for the Quit and Install entries, which dispatch runs without a handler.
  void (CommandBridge::*handler)(const Arguments&, Reply);
};

// The table is built once on first use. Lookup compares each name in turn and needs an exact,
// case-sensitive match, so "Save_Project" gives null and the call is rejected as unknown.
const CommandBridge::Command* CommandBridge::find(const QString& name) {
  static const std::vector<Command> table = {
      {"save_project", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveProject},
      {"save_project_to", {{"path", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveProjectTo},
      {"save_project_default", {{"name", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveProjectDefault},
      {"open_project_file", {}, Run::Reply, &CommandBridge::openProjectFile},
      {"read_project_file", {{"path", ArgType::Text}}, Run::Reply, &CommandBridge::readProjectFile},
      {"delete_project_file", {{"path", ArgType::Text}}, Run::Reply, &CommandBridge::deleteProjectFile},
      {"project_file_exists", {{"path", ArgType::Text}}, Run::Reply, &CommandBridge::projectFileExists},
      {"write_draft", {{"content", ArgType::Text}}, Run::Reply, &CommandBridge::writeDraft},
      {"read_draft", {}, Run::Reply, &CommandBridge::readDraft},
      {"set_recent_projects", {{"paths", ArgType::TextList}}, Run::Reply, &CommandBridge::setRecentProjects},
      {"set_language", {{"lang", ArgType::Text}}, Run::Reply, &CommandBridge::setLanguage},
      {"save_png", {{"defaultName", ArgType::Text}, {"data", ArgType::Text}}, Run::Reply, &CommandBridge::savePng},
      {"save_svg", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveSvg},
      {"save_pdf", {{"defaultName", ArgType::Text}, {"data", ArgType::Text}}, Run::Reply, &CommandBridge::savePdf},
      {"save_tiff", {{"defaultName", ArgType::Text}, {"data", ArgType::Text}}, Run::Reply, &CommandBridge::saveTiff},
      {"save_pdf_vector",
       {{"defaultName", ArgType::Text}, {"svg", ArgType::Text}, {"widthMm", ArgType::Number}, {"heightMm", ArgType::Number}},
       Run::Reply, &CommandBridge::savePdfVector},
      {"save_csv", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveCsv},
      {"save_text", {{"defaultName", ArgType::Text}, {"content", ArgType::Text}}, Run::Reply, &CommandBridge::saveText},
      {"open_external", {{"url", ArgType::Text}}, Run::Reply, &CommandBridge::openExternal},
      {"update_install", {}, Run::Install, nullptr},
      {"quit_app", {}, Run::Quit, nullptr},
  };
  for (const Command& command : table)
    if (name == QLatin1String(command.name)) return &command;
  return nullptr;
}

CommandBridge::CommandBridge(CommandServices services, QObject* parent)
    : QObject(parent), services_(services) {}

QString CommandBridge::Arguments::text(const char* name) const {
  const auto found = bytes.constFind(QLatin1String(name));
  // Bytes win over the record because an uploaded member sits in the record as an empty text. A
  // member found in neither gives an empty string.
  if (found != bytes.constEnd()) return QString::fromUtf8(*found);
  return record.value(QLatin1String(name)).toString();
}

QByteArray CommandBridge::Arguments::utf8(const char* name) const {
  const auto found = bytes.constFind(QLatin1String(name));
  // Returned as is, without a round trip through QString, so a long upload reaches the file
  // services in the bytes it came in.
  if (found != bytes.constEnd()) return *found;
  return record.value(QLatin1String(name)).toString().toUtf8();
}

QStringList CommandBridge::Arguments::textList(const char* name) const {
  QStringList list;
  // A missing member gives an empty list, and an item that is not a string becomes an empty
  // string. Lists are never taken from bytes.
  for (const QJsonValue& item : record.value(QLatin1String(name)).toArray()) list << item.toString();
  return list;
}

void CommandBridge::dispatch(const QString& id, const QString& name, const QJsonValue& args,
                             const QHash<QString, QByteArray>& bytes) {
  const Command* command = find(name);
  // Unknown names are rejected before any argument is looked at.
  if (!command) return answer(id, Answer::reject(QStringLiteral("未知命令：%1").arg(name)));
  const ArgumentCheck checked = checkArguments(name, command->args, args);
  if (checked.rejection) return answer(id, Answer::reject(*checked.rejection));

  // An answer that arrives after the bridge is gone has no one to go to.
  Reply reply = [self = QPointer<CommandBridge>(this), id](const Answer& result) {
    if (self) self->answer(id, result);
  };
  switch (command->run) {
    case Run::Reply:
      // Handlers read the checked record, not the raw args, together with the uploaded bytes.
      return (this->*command->handler)(Arguments{checked.record, bytes}, std::move(reply));
    case Run::Quit:
      Q_EMIT quitRequested();  // no answer: the process ends
      return;
    case Run::Install:
      // Whatever object the installer reports is sent on as a successful answer.
      services_.updates.install([reply](const QJsonObject& result) { reply(Answer::resolve(result)); });
      return;
  }
}

void CommandBridge::answer(const QString& id, const Answer& answer) {
  // A rejection sends its error text as the value, with ok false.
  if (!answer.ok) return Q_EMIT answered(id, false, QJsonValue(answer.error));
  if (answer.texts.isEmpty()) return Q_EMIT answered(id, true, answer.value);
  // With texts present, the value is read as an object, and a non-object value gives an empty one.
  // Each text is added under its key, replacing any member of that name. Without a sink, the bytes
  // are decoded as UTF-8 into a string.
  QJsonObject record = answer.value.toObject();
  for (auto it = answer.texts.constBegin(); it != answer.texts.constEnd(); ++it)
    record.insert(it.key(), textSink_ ? textSink_(it.value()) : QJsonValue(QString::fromUtf8(it.value())));
  Q_EMIT answered(id, true, record);
}

bool CommandBridge::isOpenableExternalUrl(const QString& url) {
  return url.startsWith(QLatin1String("https://"), Qt::CaseSensitive);
}

void CommandBridge::saveProject(const Arguments& a, Reply reply) {
  // Content is read with utf8, so an uploaded project reaches the service without being decoded.
  // The short name comes as text.
  services_.projects.saveProject(text(a, "defaultName"), a.utf8("content"), std::move(reply));
}
void CommandBridge::saveProjectTo(const Arguments& a, Reply reply) {
  services_.projects.saveProjectTo(text(a, "path"), a.utf8("content"), std::move(reply));
}
void CommandBridge::saveProjectDefault(const Arguments& a, Reply reply) {
  services_.projects.saveProjectDefault(text(a, "name"), a.utf8("content"), std::move(reply));
}
void CommandBridge::openProjectFile(const Arguments&, Reply reply) {
  services_.projects.openProjectFile(std::move(reply));
}
void CommandBridge::readProjectFile(const Arguments& a, Reply reply) {
  services_.projects.readProjectFile(text(a, "path"), std::move(reply));
}
void CommandBridge::deleteProjectFile(const Arguments& a, Reply reply) {
  services_.projects.deleteProjectFile(text(a, "path"), std::move(reply));
}
void CommandBridge::projectFileExists(const Arguments& a, Reply reply) {
  services_.projects.projectFileExists(text(a, "path"), std::move(reply));
}
void CommandBridge::writeDraft(const Arguments& a, Reply reply) {
  services_.draft.write(a.utf8("content"), std::move(reply));
}
void CommandBridge::readDraft(const Arguments&, Reply reply) { services_.draft.read(std::move(reply)); }
void CommandBridge::savePng(const Arguments& a, Reply reply) {
  services_.exports.savePng(text(a, "defaultName"), text(a, "data"), std::move(reply));
}
void CommandBridge::saveSvg(const Arguments& a, Reply reply) {
  services_.exports.saveSvg(text(a, "defaultName"), text(a, "content"), std::move(reply));
}
void CommandBridge::savePdf(const Arguments& a, Reply reply) {
  services_.exports.savePdf(text(a, "defaultName"), text(a, "data"), std::move(reply));
}
void CommandBridge::savePdfVector(const Arguments& a, Reply reply) {
  services_.exports.savePdfVector(text(a, "defaultName"), text(a, "svg"), a.record.value(QLatin1String("widthMm")).toDouble(),
                                  a.record.value(QLatin1String("heightMm")).toDouble(), std::move(reply));
}
void CommandBridge::saveTiff(const Arguments& a, Reply reply) {
  services_.exports.saveTiff(text(a, "defaultName"), text(a, "data"), std::move(reply));
}

void CommandBridge::saveCsv(const Arguments& a, Reply reply) {
  services_.exports.saveCsv(text(a, "defaultName"), text(a, "content"), std::move(reply));
}
void CommandBridge::saveText(const Arguments& a, Reply reply) {
  services_.exports.saveText(text(a, "defaultName"), text(a, "content"), std::move(reply));
}


// The host keeps the list: the page may reorder it or drop entries, never add one.
void CommandBridge::setRecentProjects(const Arguments& a, Reply reply) {
  // The grants decide which of the given paths are kept, so the menu is rebuilt from their answer
  // rather than from the page's list.
  const QStringList kept = services_.grants.reorderRecent(textList(a, "paths"));
  if (const auto error = services_.menu.rebuild(kept)) return reply(Answer::reject(*error));
  reply(Answer::resolve());
}

// The menu is relabelled and Qt's own texts switch; the page keeps the choice itself.
void CommandBridge::setLanguage(const Arguments& a, Reply reply) {
  const QString language = text(a, "lang");
  // An unsupported language is refused before the menu is touched. A relabel error after the
  // switch is still reported as a rejection.
  if (!services_.language.use(language)) return reply(Answer::reject(QStringLiteral("不支持的界面语言：%1").arg(language)));
  if (const auto error = services_.menu.relabel()) return reply(Answer::reject(*error));
  reply(Answer::resolve());
}

void CommandBridge::openExternal(const Arguments& a, Reply reply) {
  const QString url = text(a, "url");
  // The scheme is checked before the shell is asked, so anything but https never reaches it.
  if (!isOpenableExternalUrl(url)) return reply(Answer::reject(QStringLiteral("不支持的链接")));
  if (const auto error = services_.shell.openUrl(url)) return reply(Answer::reject(*error));
  reply(Answer::resolve());
}

}  // namespace quarn
