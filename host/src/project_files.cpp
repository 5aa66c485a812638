#include "project_files.hpp"

#include "file_io.hpp"
#include "path_names.hpp"
#include "projects_folder.hpp"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <algorithm>

namespace quarn {

namespace {

const FileFilter projectFilter{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn")}};
const FileFilter openFilter{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn"), QStringLiteral("json")}};

QJsonObject projectRecord(const QString& path, const QString& content) {
  return QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("content"), content}};
}

}  // namespace

bool hasProjectExtension(const QString& path) {
  const auto extension = extensionOf(path);
  // Compare over ASCII only: no locale may make another letter match.
  return extension && extension->size() == 5 &&
         QString::compare(*extension, QLatin1String("quarn"), Qt::CaseInsensitive) == 0 &&
         std::all_of(extension->begin(), extension->end(), [](QChar c) { return c.unicode() < 128; });
}

Answer ProjectFiles::saveProject(const QString& defaultName, const QString& content) {
  const auto path = dialogs_.saveFile(QStringLiteral("保存 Quarn 项目"), projectFilter, defaultName);
  if (!path) return Answer::resolve();
  if (writeFileAtomically(*path, content.toUtf8())) return Answer::resolve();
  return Answer::resolve(QDir::toNativeSeparators(*path));
}

Answer ProjectFiles::saveProjectTo(const QString& path, const QString& content) {
  if (const auto error = writeFileAtomically(path, content.toUtf8())) return Answer::reject(*error);
  return Answer::resolve(path);
}

Answer ProjectFiles::saveProjectDefault(const QString& name, const QString& content) {
  const FolderChoice folder = chooseProjectsFolder(places_);
  if (!folder.ok) return Answer::reject(folder.error);
  const QString path = QDir::toNativeSeparators(QDir(folder.folder).filePath(projectFileName(name)));
  if (const auto error = writeFileAtomically(path, content.toUtf8())) return Answer::reject(*error);
  return Answer::resolve(path);
}

Answer ProjectFiles::openProjectFile() {
  const auto path = dialogs_.openFile(QStringLiteral("打开 Quarn 项目"), openFilter);
  if (!path) return Answer::resolve();
  const TextRead read = readUtf8File(*path);
  if (!read.ok) return Answer::resolve();
  return Answer::resolve(projectRecord(QDir::toNativeSeparators(*path), read.text));
}

Answer ProjectFiles::readProjectFile(const QString& path) {
  const TextRead read = readUtf8File(path);
  if (!read.ok) return Answer::reject(read.error);
  return Answer::resolve(projectRecord(path, read.text));
}

Answer ProjectFiles::deleteProjectFile(const QString& path) {
  if (!hasProjectExtension(path)) return Answer::reject(QStringLiteral("只允许删除 .quarn 项目文件"));
  QFile file(path);
  if (!file.remove()) return Answer::reject(file.errorString());
  return Answer::resolve();
}

}  // namespace quarn
