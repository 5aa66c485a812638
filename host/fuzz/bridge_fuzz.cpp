// The host's first look at what the page sends: a command's arguments as the web
// channel reads them from the page's JSON message, their check against the command's
// expected arguments, and the path and name rules applied to every text in them.
// Nothing may crash, and the rules must hold for any text.
#include "bridge_arguments.hpp"
#include "bridge_outbox.hpp"
#include "file_grants.hpp"
#include "path_names.hpp"
#include "project_files.hpp"
#include "projects_folder.hpp"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace quarn;

void require(bool holds, const char* what, const QString& text) {
  if (holds) return;
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
  std::abort();
}

bool hasControlCharacter(const QString& text) {
  for (QChar c : text)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

const QString extensionRefusal = QStringLiteral("只能读写 .quarn 或 .json 项目文件");

void checkPathRules(const QString& text) {
  extensionOf(text);
  stemOf(text);
  hasProjectExtension(text);
  const auto refused = refusedProjectPath(text);
  require(!hasControlCharacter(text) || refused, "a path with a control character was accepted", text);

  // Save As makes a name the page can save back to (the dialog never answers a folder).
  if (lastComponent(text) && !text.endsWith(QLatin1Char('/')) && !text.endsWith(QLatin1Char('\\')))
    require(refusedProjectPath(withProjectSuffix(text)) != extensionRefusal, "Save As name without a project extension",
            text);

  // Names in the projects folder are plain names the page can save back to.
  const QString name = projectFileName(text);
  require(name.endsWith(QLatin1String(".quarn")) && name.size() > 6, "projects folder name", text);
  require(!hasControlCharacter(name) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')),
          "projects folder name keeps a control character or a separator", text);
  require(hasProjectExtension(QStringLiteral("/p/") + name), "projects folder name without .quarn", text);
}

// A small file system in memory: a projects folder, a chosen file, a recent file, and
// links that lead in, out, into /proc and nowhere.
class MemoryPathFacts final : public PathFacts {
 public:
  Kind kind(const QString& path) const override {
    if (links.contains(path)) return Kind::Link;
    return kinds.value(path, Kind::Missing);
  }
  QString canonical(const QString& path) const override {
    QString at = path;
    for (int hop = 0; hop < 4 && links.contains(at); ++hop) at = links.value(at);
    return kinds.contains(at) ? at : QString();
  }
  QHash<QString, Kind> kinds{
      {"/", Kind::Folder},
      {"/home", Kind::Folder},
      {"/home/u", Kind::Folder},
      {"/home/u/projects", Kind::Folder},
      {"/home/u/projects/a.quarn", Kind::File},
      {"/home/u/chosen.quarn", Kind::File},
      {"/home/u/recent.json", Kind::File},
      {"/home/u/.bashrc", Kind::File},
      {"/home/u/credentials.json", Kind::File},
      {"/proc", Kind::Folder},
      {"/proc/self", Kind::Folder},
      {"/proc/self/environ", Kind::Other},
      {"/etc", Kind::Folder},
      {"/etc/passwd", Kind::File},
  };
  QHash<QString, QString> links{
      {"/home/u/projects/in.quarn", "/home/u/projects/a.quarn"},
      {"/home/u/projects/out.json", "/home/u/.bashrc"},
      {"/home/u/projects/env.quarn", "/proc/self/environ"},
      {"/home/u/projects/etc", "/etc"},
      {"/home/u/projects/nowhere.quarn", "/home/u/gone.quarn"},
  };
};

bool startsWithSystemFolder(const QString& path) {
  for (const char* folder : {"/proc", "/sys", "/dev"})
    if (path == QLatin1String(folder) || path.startsWith(QLatin1String(folder) + QLatin1Char('/'))) return true;
  return false;
}

// Whatever the page names, only the chosen, the recent and what lies in the projects
// folder is granted, and never through a system folder or a relative or dotted path.
void checkGrants(const QString& text) {
  static const MemoryPathFacts facts;
  static FileGrants grants = [] {
    FileGrants made(facts, QString(), [] { return QStringLiteral("/home/u/projects"); });
    made.allowChosen(QStringLiteral("/home/u/chosen.quarn"));
    made.remember(QStringLiteral("/home/u/recent.json"));
    return made;
  }();
  for (const FileAccess access : {FileAccess::Read, FileAccess::Write, FileAccess::Delete}) {
    const FileGrant grant = grants.check(text, access);
    if (grant.refusal) {
      require(!grant.refusal->isEmpty() && grant.path.isEmpty(), "refusal without a text", text);
      continue;
    }
    require(!hasControlCharacter(text) && text.startsWith(QLatin1Char('/')), "granted an unusable path", text);
    require(!text.contains(QLatin1String("/../")) && !text.endsWith(QLatin1String("/..")) &&
                !text.contains(QLatin1String("/./")),
            "granted a dotted path", text);
    require(!startsWithSystemFolder(text) && !startsWithSystemFolder(grant.path), "granted a system path", text);
    const QString& path = grant.path;
    const bool inside = path.startsWith(QLatin1String("/home/u/projects/")) &&
                        !path.startsWith(QLatin1String("/home/u/projects/etc/"));
    require(inside || path == QLatin1String("/home/u/chosen.quarn") || path == QLatin1String("/home/u/recent.json"),
            "granted a file outside the granted places", text);
    if (facts.kind(path) == PathFacts::Kind::Link) {
      const QString target = facts.canonical(path);
      require(target.isEmpty() ? access != FileAccess::Read : target == QLatin1String("/home/u/projects/a.quarn"),
              "granted a link that leads elsewhere", text);
    }
  }
}

void checkTexts(const QJsonValue& value, int depth) {
  if (depth > 8) return;
  if (value.isString()) {
    checkGrants(value.toString());
    checkGrants(QStringLiteral("/home/u/") + value.toString());
    return checkPathRules(value.toString());
  }
  if (value.isArray())
    for (const QJsonValue& item : value.toArray()) checkTexts(item, depth + 1);
  if (value.isObject())
    for (const QJsonValue& item : value.toObject()) checkTexts(item, depth + 1);
}

// The argument shapes the commands expect.
const std::vector<Arg> shapes[] = {
    {},
    {{"path", ArgType::Text}},
    {{"path", ArgType::Text}, {"content", ArgType::Text}},
    {{"defaultName", ArgType::Text}, {"data", ArgType::Text}},
    {{"paths", ArgType::TextList}},
    {{"url", ArgType::Text}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Refusals are logged; here that is only noise.
  static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  (void)quiet;
  if (size == 0) return 0;
  const auto& shape = shapes[data[0] % (sizeof shapes / sizeof shapes[0])];
  const QString argsJson = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  // Wrapped in an array as the channel's message carries it.
  const QJsonDocument message = QJsonDocument::fromJson(QByteArray("[") + argsJson.toUtf8() + QByteArray("]"));
  if (!message.isArray() || message.array().size() != 1) return 0;
  const QJsonValue args = message.array().first();
  require(QJsonDocument::fromJson(message.toJson(QJsonDocument::Compact)) == message, "JSON does not read back",
          argsJson);

  const ArgumentCheck checked = checkArguments(QStringLiteral("fuzz"), shape, args);
  if (checked.rejection) {
    require(!checked.rejection->isEmpty(), "empty rejection", argsJson);
  } else {
    for (const Arg& arg : shape) {
      const QJsonValue value = checked.record.value(QLatin1String(arg.name));
      require(arg.type == ArgType::Text ? value.isString() : value.isArray(), "argument of the wrong type passed",
              argsJson);
    }
  }
  checkTexts(args, 0);

  // Long texts arrive in pieces: any text, cut anywhere, is joined back exactly, and
  // arguments the page made up (markers naming nothing among them) never crash.
  BridgeOutbox outbox;
  const qsizetype cut = data[0] % (argsJson.size() + 1);
  require(outbox.receive(QStringLiteral("f"), argsJson.left(cut)), "a piece was refused", argsJson);
  require(outbox.receive(QStringLiteral("f"), argsJson.mid(cut)), "a piece was refused", argsJson);
  const auto joined = outbox.joined(QJsonObject{{"content", QJsonObject{{BridgeOutbox::marker, "f"}}}});
  require(joined && joined->args.toObject().value(QLatin1String("content")).toString() == argsJson, "pieces not joined",
          argsJson);
  // The same text uploaded whole arrives as its bytes, beside an empty member.
  require(outbox.receiveBytes(QStringLiteral("u"), argsJson.toUtf8()), "an upload was refused", argsJson);
  const auto uploaded = outbox.joined(QJsonObject{{"content", QJsonObject{{BridgeOutbox::marker, "u"}}}});
  require(uploaded && uploaded->bytes.value(QStringLiteral("content")) == argsJson.toUtf8() &&
              uploaded->args.toObject().value(QLatin1String("content")).toString().isEmpty(),
          "upload not joined", argsJson);
  if (const auto whole = outbox.joined(args)) checkTexts(whole->args, 0);
  const QJsonValue light = outbox.lighten(args);
  require(!args.isObject() || light.toObject().keys() == args.toObject().keys(), "an answer lost a member", argsJson);
  return 0;
}
