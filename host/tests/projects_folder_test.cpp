/*
 * Tests projectFileName, which turns a project title into a file name, and chooseProjectsFolder
 * and projectsFolderPath, which decide where projects live from the locations FakePlaces reports.
 * Folder choice runs against real temporary folders. A file or folder is placed where a directory
 * is needed to make a location unusable, and the current directory is moved into scratch space so
 * that any relative folder would show up there.
 */
#include "projects_folder.hpp"

#include "fakes/fake_platform.hpp"
#include "fakes/temp_files.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using testing::entriesOf;
using testing::FakePlaces;
using testing::writeBytes;

TEST(ProjectFileName, FollowsTheHostsOwnRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"实验 A", "实验 A.quarn"},
      {"a:b/c", "a_b_c.quarn"},
      {"x\\y*z?\"<>|", "x_y_z_____.quarn"},
      {"a|b?", "a_b_.quarn"},
      {"  padded  ", "padded.quarn"},
      {"\xe3\x80\x80wide space\xe3\x80\x80", "wide space.quarn"},
      {"dots...", "dots.quarn"},
      {"end . .", "end.quarn"},
      {"abc .", "abc.quarn"},
      {"a. b", "a. b.quarn"},
      {"tab\tinside", "tab_inside.quarn"},
      {"line\nbreak\x7f\xc2\x85", "line_break_.quarn"},
      {" \tpadded\r\n", "padded.quarn"},
      {"  ", "未命名项目.quarn"},
      {" . . ", "未命名项目.quarn"},
      {"", "未命名项目.quarn"},
      {"...", "未命名项目.quarn"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(projectFileName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
  // A NUL inside the title becomes an underscore rather than ending the name there.
  EXPECT_EQ(projectFileName(QStringLiteral("nul") + QChar(0) + QStringLiteral("cut")), QStringLiteral("nul_cut.quarn"));
}

// Fixture holding a temporary folder and the fake locations; at() names a path inside that folder.
class ProjectsFolder : public ::testing::Test {
 protected:
  QString at(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

  QTemporaryDir dir;
  FakePlaces places;
};

// "Quarn 项目" in the documents folder, made on first use; the per-user data folder
// when documents cannot be used; never beside the program, never relative.
TEST_F(ProjectsFolder, ChoosesTheDocumentsFolderFirstAndFallsBackToTheDataFolder) {
  // One scenario: the documents and data folders the fake reports, an optional blocker, and the
  // folder the choice must end up with.
  struct Case {
    const char* name;
    const char* documents;  // relative to the temporary folder; "" unknown; "/rel" a relative one
    const char* appData;
    const char* blocker;    // a file written where a folder should be, or nullptr
    const char* expected;   // relative to the temporary folder; nullptr: no folder
  };
  const Case cases[] = {
      {"documents", "docs", "data", nullptr, "docs/Quarn 项目"},
      {"documents made with its parents", "home/user/Documents", "data", nullptr, "home/user/Documents/Quarn 项目"},
      {"documents blocked", "docs", "data", "docs/Quarn 项目", "data/projects"},
      {"probe blocked", "docs", "data", "docs/Quarn 项目/.write_probe/", "data/projects"},
      {"no documents folder", "", "data", nullptr, "data/projects"},
      {"relative documents folder", "/rel", "data", nullptr, "data/projects"},
      {"nothing known", "", "", nullptr, nullptr},
      {"both blocked", "docs", "data", "docs/Quarn 项目", nullptr},
  };
  for (const Case& c : cases) {
    QTemporaryDir scratch;
    const auto in = [&](const char* relative) { return QDir(scratch.path()).filePath(QString::fromUtf8(relative)); };
    // A documents value starting with '/' is replaced by a literal relative path, which would
    // resolve against the current directory. An empty value leaves the location unknown.
    places.documents = c.documents[0] == '/' ? QStringLiteral("relative/docs") : c.documents[0] ? in(c.documents) : QString();
    places.appData = c.appData[0] ? in(c.appData) : QString();
    if (c.blocker) {
      const QString blocker = in(c.blocker);
      // A blocker ending in '/' is made as a folder, which takes the write probe's name, as in
      // "probe blocked". Any other blocker is a plain file sitting where the projects folder
      // should be.
      if (blocker.endsWith('/')) QDir().mkpath(blocker);
      else writeBytes(blocker, "not a folder");
    }
    // Here the data folder itself is a file too, so neither location can be made and the choice
    // must fail with an error.
    if (std::string(c.name) == "both blocked") writeBytes(in("data"), "not a folder");
    const QString previous = QDir::currentPath();
    // With scratch as the current directory, any relative folder the code created would appear as
    // scratch/relative. The previous directory is restored before any expectation runs.
    QDir::setCurrent(scratch.path());
    const FolderChoice choice = chooseProjectsFolder(places);
    QDir::setCurrent(previous);
    if (!c.expected) {
      EXPECT_FALSE(choice.ok) << c.name;
      EXPECT_FALSE(choice.error.isEmpty()) << c.name;
      EXPECT_FALSE(QFileInfo::exists(in("relative"))) << c.name;
      continue;
    }
    ASSERT_TRUE(choice.ok) << c.name << ": " << choice.error.toStdString();
    EXPECT_EQ(choice.folder, in(c.expected)) << c.name;
    EXPECT_TRUE(QFileInfo(choice.folder).isDir()) << c.name;
    // The write probe must be gone once it has shown the folder is writable.
    EXPECT_FALSE(QFileInfo::exists(QDir(choice.folder).filePath(".write_probe"))) << c.name;
    EXPECT_FALSE(QFileInfo::exists(in("relative"))) << c.name << ": never a relative folder";
  }
}

// projectsFolderPath only names the folder: with documents known it returns the projects folder
// under docs without creating docs, and with documents cleared it falls back to data/projects.
TEST_F(ProjectsFolder, ThePathIsNamedWithoutMakingIt) {
  places.documents = at("docs");
  EXPECT_EQ(projectsFolderPath(places), at("docs/Quarn 项目"));
  EXPECT_FALSE(QFileInfo::exists(at("docs")));
  places.documents.clear();
  places.appData = at("data");
  EXPECT_EQ(projectsFolderPath(places), at("data/projects"));
}

}  // namespace
}  // namespace quarn
