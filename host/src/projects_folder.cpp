#include "projects_folder.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace quarn {

namespace {

// Creates the folder with its missing parents; answers the system's text on failure.
std::optional<QString> createFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
  if (error) return QString::fromLocal8Bit(error.message().c_str());
  if (!QFileInfo(folder).isDir()) return QStringLiteral("无法创建文件夹：") + folder;
  return std::nullopt;
}

bool probeWritable(const QString& folder) {
  const QString probe = QDir(folder).filePath(QStringLiteral(".write_probe"));
  QFile file(probe);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write("1", 1) == 1 && file.flush();
  file.close();
  if (!written) return false;
  QFile::remove(probe);  // a probe left behind is harmless
  return true;
}

// Only absolute folders: never one relative to wherever the program was started.
QString within(const QString& folder, const QString& name) {
  if (folder.isEmpty() || QDir::isRelativePath(folder)) return QString();
  return QDir(folder).filePath(name);
}

}  // namespace

QString projectsFolderPath(const Places& places) {
  const QString documents = within(places.documentsFolder(), QStringLiteral("Quarn 项目"));
  return QDir::toNativeSeparators(documents.isEmpty() ? fallbackFolder(places) : documents);
}

QString fallbackFolder(const Places& places) {
  return QDir::toNativeSeparators(within(places.appDataFolder(), QStringLiteral("projects")));
}

FolderChoice chooseProjectsFolder(const Places& places) {
  const QString preferred = projectsFolderPath(places);
  if (!preferred.isEmpty() && !createFolder(preferred) && probeWritable(preferred)) return {true, preferred, {}};
  const QString fallback = fallbackFolder(places);
  if (fallback.isEmpty() || fallback == preferred) {
    if (preferred.isEmpty()) return {false, {}, QStringLiteral("找不到可写入的项目文件夹")};
    if (const auto error = createFolder(preferred)) return {false, {}, *error};
    return {false, {}, QStringLiteral("没有写入权限")};
  }
  if (const auto error = createFolder(fallback)) return {false, {}, *error};
  return {true, fallback, {}};
}

QString projectFileName(const QString& name) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString stem = name;
  for (QChar& c : stem)
    if (refused.contains(c)) c = QLatin1Char('_');
  // Trim and drop trailing dots until neither changes anything, so a name made only of
  // spaces and dots ends up empty and no name keeps a space before its extension.
  for (QString previous; previous != stem;) {
    previous = stem;
    stem = stem.trimmed();
    while (stem.endsWith(QLatin1Char('.'))) stem.chop(1);
  }
  // Control characters that trimming left inside: a NUL would cut the name short, and
  // the page could not save back to a path that holds one.
  for (QChar& c : stem)
    if (c.category() == QChar::Other_Control) c = QLatin1Char('_');
  if (stem.isEmpty()) stem = QStringLiteral("未命名项目");
  return stem + QStringLiteral(".quarn");
}

}  // namespace quarn
