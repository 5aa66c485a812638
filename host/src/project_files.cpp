/*
 * Carries project texts between the page and the disk in three steps per command: the path is
 * refused for bad characters or a wrong extension, FileGrants checks it and gives the path the
 * bytes really use, and the disk work runs on FileQueue under that path and answers through the
 * reply. Paths the user picks in a dialog are allowed in the grants first, and successful reads
 * and writes are remembered for the recent list.
 */
#include "project_files.hpp"

#include "file_io.hpp"
#include "file_queue.hpp"
#include "path_names.hpp"
#include "projects_folder.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace quarn {

namespace {

// Saving offers .quarn only; opening accepts .quarn and .json.
const FileFilter projectFilter{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn")}};
const FileFilter openFilter{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn"), QStringLiteral("json")}};

// Compared over ASCII only: no locale may make another letter match.
bool extensionIs(const QString& path, QLatin1String wanted) {
  // A path with no extension never matches; e.g. "Plan.QuArN" matches "quarn".
  const auto extension = extensionOf(path);
  return extension && extension->size() == wanted.size() &&
         QString::compare(*extension, wanted, Qt::CaseInsensitive) == 0 &&
         std::all_of(extension->begin(), extension->end(), [](QChar c) { return c.unicode() < 128; });
}

bool isProjectDocumentPath(const QString& path) {
  return extensionIs(path, QLatin1String("quarn")) || extensionIs(path, QLatin1String("json"));
}

// A NUL would cut the name short at the system call; no file name needs the others.
std::optional<QString> refusedCharacters(const QString& path) {
  // Only the Other_Control category is refused: the C0 and C1 controls, NUL among them; format and
  // private-use characters pass.
  if (std::none_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
    return std::nullopt;
  return QStringLiteral("路径中含有控制字符，不能使用");
}

}  // namespace

bool hasProjectExtension(const QString& path) { return extensionIs(path, QLatin1String("quarn")); }

std::optional<QString> refusedProjectPath(const QString& path) {
  if (const auto refused = refusedCharacters(path)) return refused;
  if (!isProjectDocumentPath(path)) return QStringLiteral("只能读写 .quarn 或 .json 项目文件");
  const QFileInfo info(path);
  // A missing file passes, so a new save is allowed; a folder or any other non-file already at the
  // path is refused.
  if (info.exists() && !info.isFile()) return QStringLiteral("不是普通文件：%1").arg(path);
  return std::nullopt;
}

QString withProjectSuffix(const QString& path) {
  // An accepted extension is kept as typed, e.g. "a.JSON" stays; "a.txt" becomes "a.txt.quarn".
  if (isProjectDocumentPath(path)) return path;
  // "name." has an empty extension; its dot becomes the suffix's.
  return path + (path.endsWith(QLatin1Char('.')) ? QStringLiteral("quarn") : QStringLiteral(".quarn"));
}

void ProjectFiles::saveProject(const QString& defaultName, const QByteArray& content, Reply reply) {
  const auto chosen = dialogs_.saveFile(QStringLiteral("保存 Quarn 项目"), projectFilter, defaultName);
  // A cancelled dialog resolves with no value rather than rejecting, so the page can tell it apart
  // from a failure.
  if (!chosen) return reply(Answer::resolve());
  const QString path = QDir::toNativeSeparators(withProjectSuffix(*chosen));
  // The grant must come before write, which checks it; the path granted is the suffixed native one
  // that write receives.
  grants_.allowChosen(path);
  write(path, content, std::move(reply));
}

void ProjectFiles::saveProjectTo(const QString& path, const QByteArray& content, Reply reply) {
  write(path, content, std::move(reply));
}

// The path as the page knows it is the answer; the grant's path is where the bytes go.
void ProjectFiles::write(const QString& path, const QByteArray& content, Reply reply) {
  // Refusals answer at once, without using the queue; the task captures copies because it runs
  // later.
  if (const auto refused = refusedProjectPath(path)) return reply(Answer::reject(*refused));
  const FileGrant grant = grants_.check(path, FileAccess::Write);
  if (grant.refusal) return reply(Answer::reject(*grant.refusal));
  queue_.run(grant.path, [path, target = grant.path, content] {
    if (const auto error = writeFileAtomically(target, content)) return Answer::reject(*error);
    return Answer::resolve(path);
  }, remembered(path, std::move(reply)));
}

void ProjectFiles::saveProjectDefault(const QString& name, const QByteArray& content, Reply reply) {
  // Writes into the projects folder under projectFileName(name), still through write, so the same
  // refusals and grant check apply as for any other path.
  const FolderChoice folder = chooseProjectsFolder(places_);
  if (!folder.ok) return reply(Answer::reject(folder.error));
  const QString path = QDir::toNativeSeparators(QDir(folder.folder).filePath(projectFileName(name)));
  write(path, content, std::move(reply));
}

void ProjectFiles::openProjectFile(Reply reply) {
  const auto chosen = dialogs_.openFile(QStringLiteral("打开 Quarn 项目"), openFilter);
  if (!chosen) return reply(Answer::resolve());
  const QString path = QDir::toNativeSeparators(*chosen);
  grants_.allowChosen(path);
  read(path, std::move(reply));
}

void ProjectFiles::readProjectFile(const QString& path, Reply reply) { read(path, std::move(reply)); }

void ProjectFiles::read(const QString& path, Reply reply) {
  if (const auto refused = refusedProjectPath(path)) return reply(Answer::reject(*refused));
  const FileGrant grant = grants_.check(path, FileAccess::Read);
  if (grant.refusal) return reply(Answer::reject(*grant.refusal));
  queue_.run(grant.path, [path, source = grant.path] {
    BytesRead read = readTextAsUtf8(source);
    if (!read.ok) return Answer::reject(read.error);
    // The text leaves as bytes made here, off the GUI thread; the bridge hands long
    // ones to the page beside the channel.
    Answer answer = Answer::resolve(QJsonObject{{QStringLiteral("path"), path}});
    // The content travels in answer.texts, outside the JSON object, so only the path is encoded as
    // JSON.
    answer.texts.insert(QStringLiteral("content"), std::move(read.bytes));
    return answer;
  }, remembered(path, std::move(reply)));
}

void ProjectFiles::deleteProjectFile(const QString& path, Reply reply) {
  // Unlike read and write, deletion accepts only .quarn, so .json files are never deleted by this
  // command.
  if (const auto refused = refusedCharacters(path)) return reply(Answer::reject(*refused));
  if (!hasProjectExtension(path)) return reply(Answer::reject(QStringLiteral("只允许删除 .quarn 项目文件")));
  const FileGrant grant = grants_.check(path, FileAccess::Delete);
  if (grant.refusal) return reply(Answer::reject(*grant.refusal));
  // A deletion does not pass through remembered, so it leaves the recent list alone.
  queue_.run(grant.path, [target = grant.path, trash = trash_] {
    QFile file(target);
    // The system's trash where there is one, so a deletion can be undone there.
    if (trash && file.moveToTrash()) return Answer::resolve();
    // When trash is off, or moving to it fails, the file is removed outright.
    if (!file.remove()) return Answer::reject(file.errorString());
    return Answer::resolve();
  }, std::move(reply));
}

void ProjectFiles::projectFileExists(const QString& path, Reply reply) {
  if (const auto refused = refusedProjectPath(path)) return reply(Answer::reject(*refused));
  const FileGrant grant = grants_.check(path, FileAccess::Read);
  if (grant.refusal) return reply(Answer::reject(*grant.refusal));
  queue_.run(grant.path, [target = grant.path] {
    // Answers whether a regular file is there when the task runs; a missing path answers false
    // rather than rejecting.
    return Answer::resolve(QFileInfo(target).isFile());
  }, std::move(reply));
}

// A file the page opened or wrote heads the host's recent list once the work succeeded.
Reply ProjectFiles::remembered(const QString& path, Reply reply) {
  // The wrapper captures this, so the ProjectFiles must outlive every queued command; a rejection
  // is passed on without remembering the path.
  return [this, path, reply = std::move(reply)](const Answer& answer) {
    if (answer.ok) grants_.remember(path);
    reply(answer);
  };
}

}  // namespace quarn
