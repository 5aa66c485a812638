/*
 * Tests how file dialogs choose their starting folder. dialogKind maps the save/open flag and a
 * FileFilter to a kind name. DialogFolders asks a Dialogs implementation (here FakeDialogs) for a
 * path and remembers the chosen file's folder for each kind in a JSON settings file.
 * defaultDialogFolder supplies the fallback folder for each kind, and chooserFilter turns the
 * types a page accepts into a dialog filter. DialogFolders is built from the dialogs, the settings
 * path and a function that gives each kind's default, and it reads that function's answer only
 * when it has nothing usable remembered.
 */
#include "dialog_folders.hpp"

#include "fakes/fake_platform.hpp"
#include "fakes/temp_files.hpp"
#include "web_page.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using testing::FakeDialogs;

// Filters shared by the cases below. openProject also accepts json when opening a project, and
// csvImport accepts tsv and txt as well as csv.
const FileFilter project{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn")}};
const FileFilter openProject{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn"), QStringLiteral("json")}};
const FileFilter png{QStringLiteral("PNG 图片"), {QStringLiteral("png")}};
const FileFilter csv{QStringLiteral("CSV 表格"), {QStringLiteral("csv")}};
const FileFilter csvImport{QStringLiteral("CSV / TSV 表格"), {QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("txt")}};
const FileFilter gel{QStringLiteral("图片"), {QStringLiteral("png"), QStringLiteral("jpg")}};

// Each row gives the save flag, the filter and the expected kind. The rows with an empty filter
// name show that the kind follows the extensions and the flag alone: saving {PDF} gives figure,
// saving {txt} gives export, and opening {zip} falls to other.
TEST(DialogKind, FollowsTheFilterAndWhetherTheDialogSaves) {
  const struct {
    bool saving;
    FileFilter filter;
    const char* kind;
  } cases[] = {
      {true, project, "project"},       {false, openProject, "project"}, {true, png, "figure"},
      {true, {QString(), {QStringLiteral("PDF")}}, "figure"},             {true, csv, "export"},
      {true, {QString(), {QStringLiteral("txt")}}, "export"},             {false, csvImport, "import"},
      {false, gel, "image"},            {false, {QString(), {QStringLiteral("zip")}}, "other"},
  };
  // The expected kind is streamed as the failure message, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(dialogKind(c.saving, c.filter), QLatin1String(c.kind)) << c.kind;
}

// Each kind starts in its default, then in the folder of the last file chosen for it;
// the folders outlive the session, and one that has gone gives way to the default.
TEST(DialogFolders, EachKindOpensWhereItWasLastUsedAcrossSessions) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString settings = root + QStringLiteral("/data/dialog-folders.json");
  const QString documents = root + QStringLiteral("/Documents");
  // Only these folders exist. lab/csv is removed later to test a remembered folder that has
  // disappeared.
  for (const char* sub : {"/Documents", "/papers/figs", "/lab/csv", "/out"}) QDir().mkpath(root + QLatin1String(sub));
  QStringList kindsAsked;
  // Every kind gets Documents as its default, and each kind asked for is recorded so the test can
  // see when a default was needed.
  auto defaults = [&](const QString& kind) {
    kindsAsked << kind;
    return documents;
  };

  FakeDialogs fake;
  {
    // This instance is scoped so it is destroyed before the second one is built on the same
    // settings path. The later checks therefore see only what reached the settings file.
    DialogFolders dialogs(fake, settings, defaults);
    fake.willAnswer(root + QStringLiteral("/papers/figs/fig 1.png"));
    EXPECT_TRUE(dialogs.saveFile(QStringLiteral("导出图表 PNG"), png, QStringLiteral("fig 1.png")));
    fake.willAnswer(root + QStringLiteral("/lab/csv/plate.csv"));
    EXPECT_TRUE(dialogs.openFile(QStringLiteral("导入 CSV / TSV"), csvImport));
    fake.willAnswer(std::nullopt);  // cancelled: nothing remembered
    EXPECT_FALSE(dialogs.saveFile(QStringLiteral("导出 CSV"), csv, QStringLiteral("t.csv")));
    fake.willAnswer(root + QStringLiteral("/papers/figs/fig 2.png"));
    dialogs.saveFile(QStringLiteral("导出图表 PNG"), png, QStringLiteral("fig 2.png"));
    // Four dialogs ran. The first figure save, the import and the cancelled export all start in
    // Documents because nothing was remembered for their kinds yet. Only the second figure save
    // starts in papers/figs, the folder of fig 1.png.
    ASSERT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(fake.calls[0].startFolder, documents);
    EXPECT_EQ(fake.calls[1].startFolder, documents);
    EXPECT_EQ(fake.calls[2].startFolder, documents);
    EXPECT_EQ(fake.calls[3].startFolder, root + QStringLiteral("/papers/figs"));
  }

  // The next session: each kind where it was left, the others at their defaults.
  DialogFolders next(fake, settings, defaults);
  // Export stays at Documents because its only dialog was cancelled, and project was never used in
  // the first session.
  EXPECT_EQ(next.startFolder(QStringLiteral("figure")), root + QStringLiteral("/papers/figs"));
  EXPECT_EQ(next.startFolder(QStringLiteral("import")), root + QStringLiteral("/lab/csv"));
  EXPECT_EQ(next.startFolder(QStringLiteral("export")), documents);
  EXPECT_EQ(next.startFolder(QStringLiteral("project")), documents);

  // Removing lab deletes the remembered import folder lab/csv, so startFolder has to fall back to
  // the default.
  QDir(root + QStringLiteral("/lab")).removeRecursively();
  EXPECT_EQ(next.startFolder(QStringLiteral("import")), documents) << "a folder that has gone";
  // Project never had a remembered folder, so its default must have been requested through the
  // function.
  EXPECT_TRUE(kindsAsked.contains(QStringLiteral("project")));
}

// Each settings text fails in a different way: it is not JSON, it is an array, it holds a
// non-string value, it holds a relative path, or it holds an absolute path that does not exist.
// Every case must give the default folder for figure.
TEST(DialogFolders, AnUnreadableOrForeignSettingsFileStartsAtTheDefaults) {
  QTemporaryDir dir;
  const QString settings = dir.path() + QStringLiteral("/dialog-folders.json");
  const QByteArray cases[] = {
      "not json", "[1,2]", "{\"figure\": 7}", "{\"figure\": \"relative/folder\"}",
      "{\"figure\": \"" + dir.path().toUtf8() + "/missing\"}",
  };
  for (const QByteArray& text : cases) {
    testing::writeBytes(settings, text);
    FakeDialogs fake;
    DialogFolders dialogs(fake, settings, [](const QString&) { return QStringLiteral("/home/u/Documents"); });
    EXPECT_EQ(dialogs.startFolder(QStringLiteral("figure")), QStringLiteral("/home/u/Documents")) << text.constData();
  }
}

// Projects start in Documents until a Quarn 项目 subfolder exists inside it, and from then on in
// that subfolder. Other kinds, such as figure, stay at Documents.
TEST(DialogFolders, ProjectsStartInTheProjectsFolderOnceItExists) {
  QTemporaryDir dir;
  testing::FakePlaces places;
  places.documents = dir.path() + QStringLiteral("/Documents");
  QDir().mkpath(places.documents);
  EXPECT_EQ(defaultDialogFolder(places, QStringLiteral("project")), places.documents);
  QDir().mkpath(places.documents + QStringLiteral("/Quarn 项目"));
  EXPECT_EQ(defaultDialogFolder(places, QStringLiteral("project")), places.documents + QStringLiteral("/Quarn 项目"));
  EXPECT_EQ(defaultDialogFolder(places, QStringLiteral("figure")), places.documents);
}

// Accepted types may be dotted extensions or MIME types. text/csv adds nothing beyond the
// extensions already listed. image/jpeg yields both jpg and jpeg. application/json leaves just
// quarn and json under the generic name. An empty list gives the generic name with no extensions.
TEST(ChooserFilter, ThePagesAcceptedTypesBecomeTheDialogsFilter) {
  const struct {
    QStringList accepted;
    const char* name;
    QStringList extensions;
  } cases[] = {
      {{".csv", ".tsv", ".txt", "text/csv", "text/tab-separated-values"}, "CSV / TSV 表格", {"csv", "tsv", "txt"}},
      {{"image/png", "image/jpeg", "image/webp", "image/bmp"}, "图片", {"png", "jpg", "jpeg", "webp", "bmp"}},
      {{".quarn", ".json", "application/json"}, "文件", {"quarn", "json"}},
      {{}, "文件", {}},
  };
  for (const auto& c : cases) {
    const FileFilter filter = chooserFilter(c.accepted);
    EXPECT_EQ(filter.name, QString::fromUtf8(c.name)) << c.accepted.join(' ').toStdString();
    EXPECT_EQ(filter.extensions, c.extensions) << c.accepted.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace quarn
