#pragma once
// Which files the page may read, write or delete: the ones the user picked in a native
// dialog this session, the host's own recent list, and anything inside the projects
// folder. The page only ever names paths; it can never widen this set. Every path is
// made absolute and canonical before it is compared, and each refusal is logged once.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quarn {

// What the file system says about a path, without following a link in its last
// component; a fake stands in for it in tests.
class PathFacts {
 public:
  enum class Kind { Missing, File, Folder, Link, Other };
  virtual ~PathFacts() = default;
  virtual Kind kind(const QString& path) const = 0;
  // Every link resolved, absolute; empty when the path (or a link's target) is missing.
  virtual QString canonical(const QString& path) const = 0;
};

class SystemPathFacts final : public PathFacts {
 public:
  Kind kind(const QString& path) const override;
  QString canonical(const QString& path) const override;
};

enum class FileAccess { Read, Write, Delete };

struct FileGrant {
  // The file to work on: the folders resolved, the last component kept. When that is a
  // link, a read follows it, a write replaces the link itself, a delete removes the link.
  QString path;
  std::optional<QString> refusal;  // the page's rejection text, when refused
};

class FileGrants {
 public:
  // recentFile keeps the recent list between sessions (empty: memory only);
  // projectsFolder answers the folder at the time of asking.
  FileGrants(const PathFacts& facts, QString recentFile, std::function<QString()> projectsFolder);

  FileGrant check(const QString& path, FileAccess access) const;

  // The user picked this path in a native dialog.
  void allowChosen(const QString& path);

  // A file the host opened or wrote for the page: it heads the recent list.
  void remember(const QString& path);
  // The page's order for the recent list; entries the host does not know are dropped,
  // and known entries the page left out are forgotten. Answers the list kept.
  QStringList reorderRecent(const QStringList& pagePaths);
  QStringList recent() const { return recent_; }

 private:
  struct Located {
    QString path;   // folders resolved, last component kept
    QString target; // for a link: where it leads (empty when it leads nowhere)
    PathFacts::Kind kind = PathFacts::Kind::Missing;
  };
  std::optional<QString> refusedText(const QString& path, FileAccess access, Located& located) const;
  std::optional<Located> locate(const QString& path) const;
  bool isGranted(const QString& located) const;
  void refuseLogged(const QString& path, const QString& text) const;
  void saveRecent() const;

  const PathFacts& facts_;
  QString recentFile_;
  std::function<QString()> projectsFolder_;
  QSet<QString> chosen_;   // located forms
  QStringList recent_;     // as the page knows them, newest first
  mutable QSet<QString> logged_;
};

constexpr int maxRecentFiles = 20;

// The texts of the refusals, for the page and the tests.
namespace refusal {
QString controlCharacter();
QString notAbsolute();
QString dotComponent();
QString systemFolder();
QString notRegularFile(const QString& path);
QString folderMissing();
QString linkLeaves();
QString notGranted();
}  // namespace refusal

}  // namespace quarn
