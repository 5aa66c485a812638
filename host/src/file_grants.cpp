/*
 * Decides whether a path the page names may be used, and which real file that means. refusedText
 * first rejects paths by their text alone: control characters, non-absolute forms, "." or ".."
 * parts, and system folders. It then locates the path: the parent folder is canonicalised through
 * PathFacts while the last component is kept, so a link there stays a link. The located path must
 * not be a folder or other special file, and it must be granted. A link's target is checked the
 * same way.
 */
#include "file_grants.hpp"

#include "file_io.hpp"
#include "path_names.hpp"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>

#include <algorithm>

namespace quarn {

namespace refusal {
QString controlCharacter() { return QStringLiteral("路径中含有控制字符，不能使用"); }
QString notAbsolute() { return QStringLiteral("只能使用完整的绝对路径"); }
QString dotComponent() { return QStringLiteral("路径中不能含有“.”或“..”"); }
QString systemFolder() { return QStringLiteral("不能读写系统文件夹中的文件"); }
QString notRegularFile(const QString& path) { return QStringLiteral("不是普通文件：%1").arg(path); }
QString folderMissing() { return QStringLiteral("文件夹不存在"); }
QString linkLeaves() { return QStringLiteral("链接指向的文件不在允许的位置"); }
QString notGranted() { return QStringLiteral("只能使用对话框中选择过、最近打开过或项目文件夹中的文件"); }
}  // namespace refusal

namespace {

// On Windows, separators and case are folded, so "C:\Data\A.txt" and "c:/data/a.txt" compare
// equal. Elsewhere the comparison is exact.
QString comparable(const QString& path) {
#ifdef Q_OS_WIN
  return QDir::fromNativeSeparators(path).toCaseFolded();
#else
  return path;
#endif
}

bool hasControlCharacter(const QString& path) {
  // Other_Control covers NUL, newline, tab and the other C0 and C1 codes.
  return std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// ":/x" is a Qt resource, and on Windows "\\?\" and "\\.\" reach devices and bypass
// the usual name rules.
bool isAbsolutePlainPath(const QString& path) {
  if (path.startsWith(QLatin1Char(':'))) return false;
#ifdef Q_OS_WIN
  if (path.startsWith(QLatin1String("\\\\?\\")) || path.startsWith(QLatin1String("\\\\.\\")) ||
      path.startsWith(QLatin1String("//?/")) || path.startsWith(QLatin1String("//./")))
    return false;
  // Only the drive-letter form counts as absolute. "C:foo" fails the separator test, and
  // "\\server\share" fails the letter test.
  return path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') && isSeparator(path[2]);
#else
  return path.startsWith(QLatin1Char('/'));
#endif
}

bool hasDotComponent(const QString& path) {
  qsizetype begin = 0;
  // The loop runs one step past the end so that the last part is checked too. "/a/b/.." yields the
  // parts "", "a", "b" and "..", and the last one is refused. Empty parts from doubled separators
  // pass.
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !isSeparator(path[i])) continue;
    const QStringView part = QStringView(path).mid(begin, i - begin);
    if (part == QLatin1String(".") || part == QLatin1String("..")) return true;
    begin = i + 1;
  }
  return false;
}

bool isInside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString base = comparable(folder);
  const QString candidate = comparable(path);
  // The prefix must end at a separator, so "/procfs/x" is not inside "/proc". The size test keeps
  // the folder itself, and the folder with a trailing slash, from counting as inside.
  return candidate.size() > base.size() + 1 && candidate.startsWith(base) &&
         (base.endsWith(QLatin1Char('/')) || candidate[base.size()] == QLatin1Char('/'));
}

bool isSystemPath(const QString& path) {
#ifdef Q_OS_WIN
  Q_UNUSED(path);
  // No system folders are checked on Windows.
  return false;
#else
  // On other systems a path is refused when it is one of these folders or anything beneath them.
  static const char* const folders[] = {"/proc", "/sys", "/dev"};
  return std::any_of(std::begin(folders), std::end(folders), [&](const char* folder) {
    const QLatin1String name(folder);
    return path == name || isInside(path, name);
  });
#endif
}

}  // namespace

PathFacts::Kind SystemPathFacts::kind(const QString& path) const {
  const QFileInfo info(path);
  // The link test comes first because exists follows links. A dangling link would otherwise read
  // as Missing.
  if (info.isSymLink()) return Kind::Link;
  if (!info.exists()) return Kind::Missing;
  if (info.isDir()) return Kind::Folder;
  if (info.isFile()) return Kind::File;
  return Kind::Other;
}

QString SystemPathFacts::canonical(const QString& path) const {
  return QDir::fromNativeSeparators(QFileInfo(path).canonicalFilePath());
}

FileGrants::FileGrants(const PathFacts& facts, QString recentFile, std::function<QString()> projectsFolder)
    : facts_(facts), recentFile_(std::move(recentFile)), projectsFolder_(std::move(projectsFolder)) {
  // An empty recentFile keeps the recent list in memory only.
  if (recentFile_.isEmpty()) return;
  const TextRead read = readUtf8File(recentFile_);
  if (!read.ok) return;
  // Non-strings, duplicates and entries past the twentieth are skipped. Unparsable JSON gives an
  // empty array, so the list starts empty.
  for (const QJsonValue& item : QJsonDocument::fromJson(read.text.toUtf8()).array())
    if (item.isString() && recent_.size() < maxRecentFiles && !recent_.contains(item.toString()))
      recent_ << item.toString();
}

std::optional<FileGrants::Located> FileGrants::locate(const QString& path) const {
  const QString plain = QDir::fromNativeSeparators(path);
  qsizetype end = plain.size();
  while (end > 1 && plain[end - 1] == QLatin1Char('/')) --end;
  const qsizetype slash = plain.lastIndexOf(QLatin1Char('/'), end - 1);
  // A path without any slash has no folder part to resolve.
  if (slash < 0) return std::nullopt;
  const QString name = plain.mid(slash + 1, end - slash - 1);
  // For "/run/gel.png" the folder is the canonical form of "/run" and the name is "gel.png". A
  // slash at index 0 means the folder is the root.
  const QString folder = facts_.canonical(slash == 0 ? QStringLiteral("/") : plain.left(slash));
  // A missing folder canonicalises to empty. "/" alone leaves an empty name.
  if (folder.isEmpty() || name.isEmpty()) return std::nullopt;
  Located located;
  located.path = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
  located.kind = facts_.kind(located.path);
  // target stays empty for a link that leads nowhere.
  if (located.kind == PathFacts::Kind::Link) located.target = facts_.canonical(located.path);
  return located;
}

bool FileGrants::isGranted(const QString& located) const {
  if (chosen_.contains(comparable(located))) return true;
  if (projectsFolder_) {
    // The projects folder is asked and canonicalised at each check, so a change takes effect at
    // once. A missing folder gives an empty string, which isInside never matches.
    const QString folder = facts_.canonical(projectsFolder_());
    if (isInside(located, folder)) return true;
  }
  // Recent entries are kept as the page wrote them, so each one is located again here. A located
  // path matches an entry's own location or that entry's link target.
  return std::any_of(recent_.begin(), recent_.end(), [&](const QString& entry) {
    const auto known = locate(entry);
    if (!known) return false;
    return comparable(known->path) == comparable(located) ||
           (!known->target.isEmpty() && comparable(known->target) == comparable(located));
  });
}

std::optional<QString> FileGrants::refusedText(const QString& path, FileAccess access, Located& located) const {
  if (hasControlCharacter(path)) return refusal::controlCharacter();
  if (!isAbsolutePlainPath(path)) return refusal::notAbsolute();
  if (hasDotComponent(path)) return refusal::dotComponent();
  // Checked on the raw path and again on the located path at the next test. A folder link could
  // lead into a system folder that the raw text does not show.
  if (isSystemPath(QDir::fromNativeSeparators(path))) return refusal::systemFolder();
  const auto found = locate(path);
  if (!found) return refusal::folderMissing();
  located = *found;
  if (isSystemPath(located.path)) return refusal::systemFolder();
  using Kind = PathFacts::Kind;
  // A missing file passes this test; it is still subject to the grant.
  if (located.kind == Kind::Folder || located.kind == Kind::Other) return refusal::notRegularFile(path);
  if (!isGranted(located.path)) return refusal::notGranted();
  if (located.kind != Kind::Link) return std::nullopt;
  // A link may be replaced or removed where it stands, but what it leads to must be a
  // granted file too: reading through it must not reach anything else.
  if (located.target.isEmpty()) {
    // A dangling link cannot be read through. A write or delete acts on the link itself, so those
    // go on.
    if (access == FileAccess::Read) return refusal::linkLeaves();
    return std::nullopt;
  }
  if (isSystemPath(located.target)) return refusal::systemFolder();
  // Only a read needs the link's target to be a regular file.
  if (access == FileAccess::Read && facts_.kind(located.target) != Kind::File) return refusal::notRegularFile(path);
  if (!isGranted(located.target)) return refusal::linkLeaves();
  return std::nullopt;
}

FileGrant FileGrants::check(const QString& path, FileAccess access) const {
  Located located;
  const auto refused = refusedText(path, access, located);
  if (refused) {
    refuseLogged(path, *refused);
    return {QString(), refused};
  }
  // The located path goes back with native separators; a refusal gives an empty path.
  return {QDir::toNativeSeparators(located.path), std::nullopt};
}

void FileGrants::refuseLogged(const QString& path, const QString& text) const {
  // A page that names endless paths must not grow the log or this set without end.
  constexpr int maxLogged = 1000;
  const QString key = text + QLatin1Char('\n') + path;
  // Each distinct text and path pair is logged once. When the 1001st key is inserted, the one
  // warning below is printed, and every later call returns here because the set then holds more
  // than 1000 entries.
  if (logged_.contains(key) || logged_.size() > maxLogged) return;
  logged_.insert(key);
  if (logged_.size() > maxLogged) {
    qWarning("quarn: file access refused again and again; no more refusals are logged");
    return;
  }
  QString shown = path;
  for (QChar& c : shown)
    if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
  qWarning("quarn: file access refused: %s: %s", qPrintable(text), qPrintable(shown));
}

void FileGrants::allowChosen(const QString& path) {
  const auto located = locate(path);
  if (!located) return;
  chosen_.insert(comparable(located->path));
  // The link and its target are both recorded, so either form passes isGranted.
  if (!located->target.isEmpty()) chosen_.insert(comparable(located->target));
}

void FileGrants::remember(const QString& path) {
  // Removing first moves an existing entry to the front instead of duplicating it. The list is
  // then cut back to maxRecentFiles.
  recent_.removeAll(path);
  recent_.prepend(path);
  while (recent_.size() > maxRecentFiles) recent_.removeLast();
  saveRecent();
}

QStringList FileGrants::reorderRecent(const QStringList& pagePaths) {
  QStringList kept;
  for (const QString& path : pagePaths)
    if (recent_.contains(path) && !kept.contains(path)) kept << path;
  // The file is rewritten only when the kept order differs from the list held before.
  if (kept != recent_) {
    recent_ = kept;
    saveRecent();
  }
  return recent_;
}

void FileGrants::saveRecent() const {
  if (recentFile_.isEmpty()) return;
  QDir().mkpath(QFileInfo(recentFile_).absolutePath());
  // Written as a compact JSON array of strings, the same form the constructor reads back.
  writeFileAtomically(recentFile_, QJsonDocument(QJsonArray::fromStringList(recent_)).toJson(QJsonDocument::Compact));
}

}  // namespace quarn
