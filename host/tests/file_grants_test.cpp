// The bridge's file rule over a real folder with real links: which paths the page may
// read, write or delete, and the refusal for every other.
#include "file_grants.hpp"

#include "fakes/temp_files.hpp"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quarn {
namespace {

using testing::writeBytes;

// Compared by string content in the test body. Any other expected text is a refusal message.
constexpr char granted[] = "<granted>";

struct GrantCase {
  const char* name;
  const char* path;  // "{dir}" stands for the temporary folder
  FileAccess access;
  const char* expected;  // granted, or the refusal text
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const GrantCase& c) { return out << c.name; }

class Grants : public ::testing::Test {
 protected:
  // FileGrants receives the path facts, a recent.json inside the temporary folder and a function
  // returning the projects folder. dir is declared before grants, so the folder exists when grants
  // is built. The body then lays out the files and links the table probes. Only chosen/c.quarn is
  // allowed as chosen, and only recent/r.quarn is remembered.
  Grants() : grants(facts, at("recent.json"), [this] { return at("projects"); }) {
    writeBytes(at("projects/a.quarn"), "a");
    writeBytes(at("chosen/c.quarn"), "c");
    writeBytes(at("chosen/not-chosen.quarn"), "n");
    writeBytes(at("recent/r.quarn"), "r");
    writeBytes(at("outside/o.quarn"), "o");
    writeBytes(at("outside/credentials.json"), "secret");
    // A sibling whose name starts with projects, so a plain prefix test on the folder name would
    // wrongly admit it.
    writeBytes(at("projects-evil/x.quarn"), "x");
    QDir().mkpath(at("projects/folder.quarn"));
    link("projects/a.quarn", "projects/link-in.quarn");
    link("outside/o.quarn", "projects/link-out.quarn");
    link("outside", "projects/linked-folder");
    link("nowhere.quarn", "projects/dangling.quarn");
    link("/etc/passwd", "projects/passwd.quarn");
    link("chosen/c.quarn", "outside/link-to-chosen.quarn");
    // A FIFO with the .quarn suffix, so the regular-file check is tested on a name that otherwise
    // qualifies.
    mkfifo(QFile::encodeName(at("projects/pipe.quarn")).constData(), 0600);
    grants.allowChosen(at("chosen/c.quarn"));
    grants.remember(at("recent/r.quarn"));
  }

  QString at(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
  void link(const QString& target, const QString& name) const {
    // Absolute targets are used as given, and relative ones are placed inside the temporary
    // folder, so every link holds an absolute target.
    QFile::link(target.startsWith(QLatin1Char('/')) ? target : at(target), at(name));
  }
  QString expand(const char* text) const {
    // {dir} becomes the temporary folder and {nul} a single U+0000 character, which a C string
    // literal cannot carry in its middle.
    return QString::fromUtf8(text).replace("{dir}", dir.path()).replace("{nul}", QString(QChar(0)));
  }

  QTemporaryDir dir;
  SystemPathFacts facts;
  FileGrants grants;
};

class GrantTable : public Grants, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantTable, GrantsOnlyWhatTheUserChoseOrTheHostKnows) {
  const GrantCase& c = GetParam();
  const FileGrant grant = grants.check(expand(c.path), c.access);
  if (std::string(c.expected) == granted) {
    EXPECT_FALSE(grant.refusal.has_value()) << grant.refusal.value_or(QString()).toStdString();
    // A granted check also carries a non-empty path.
    EXPECT_FALSE(grant.path.isEmpty());
  } else {
    ASSERT_TRUE(grant.refusal.has_value()) << "granted: " << grant.path.toStdString();
    EXPECT_EQ(*grant.refusal, expand(c.expected));
  }
}

using A = FileAccess;
// Grants come from three places: the chosen file, the remembered recent file, and anything inside
// the projects folder, including a new file there. Paths with . or .. are refused even when they
// would end up back inside. Links are judged by where they lead, except that a dangling link
// opened for writing is granted. A link placed outside that leads to the chosen file is still
// refused.
const GrantCase grantCases[] = {
    {"Chosen", "{dir}/chosen/c.quarn", A::Write, granted},
    {"ChosenRead", "{dir}/chosen/c.quarn", A::Read, granted},
    {"Recent", "{dir}/recent/r.quarn", A::Read, granted},
    {"RecentDelete", "{dir}/recent/r.quarn", A::Delete, granted},
    {"InsideTheProjectsFolder", "{dir}/projects/a.quarn", A::Read, granted},
    {"NewFileInTheProjectsFolder", "{dir}/projects/new.quarn", A::Write, granted},
    {"DoubledSeparatorIsTheSameFile", "{dir}/projects//a.quarn", A::Read, granted},
    {"Outside", "{dir}/outside/o.quarn", A::Read, "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"OutsideWrite", "{dir}/outside/credentials.json", A::Write, "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"OutsideDelete", "{dir}/outside/o.quarn", A::Delete, "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"BesideAChosenFile", "{dir}/chosen/not-chosen.quarn", A::Read, "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"FolderWhoseNameStartsLikeTheProjectsFolder", "{dir}/projects-evil/x.quarn", A::Read,
     "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"SymlinkInside", "{dir}/projects/link-in.quarn", A::Read, granted},
    {"SymlinkInsideWrite", "{dir}/projects/link-in.quarn", A::Write, granted},
    {"SymlinkLeaving", "{dir}/projects/link-out.quarn", A::Read, "链接指向的文件不在允许的位置"},
    {"SymlinkLeavingWrite", "{dir}/projects/link-out.quarn", A::Write, "链接指向的文件不在允许的位置"},
    {"SymlinkToASystemFile", "{dir}/projects/passwd.quarn", A::Read, "链接指向的文件不在允许的位置"},
    {"SymlinkedFolderLeaving", "{dir}/projects/linked-folder/o.quarn", A::Read,
     "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"SymlinkOutsideToAChosenFile", "{dir}/outside/link-to-chosen.quarn", A::Read,
     "只能使用对话框中选择过、最近打开过或项目文件夹中的文件"},
    {"DanglingLinkRead", "{dir}/projects/dangling.quarn", A::Read, "链接指向的文件不在允许的位置"},
    {"DanglingLinkIsReplacedOnWrite", "{dir}/projects/dangling.quarn", A::Write, granted},
    {"Relative", "projects/a.quarn", A::Read, "只能使用完整的绝对路径"},
    {"RelativeDot", "./a.quarn", A::Write, "只能使用完整的绝对路径"},
    {"QtResource", ":/a.quarn", A::Read, "只能使用完整的绝对路径"},
    {"Empty", "", A::Read, "只能使用完整的绝对路径"},
    {"DotDot", "{dir}/projects/../outside/o.quarn", A::Read, "路径中不能含有“.”或“..”"},
    {"DotDotBackIn", "{dir}/outside/../projects/a.quarn", A::Read, "路径中不能含有“.”或“..”"},
    {"Dot", "{dir}/projects/./a.quarn", A::Write, "路径中不能含有“.”或“..”"},
    {"Proc", "/proc/self/root{dir}/projects/a.quarn", A::Read, "不能读写系统文件夹中的文件"},
    {"ProcEnviron", "/proc/self/environ", A::Read, "不能读写系统文件夹中的文件"},
    {"DeviceFile", "/dev/null", A::Write, "不能读写系统文件夹中的文件"},
    {"Sys", "/sys/kernel/notes.json", A::Read, "不能读写系统文件夹中的文件"},
    {"Nul", "{dir}/projects/a.quarn{nul}.txt", A::Read, "路径中含有控制字符，不能使用"},
    {"Folder", "{dir}/projects/folder.quarn", A::Write, "不是普通文件：{dir}/projects/folder.quarn"},
    {"Pipe", "{dir}/projects/pipe.quarn", A::Read, "不是普通文件：{dir}/projects/pipe.quarn"},
    {"MissingFolder", "{dir}/projects/gone/x.quarn", A::Write, "文件夹不存在"},
    {"Root", "/", A::Read, "文件夹不存在"},
};

// Each instantiated test is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Paths, GrantTable, ::testing::ValuesIn(grantCases),
                         [](const auto& info) { return std::string(info.param.name); });

// projects-link points at the projects folder. A path through it comes back with that folder
// resolved to projects, while a link in the last component keeps its own name.
TEST_F(Grants, AGrantedPathHasItsFoldersResolvedAndItsLastComponentKept) {
  link("projects", "projects-link");
  EXPECT_EQ(grants.check(at("projects-link/a.quarn"), FileAccess::Read).path, at("projects/a.quarn"));
  EXPECT_EQ(grants.check(at("projects/link-in.quarn"), FileAccess::Write).path, at("projects/link-in.quarn"));
}

// Choosing a link grants what it resolves to. After chosen/to-outside.quarn is chosen,
// outside/o.quarn itself becomes readable.
TEST_F(Grants, AChosenLinkGrantsWhatItLeadsTo) {
  grants.allowChosen(at("outside/link-to-chosen.quarn"));
  EXPECT_FALSE(grants.check(at("outside/link-to-chosen.quarn"), FileAccess::Read).refusal);
  link("outside/o.quarn", "chosen/to-outside.quarn");
  grants.allowChosen(at("chosen/to-outside.quarn"));
  EXPECT_FALSE(grants.check(at("outside/o.quarn"), FileAccess::Read).refusal) << "the user picked it";
}

// The page may reorder and drop; what it adds is ignored. The list outlives the session.
TEST_F(Grants, TheRecentListIsTheHostsAndSurvivesARestart) {
  // After these calls the remembered files are r, a and c. The page's list r, o, c yields r and c:
  // o was never remembered, so it is ignored, and a, which the page left out, is dropped.
  grants.remember(at("projects/a.quarn"));
  grants.remember(at("chosen/c.quarn"));
  EXPECT_EQ(grants.reorderRecent({at("recent/r.quarn"), at("outside/o.quarn"), at("chosen/c.quarn")}),
            (QStringList{at("recent/r.quarn"), at("chosen/c.quarn")}));
  EXPECT_TRUE(grants.check(at("outside/o.quarn"), FileAccess::Read).refusal);

  // Same recent.json, but the projects folder function returns an empty string, so only the stored
  // recent list can grant access.
  FileGrants restarted(facts, at("recent.json"), [] { return QString(); });
  EXPECT_EQ(restarted.recent(), (QStringList{at("recent/r.quarn"), at("chosen/c.quarn")}));
  EXPECT_FALSE(restarted.check(at("recent/r.quarn"), FileAccess::Read).refusal);
  EXPECT_TRUE(restarted.check(at("projects/a.quarn"), FileAccess::Read).refusal) << "chosen files last one session";
  EXPECT_TRUE(restarted.check(at("chosen/not-chosen.quarn"), FileAccess::Read).refusal);
}

TEST_F(Grants, EachRefusalIsLoggedOnce) {
  // Static because qInstallMessageHandler takes a plain function pointer, so the handler lambda
  // cannot capture. It is reset in case the test body runs more than once.
  static int warnings = 0;
  warnings = 0;
  const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.contains(QStringLiteral("refused"))) ++warnings;
  });
  // Three identical refusals plus one for another path must give two warnings.
  for (int i = 0; i < 3; ++i) grants.check(at("outside/o.quarn"), FileAccess::Read);
  grants.check(at("outside/credentials.json"), FileAccess::Read);
  // The previous handler is restored before the check, so later tests log normally.
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace quarn
