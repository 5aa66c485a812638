/*
 * Wraps another Dialogs so each file dialog starts in the folder last used for its kind.
 * dialogKind sorts a dialog by its filter's extensions and whether it saves or opens. startFolder
 * picks the remembered folder or the default callback's answer. After a file is chosen, used
 * records its folder and rewrites the whole settings file. The map is read only once, at
 * construction, from a JSON object that maps each kind to an absolute folder.
 */
#include "dialog_folders.hpp"

#include "file_io.hpp"
#include "projects_folder.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace quarn {

namespace {

bool anyOf(const QStringList& extensions, std::initializer_list<const char*> wanted) {
  for (const char* one : wanted)
    if (extensions.contains(QLatin1String(one), Qt::CaseInsensitive)) return true;
  return false;
}

// A settings file that cannot be read is as good as none: dialogs start in the defaults.
QMap<QString, QString> readFolders(const QString& file) {
  QMap<QString, QString> folders;
  if (file.isEmpty()) return folders;
  QFile input(file);
  // A missing, unreadable or over-64 KiB file gives an empty map, as does one that is not a JSON
  // object. Only string members that hold absolute paths are kept.
  if (!input.open(QIODevice::ReadOnly) || input.size() > 64 * 1024) return folders;
  const QJsonObject record = QJsonDocument::fromJson(input.readAll()).object();
  for (auto it = record.begin(); it != record.end(); ++it)
    if (it.value().isString() && QDir::isAbsolutePath(it.value().toString())) folders.insert(it.key(), it.value().toString());
  return folders;
}

}  // namespace

QString dialogKind(bool saving, const FileFilter& filter) {
  // The checks run in order, so a filter with both quarn and png is a project. Example: csv is an
  // export when saving and an import when opening, and an svg being opened is other.
  const QStringList& e = filter.extensions;
  if (anyOf(e, {"quarn"})) return QStringLiteral("project");
  if (saving && anyOf(e, {"png", "svg", "pdf", "tif", "tiff"})) return QStringLiteral("figure");
  if (saving && anyOf(e, {"csv", "txt", "tsv"})) return QStringLiteral("export");
  if (!saving && anyOf(e, {"csv", "tsv"})) return QStringLiteral("import");
  if (!saving && anyOf(e, {"png", "jpg", "jpeg", "webp", "bmp"})) return QStringLiteral("image");
  return QStringLiteral("other");
}

DialogFolders::DialogFolders(Dialogs& dialogs, QString settingsFile, std::function<QString(const QString&)> defaultFolder)
    : dialogs_(dialogs),
      settingsFile_(std::move(settingsFile)),
      defaultFolder_(std::move(defaultFolder)),
      folders_(readFolders(settingsFile_)) {}

QString DialogFolders::startFolder(const QString& kind) const {
  const QString last = folders_.value(kind);
  // A remembered folder that was deleted or moved falls back to the default. With no default, the
  // dialog gets an empty start folder.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return defaultFolder_ ? defaultFolder_(kind) : QString();
}

std::optional<QString> DialogFolders::saveFile(const QString& title, const FileFilter& filter,
                                               const QString& suggestedName, const QString& startFolder) {
  const QString kind = dialogKind(true, filter);
  // A start folder given by the caller wins, yet the chosen file's folder is still remembered for
  // the kind.
  auto chosen = dialogs_.saveFile(title, filter, suggestedName, startFolder.isEmpty() ? this->startFolder(kind) : startFolder);
  if (chosen) used(kind, *chosen);
  return chosen;
}

std::optional<QString> DialogFolders::openFile(const QString& title, const FileFilter& filter, const QString& startFolder) {
  const QString kind = dialogKind(false, filter);
  auto chosen = dialogs_.openFile(title, filter, startFolder.isEmpty() ? this->startFolder(kind) : startFolder);
  if (chosen) used(kind, *chosen);
  return chosen;
}

void DialogFolders::used(const QString& kind, const QString& chosenFile) {
  const QString folder = QFileInfo(chosenFile).absolutePath();
  // Nothing is written when the folder is already the one remembered.
  if (folder.isEmpty() || folders_.value(kind) == folder) return;
  folders_.insert(kind, folder);
  if (settingsFile_.isEmpty()) return;
  QJsonObject record;
  for (auto it = folders_.constBegin(); it != folders_.constEnd(); ++it) record.insert(it.key(), it.value());
  // A settings file that cannot be written costs only the memory of the folder.
  QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
  writeFileAtomically(settingsFile_, QJsonDocument(record).toJson(QJsonDocument::Compact));
}

QString defaultDialogFolder(const Places& places, const QString& kind) {
  if (kind == QLatin1String("project")) {
    const QString projects = projectsFolderPath(places);
    // Only an existing projects folder is used; otherwise projects fall back to documents like
    // every other kind.
    if (!projects.isEmpty() && QFileInfo(projects).isDir()) return projects;
  }
  return places.documentsFolder();
}

QString dialogFoldersFile(const Places& places) {
  const QString folder = places.appDataFolder();
  // Empty when there is no data folder, which keeps the folders in memory only.
  return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("dialog-folders.json"));
}

}  // namespace quarn
