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
  EXPECT_EQ(projectFileName(QStringLiteral("nul") + QChar(0) + QStringLiteral("cut")), QStringLiteral("nul_cut.quarn"));
}

class ProjectsFolder : public ::testing::Test {
 protected:
  QString at(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

  QTemporaryDir dir;
  FakePlaces places;
};

TEST_F(ProjectsFolder, UsesAWritableProgramFolderAndLeavesNoProbe) {
  places.program = at("program");
  places.env.insert("LOCALAPPDATA", at("local"));
  const FolderChoice choice = chooseProjectsFolder(places);
  ASSERT_TRUE(choice.ok) << choice.error.toStdString();
  EXPECT_EQ(choice.folder, at("program/projects"));
  EXPECT_TRUE(entriesOf(at("program/projects")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(at("local")));
}

struct FallbackCase {
  const char* name;
  bool blockCreation;  // "projects" beside the program is a file, so it cannot be created
  bool blockProbe;     // the probe's name is taken by a folder, so writing it fails
  const char* localAppData;  // nullptr: not set
  const char* expected;      // relative to the temporary folder
};

class ProjectsFolderFallback : public ProjectsFolder, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(ProjectsFolderFallback, ChoosesThePerUserFolder) {
  const FallbackCase& c = GetParam();
  places.program = at("program");
  places.appData = at("appdata/Vantri Quarn");
  if (c.blockCreation) writeBytes(at("program/projects"), "not a folder");
  if (c.blockProbe) QDir().mkpath(at("program/projects/.write_probe"));
  if (c.localAppData) places.env.insert("LOCALAPPDATA", c.localAppData[0] ? at(c.localAppData) : QString());

  const FolderChoice choice = chooseProjectsFolder(places);
  ASSERT_TRUE(choice.ok) << choice.error.toStdString();
  EXPECT_EQ(choice.folder, at(QString::fromUtf8(c.expected)));
  EXPECT_TRUE(QFileInfo(choice.folder).isDir());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectsFolderFallback,
    ::testing::Values(
        FallbackCase{"CreationFailsWithLocalAppData", true, false, "local", "local/Vantri Quarn/projects"},
        FallbackCase{"ProbeFailsWithLocalAppData", false, true, "local", "local/Vantri Quarn/projects"},
        FallbackCase{"CreationFailsWithoutLocalAppData", true, false, nullptr, "appdata/Vantri Quarn/projects"},
        FallbackCase{"ProbeFailsWithoutLocalAppData", false, true, nullptr, "appdata/Vantri Quarn/projects"},
        FallbackCase{"EmptyLocalAppDataCountsAsUnset", true, false, "", "appdata/Vantri Quarn/projects"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectsFolder, UnknownProgramFolderMeansTheCurrentFolder) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  places.program.reset();
  const FolderChoice choice = chooseProjectsFolder(places);
  QDir::setCurrent(previous);
  ASSERT_TRUE(choice.ok) << choice.error.toStdString();
  EXPECT_EQ(choice.folder, QStringLiteral("./projects"));
  EXPECT_TRUE(QFileInfo(at("projects")).isDir());
}

TEST_F(ProjectsFolder, FailsWithTheSystemsTextWhenNoFolderCanBeMade) {
  places.program = at("program");
  writeBytes(at("program/projects"), "not a folder");
  writeBytes(at("appdata"), "not a folder either");
  places.appData = at("appdata/Vantri Quarn");
  const FolderChoice choice = chooseProjectsFolder(places);
  EXPECT_FALSE(choice.ok);
  EXPECT_FALSE(choice.error.isEmpty());
}

TEST_F(ProjectsFolder, NeverFallsBackToARelativeFolder) {
  places.program = at("program");
  writeBytes(at("program/projects"), "not a folder");
  places.appData.clear();
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const FolderChoice choice = chooseProjectsFolder(places);
  QDir::setCurrent(previous);
  EXPECT_FALSE(choice.ok);
  EXPECT_FALSE(QFileInfo::exists(at("projects")));
}

}  // namespace
}  // namespace quarn
