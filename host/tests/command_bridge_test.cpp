// Every command driven through the dispatcher with fake dialogs, shell and places, over
// a temporary folder: success, cancel, failure and bad arguments.
#include "command_bridge.hpp"

#include "draft_file.hpp"
#include "export_files.hpp"
#include "file_queue.hpp"
#include "interface_language.hpp"
#include "menu_bar.hpp"
#include "page_calls.hpp"
#include "project_files.hpp"
#include "update_service.hpp"

#include "fakes/fake_platform.hpp"
#include "fakes/json_text.hpp"
#include "fakes/temp_files.hpp"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

// Compared by content, not by pointer, in the table test: any rejection with a non-empty text
// string passes.
constexpr char anyText[] = "<any text>";

struct FileState {
  // Joined onto the temporary folder through at().
  const char* path;     // relative to the temporary folder
  // In after, nullptr asserts the file is absent; each before entry here has content.
  const char* content;  // nullptr: the file must not exist
};

struct BridgeCase {
  const char* name;
  const char* command;
  const char* args;  // JSON; "{dir}" stands for the temporary folder
  // Consumed in order, one per dialog the command opens; every entry must be used by the end of
  // the case.
  std::vector<std::optional<const char*>> dialogAnswers;  // nullopt: the user cancels
  std::vector<FileState> before;
  bool ok;
  const char* answer;  // JSON of the result, or the rejection text (anyText: any non-empty text)
  // Checked only after the answer has arrived and the file queue has been drained.
  std::vector<FileState> after;
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const BridgeCase& c) { return out << c.name; }

class Bridge : public ::testing::Test {
 protected:
  // The projects-folder callback returns the temporary folder, so every path under it counts as
  // inside the projects folder; the places are pointed into it after construction, before any call
  // reads them.
  Bridge()
      : pageCalls([](const QString&) { return true; }),
        updates(updateState, pageCalls, launcher, shell, UpdatePlaces{}, [] {}),
        // The whole temporary folder stands for the projects folder here; the rule itself
        // has a table of its own.
        grants(pathFacts, QString(), [this] { return dir.path(); }),
        projects(dialogs, places, files, grants, false),
        draft(places, files),
        exports(dialogs, files, printer),
        language(qtTexts),
        menu(window, MenuHandlers{}, language),
        bridge(CommandServices{projects, draft, exports, menu, shell, updates, language, grants}) {
    places.program = at("program");
    places.documents = at("docs");
    places.appData = at("appdata/Vantri Quarn");
    // Every answer is kept with its value, so a case can inspect types as well as text.
    QObject::connect(&bridge, &CommandBridge::answered, [this](const QString& id, bool ok, const QJsonValue& v) {
      answers.push_back({id, ok, v});
    });
    // Counted so each table case can require that no command asked the program to end.
    QObject::connect(&bridge, &CommandBridge::quitRequested, [this] { ++quitRequests; });
  }

  QString at(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
  // Compact JSON text of a record, used to build arguments holding real paths without hand
  // escaping.
  static QString jsonObjectText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
  }
  // Replaces every {dir} in arguments, dialog answers and expected answers with the temporary
  // folder.
  QString expand(const char* text) const {
    return QString::fromUtf8(text).replace(QStringLiteral("{dir}"), dir.path());
  }

  struct Received {
    QString id;
    bool ok;
    QJsonValue value;
  };

  // Waits (running the event loop) until n answers have arrived, or ten seconds passed.
  void awaitAnswers(size_t n) {
    QElapsedTimer clock;
    clock.start();
    while (answers.size() < n && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Dispatches one call and answers what came back (exactly one answer expected).
  Received call(const QString& command, const QString& argsJson) {
    answers.clear();
    const auto args = parseJsonValue(argsJson);
    EXPECT_TRUE(args.has_value()) << argsJson.toStdString();
    bridge.dispatch(QStringLiteral("call-1"), command, args.value_or(QJsonValue()));
    awaitAnswers(1);
    files.finishAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.size(), 1u);
    if (answers.empty()) return {};
    // Each call uses the id call-1, so a stray answer from an earlier call would show here.
    EXPECT_EQ(answers.front().id, QStringLiteral("call-1"));
    return answers.front();
  }

  QTemporaryDir dir;
  FakeDialogs dialogs;
  FakeShell shell;
  FakeLauncher launcher;
  FakePlaces places;
  UpdateState updateState;
  PageCalls pageCalls;
  UpdateService updates;
  FileQueue files;
  SystemPathFacts pathFacts;
  FileGrants grants;
  ProjectFiles projects;
  DraftFile draft;
  FakePrinter printer;
  ExportFiles exports;
  QMainWindow window;
  NativeLanguage qtTexts;
  InterfaceLanguage language;
  MenuBar menu;
  CommandBridge bridge;
  std::vector<Received> answers;
  int quitRequests = 0;
};

// Runs the fixture once for each entry of bridgeCases.
class BridgeTable : public Bridge, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTable, AnswersAndLeavesTheDiskAsExpected) {
  const BridgeCase& c = GetParam();
  // Files written before dialogs are scripted and before the call, so a command sees them on disk.
  for (const FileState& file : c.before) writeBytes(at(file.path), file.content);
  // A cancel entry scripts a dismissed dialog; others become the chosen path after {dir} is
  // expanded.
  for (const auto& answer : c.dialogAnswers)
    dialogs.willAnswer(answer ? std::optional<QString>(expand(*answer)) : std::nullopt);

  const Received received = call(QString::fromUtf8(c.command), expand(c.args));

  // On failure the value is printed as JSON, so a wrong rejection message shows in the output.
  EXPECT_EQ(received.ok, c.ok) << jsonText(received.value).toStdString();
  if (c.ok) {
    // The expected answer is parsed and rendered through the same jsonText, so both sides are
    // compared in one textual form.
    EXPECT_EQ(jsonText(received.value), jsonText(*parseJsonValue(expand(c.answer))));
  } else if (std::string(c.answer) == anyText) {
    EXPECT_TRUE(received.value.isString());
    EXPECT_FALSE(received.value.toString().isEmpty());
  } else {
    // An exact rejection is compared as the message string itself, not as JSON.
    EXPECT_EQ(received.value.toString(), QString::fromUtf8(c.answer));
  }
  // Each after entry is read back: a content demands those exact bytes, nullptr demands that
  // nothing exists at that path.
  for (const FileState& file : c.after) {
    const auto bytes = readBytes(at(file.path));
    if (file.content) {
      ASSERT_TRUE(bytes.has_value()) << file.path;
      EXPECT_EQ(*bytes, QByteArray(file.content)) << file.path;
    } else {
      EXPECT_FALSE(bytes.has_value()) << file.path << " should not exist";
    }
  }
  // Catches a case whose scripted answer was never asked for, as when a command rejects before
  // opening its dialog.
  EXPECT_TRUE(dialogs.answers.empty()) << "a scripted dialog was never shown";
  EXPECT_EQ(quitRequests, 0);
}

// A dialogAnswers entry standing for the user dismissing the dialog.
const std::optional<const char*> cancel = std::nullopt;

// The cases pin these rules: project paths must end in .quarn or .json in any case, and only
// .quarn may be deleted; a chosen save name gets .quarn unless it already ends in one of the two,
// and a trailing dot is completed; any control character, including DEL and C1, is refused; the
// default save cleans the name and falls back to the data folder when the projects folder is
// blocked by a file; base64 that fails to decode answers null and leaves the disk untouched;
// open_external refuses http, other schemes and an upper-case scheme.
const BridgeCase bridgeCases[] = {
    // save_project
    {"SaveProjectWritesTheChosenFile", "save_project", R"({"defaultName":"实验 A.quarn","content":"{\"n\":\"实验\"}"})",
     {"{dir}/a.quarn"}, {}, true, R"("{dir}/a.quarn")", {{"a.quarn", "{\"n\":\"实验\"}"}}},
    {"SaveProjectReplacesAnExistingFile", "save_project", R"({"defaultName":"a.quarn","content":"new"})",
     {"{dir}/a.quarn"}, {{"a.quarn", "old and longer"}}, true, R"("{dir}/a.quarn")", {{"a.quarn", "new"}}},
    {"SaveProjectCancelled", "save_project", R"({"defaultName":"a.quarn","content":"x"})",
     {cancel}, {}, true, "null", {{"a.quarn", nullptr}}},
    {"SaveProjectFailedWriteSaysWhy", "save_project", R"({"defaultName":"a.quarn","content":"x"})",
     {"{dir}/missing/a.quarn"}, {}, false, "文件夹不存在", {{"missing/a.quarn", nullptr}}},
    {"SaveProjectMissingContent", "save_project", R"({"defaultName":"a.quarn"})",
     {}, {}, false, "命令 save_project 缺少参数 content", {}},
    {"SaveProjectAddsTheSuffixToABareName", "save_project", R"({"defaultName":"report","content":"doc"})",
     {"{dir}/report"}, {}, true, R"("{dir}/report.quarn")", {{"report.quarn", "doc"}, {"report", nullptr}}},
    {"SaveProjectAddsTheSuffixAfterAnotherExtension", "save_project", R"({"defaultName":"r","content":"doc"})",
     {"{dir}/report.v2"}, {}, true, R"("{dir}/report.v2.quarn")", {{"report.v2.quarn", "doc"}}},
    {"SaveProjectCompletesATrailingDot", "save_project", R"({"defaultName":"r","content":"doc"})",
     {"{dir}/report."}, {}, true, R"("{dir}/report.quarn")", {{"report.quarn", "doc"}}},
    {"SaveProjectKeepsAJsonName", "save_project", R"({"defaultName":"r","content":"doc"})",
     {"{dir}/r.JSON"}, {}, true, R"("{dir}/r.JSON")", {{"r.JSON", "doc"}}},
    {"SaveProjectKeepsACapitalisedSuffix", "save_project", R"({"defaultName":"r","content":"doc"})",
     {"{dir}/r.QUARN"}, {}, true, R"("{dir}/r.QUARN")", {{"r.QUARN", "doc"}}},
    {"SaveProjectContentNotText", "save_project", R"({"defaultName":"a.quarn","content":{"n":1}})",
     {}, {}, false, "命令 save_project 的参数 content 必须是文本", {}},
    // save_project_to
    {"SaveProjectToWritesWithoutDialog", "save_project_to", R"({"path":"{dir}/b.quarn","content":"text"})",
     {}, {{"b.quarn", "previous"}}, true, R"("{dir}/b.quarn")", {{"b.quarn", "text"}}},
    {"SaveProjectToRejectsAFailedWrite", "save_project_to", R"({"path":"{dir}/missing/b.quarn","content":"x"})",
     {}, {}, false, "文件夹不存在", {{"missing/b.quarn", nullptr}}},
    {"SaveProjectToAcceptsJson", "save_project_to", R"({"path":"{dir}/b.Json","content":"text"})",
     {}, {}, true, R"("{dir}/b.Json")", {{"b.Json", "text"}}},
    {"SaveProjectToRefusesANul", "save_project_to", R"({"path":"{dir}/a\u0000b.quarn","content":"x"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {{"a", nullptr}}},
    {"SaveProjectToRefusesATab", "save_project_to", R"({"path":"{dir}/a\tb.quarn","content":"x"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {{"a\tb.quarn", nullptr}}},
    {"SaveProjectToRefusesALineBreak", "save_project_to", R"({"path":"{dir}/a.quarn\n","content":"x"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {{"a.quarn\n", nullptr}}},
    {"SaveProjectToRefusesDelete", "save_project_to", R"({"path":"{dir}/a\u007f.quarn","content":"x"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {}},
    {"SaveProjectToRefusesAC1Control", "save_project_to", R"({"path":"{dir}/a\u0085.quarn","content":"x"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {}},
    {"SaveProjectToRefusesOtherExtensions", "save_project_to", R"({"path":"{dir}/notes.txt","content":"x"})",
     {}, {{"notes.txt", "mine"}}, false, "只能读写 .quarn 或 .json 项目文件", {{"notes.txt", "mine"}}},
    {"SaveProjectToRefusesNoExtension", "save_project_to", R"({"path":"{dir}/bashrc","content":"x"})",
     {}, {}, false, "只能读写 .quarn 或 .json 项目文件", {{"bashrc", nullptr}}},
    {"SaveProjectToRefusesADotName", "save_project_to", R"({"path":"{dir}/.quarn","content":"x"})",
     {}, {}, false, "只能读写 .quarn 或 .json 项目文件", {{".quarn", nullptr}}},
    {"SaveProjectToRefusesAFolder", "save_project_to", R"({"path":"{dir}/f.quarn","content":"x"})",
     {}, {{"f.quarn/inside.quarn", "kept"}}, false, anyText, {{"f.quarn/inside.quarn", "kept"}}},
    {"SaveProjectToMissingPath", "save_project_to", R"({"content":"x"})",
     {}, {}, false, "命令 save_project_to 缺少参数 path", {}},
    // save_project_default
    {"SaveProjectDefaultWritesIntoTheProjectsFolder", "save_project_default", R"({"name":"a|b?","content":"doc"})",
     {}, {}, true, R"("{dir}/docs/Quarn 项目/a_b_.quarn")", {{"docs/Quarn 项目/a_b_.quarn", "doc"}}},
    {"SaveProjectDefaultNamesAnEmptyName", "save_project_default", R"({"name":"  ","content":"doc"})",
     {}, {}, true, R"("{dir}/docs/Quarn 项目/未命名项目.quarn")", {{"docs/Quarn 项目/未命名项目.quarn", "doc"}}},
    {"SaveProjectDefaultOverwrites", "save_project_default", R"({"name":"same","content":"second"})",
     {}, {{"docs/Quarn 项目/same.quarn", "first"}}, true, R"("{dir}/docs/Quarn 项目/same.quarn")",
     {{"docs/Quarn 项目/same.quarn", "second"}}},
    {"SaveProjectDefaultFallsBackToAppData", "save_project_default", R"({"name":"p","content":"doc"})",
     {}, {{"docs/Quarn 项目", "a file where the folder should be"}}, true,
     R"("{dir}/appdata/Vantri Quarn/projects/p.quarn")", {{"appdata/Vantri Quarn/projects/p.quarn", "doc"}}},
    {"SaveProjectDefaultRejectsWhenNoFolderWorks", "save_project_default", R"({"name":"p","content":"doc"})",
     {}, {{"docs/Quarn 项目", "file"}, {"appdata", "file"}}, false, anyText, {}},
    {"SaveProjectDefaultNameNotText", "save_project_default", R"({"name":7,"content":"doc"})",
     {}, {}, false, "命令 save_project_default 的参数 name 必须是文本", {}},
    // open_project_file
    {"OpenProjectFileAnswersPathAndText", "open_project_file", "{}",
     {"{dir}/o.quarn"}, {{"o.quarn", "{\"a\":\"ü\"}"}}, true, R"({"path":"{dir}/o.quarn","content":"{\"a\":\"ü\"}"})", {}},
    {"OpenProjectFileTakesNoArguments", "open_project_file", "null",
     {"{dir}/o.json"}, {{"o.json", "{}"}}, true, R"({"path":"{dir}/o.json","content":"{}"})", {}},
    {"OpenProjectFileCancelled", "open_project_file", "{}", {cancel}, {}, true, "null", {}},
    {"OpenProjectFileNotUtf8SaysWhy", "open_project_file", "{}",
     {"{dir}/bad.quarn"}, {{"bad.quarn", "\xc3\x28\xfd"}}, false, "文件不是有效的 UTF-8 文本", {}},
    {"OpenProjectFileReadsUtf16WithItsMark", "open_project_file", "{}",
     {"{dir}/u16.quarn"}, {{"u16.quarn", "\xfe\xff\x4e\x2d"}}, true,
     R"({"path":"{dir}/u16.quarn","content":"中"})", {}},
    {"OpenProjectFileUnreadableSaysWhy", "open_project_file", "{}", {"{dir}/missing.quarn"}, {}, false, anyText, {}},
    // read_project_file
    {"ReadProjectFileAnswersTheText", "read_project_file", R"({"path":"{dir}/r.quarn"})",
     {}, {{"r.quarn", "document"}}, true, R"({"path":"{dir}/r.quarn","content":"document"})", {}},
    {"ReadProjectFileRejectsAMissingFile", "read_project_file", R"({"path":"{dir}/none.quarn"})",
     {}, {}, false, anyText, {}},
    {"ReadProjectFileRejectsInvalidUtf8", "read_project_file", R"({"path":"{dir}/bad.quarn"})",
     {}, {{"bad.quarn", "\xc3\x28"}}, false, "文件不是有效的 UTF-8 文本", {}},
    {"ReadProjectFileAcceptsJson", "read_project_file", R"({"path":"{dir}/r.JSON"})",
     {}, {{"r.JSON", "{}"}}, true, R"({"path":"{dir}/r.JSON","content":"{}"})", {}},
    {"ReadProjectFileRefusesOtherExtensions", "read_project_file", R"({"path":"{dir}/id_rsa.pub"})",
     {}, {{"id_rsa.pub", "secret"}}, false, "只能读写 .quarn 或 .json 项目文件", {}},
    {"ReadProjectFileRefusesANul", "read_project_file", R"({"path":"{dir}/r.quarn\u0000.txt"})",
     {}, {{"r.quarn", "document"}}, false, "路径中含有控制字符，不能使用", {}},
    {"ReadProjectFileRefusesAFolder", "read_project_file", R"({"path":"{dir}/f.quarn"})",
     {}, {{"f.quarn/inside.quarn", "x"}}, false, anyText, {}},
    {"ReadProjectFileArgumentsNotARecord", "read_project_file", R"(["{dir}/r.quarn"])",
     {}, {}, false, "命令 read_project_file 的参数必须是一个对象", {}},
    // delete_project_file
    {"DeleteProjectFileDeletes", "delete_project_file", R"({"path":"{dir}/d.quarn"})",
     {}, {{"d.quarn", "x"}}, true, "null", {{"d.quarn", nullptr}}},
    {"DeleteProjectFileAcceptsCapitals", "delete_project_file", R"({"path":"{dir}/D.QUARN"})",
     {}, {{"D.QUARN", "x"}}, true, "null", {{"D.QUARN", nullptr}}},
    {"DeleteProjectFileRefusesJson", "delete_project_file", R"({"path":"{dir}/d.json"})",
     {}, {{"d.json", "x"}}, false, "只允许删除 .quarn 项目文件", {{"d.json", "x"}}},
    {"DeleteProjectFileRefusesADotFile", "delete_project_file", R"({"path":"{dir}/.quarn"})",
     {}, {{".quarn", "x"}}, false, "只允许删除 .quarn 项目文件", {{".quarn", "x"}}},
    {"DeleteProjectFileRejectsAMissingFile", "delete_project_file", R"({"path":"{dir}/gone.quarn"})",
     {}, {}, false, anyText, {}},
    {"DeleteProjectFileRefusesANul", "delete_project_file", R"({"path":"{dir}/d\u0000.quarn"})",
     {}, {{"d", "x"}}, false, "路径中含有控制字符，不能使用", {{"d", "x"}}},
    {"DeleteProjectFileMissingPath", "delete_project_file", "{}",
     {}, {}, false, "命令 delete_project_file 缺少参数 path", {}},
    // project_file_exists
    {"ProjectFileExistsForAFile", "project_file_exists", R"({"path":"{dir}/e.quarn"})",
     {}, {{"e.quarn", "x"}}, true, "true", {}},
    {"ProjectFileExistsNotForAMissingFile", "project_file_exists", R"({"path":"{dir}/none.QUARN"})",
     {}, {}, true, "false", {}},
    {"ProjectFileExistsRefusesAFolder", "project_file_exists", R"({"path":"{dir}/f.json"})",
     {}, {{"f.json/x.quarn", "x"}}, false, anyText, {}},
    {"ProjectFileExistsRefusesOtherExtensions", "project_file_exists", R"({"path":"{dir}/e.txt"})",
     {}, {{"e.txt", "x"}}, false, "只能读写 .quarn 或 .json 项目文件", {}},
    {"ProjectFileExistsRefusesAControlCharacter", "project_file_exists", R"({"path":"{dir}/e\u001b.quarn"})",
     {}, {}, false, "路径中含有控制字符，不能使用", {}},
    {"ProjectFileExistsMissingPath", "project_file_exists", "{}",
     {}, {}, false, "命令 project_file_exists 缺少参数 path", {}},
    // write_draft / read_draft (the draft lives in the per-user data folder)
    {"WriteDraftWritesIntoTheDataFolder", "write_draft", R"({"content":"草稿"})",
     {}, {}, true, "true", {{"appdata/Vantri Quarn/draft.json", "草稿"}}},
    {"WriteDraftReplacesThePrevious", "write_draft", R"({"content":"new"})",
     {}, {{"appdata/Vantri Quarn/draft.json", "old and longer"}}, true, "true",
     {{"appdata/Vantri Quarn/draft.json", "new"}}},
    {"WriteDraftContentNotText", "write_draft", R"({"content":["x"]})",
     {}, {}, false, "命令 write_draft 的参数 content 必须是文本", {{"appdata/Vantri Quarn/draft.json", nullptr}}},
    {"ReadDraftWithoutADraftIsNull", "read_draft", "{}", {}, {}, true, "null", {}},
    {"ReadDraftRejectsABrokenDraft", "read_draft", "null",
     {}, {{"appdata/Vantri Quarn/draft.json", "\xff"}}, false, "文件不是有效的 UTF-8 文本", {}},
    // set_recent_projects
    {"SetRecentProjectsAnswersNull", "set_recent_projects", R"({"paths":["/p/a.quarn","/p/b.quarn"]})",
     {}, {}, true, "null", {}},
    {"SetRecentProjectsPathsNotAList", "set_recent_projects", R"({"paths":"/p/a.quarn"})",
     {}, {}, false, "命令 set_recent_projects 的参数 paths 必须是文本列表", {}},
    {"SetRecentProjectsPathsWithANumber", "set_recent_projects", R"({"paths":["/p/a.quarn",3]})",
     {}, {}, false, "命令 set_recent_projects 的参数 paths 必须是文本列表", {}},
    // save_png / save_pdf
    {"SavePngWritesDecodedBytes", "save_png", R"({"defaultName":"g@3x.png","data":"iVBORw0K"})",
     {"{dir}/g.png"}, {}, true, R"("{dir}/g.png")", {{"g.png", "\x89PNG\r\n"}}},
    {"SavePngCancelled", "save_png", R"({"defaultName":"g.png","data":"iVBORw0K"})",
     {cancel}, {}, true, "null", {}},
    {"SavePngBadBase64WritesNothing", "save_png", R"({"defaultName":"g.png","data":"iVBO*w0K"})",
     {"{dir}/g.png"}, {}, true, "null", {{"g.png", nullptr}}},
    {"SavePngBadBase64KeepsAnExistingFile", "save_png", R"({"defaultName":"g.png","data":"%%%"})",
     {"{dir}/g.png"}, {{"g.png", "old"}}, true, "null", {{"g.png", "old"}}},
    {"SavePngFailedWriteSaysWhy", "save_png", R"({"defaultName":"g.png","data":"iVBORw0K"})",
     {"{dir}/missing/g.png"}, {}, false, "文件夹不存在", {}},
    {"SavePngMissingData", "save_png", R"({"defaultName":"g.png"})",
     {}, {}, false, "命令 save_png 缺少参数 data", {}},
    {"SavePdfWritesDecodedBytes", "save_pdf", R"({"defaultName":"g.pdf","data":"JVBERi0xLjQ="})",
     {"{dir}/g.pdf"}, {{"g.pdf", "replaced"}}, true, R"("{dir}/g.pdf")", {{"g.pdf", "%PDF-1.4"}}},
    {"SavePdfBadBase64IsNull", "save_pdf", R"({"defaultName":"g.pdf","data":"JVBERi0x LjQ="})",
     {"{dir}/g.pdf"}, {}, true, "null", {{"g.pdf", nullptr}}},
    {"SavePdfDataNotText", "save_pdf", R"({"defaultName":"g.pdf","data":null})",
     {}, {}, false, "命令 save_pdf 的参数 data 必须是文本", {}},
    // save_pdf_vector (the fake printer answers "%PDF-1.7 vector")
    {"SavePdfVectorWritesThePrintedPdf", "save_pdf_vector",
     R"({"defaultName":"g.pdf","svg":"<svg/>","widthMm":85,"heightMm":58.2})",
     {"{dir}/g.pdf"}, {{"g.pdf", "raster"}}, true, R"("{dir}/g.pdf")", {{"g.pdf", "%PDF-1.7 vector"}}},
    {"SavePdfVectorCancelled", "save_pdf_vector", R"({"defaultName":"g.pdf","svg":"<svg/>","widthMm":85,"heightMm":58})",
     {cancel}, {}, true, "null", {{"g.pdf", nullptr}}},
    {"SavePdfVectorSizeNotANumber", "save_pdf_vector", R"({"defaultName":"g.pdf","svg":"<svg/>","widthMm":"85","heightMm":58})",
     {}, {}, false, "命令 save_pdf_vector 的参数 widthMm 必须是数字", {}},
    {"SavePdfVectorTinyPage", "save_pdf_vector", R"({"defaultName":"g.pdf","svg":"<svg/>","widthMm":85,"heightMm":0.5})",
     {}, {}, false, "页面尺寸无效", {}},
    {"SavePdfVectorHugePage", "save_pdf_vector", R"({"defaultName":"g.pdf","svg":"<svg/>","widthMm":1e9,"heightMm":50})",
     {}, {}, false, "页面尺寸无效", {}},
    {"SaveTiffWritesDecodedBytes", "save_tiff", R"({"defaultName":"g.tif","data":"SUkq"})",
     {"{dir}/g.tif"}, {}, true, R"("{dir}/g.tif")", {{"g.tif", "II*"}}},
    {"SaveTiffBadBase64IsNull", "save_tiff", R"({"defaultName":"g.tif","data":"SUk*"})",
     {"{dir}/g.tif"}, {}, true, "null", {{"g.tif", nullptr}}},
    // save_svg
    {"SaveSvgWritesTheText", "save_svg", R"({"defaultName":"g.svg","content":"<svg>µ</svg>"})",
     {"{dir}/g.svg"}, {}, true, R"("{dir}/g.svg")", {{"g.svg", "<svg>\xc2\xb5</svg>"}}},
    {"SaveSvgEmptyContentWritesAnEmptyFile", "save_svg", R"({"defaultName":"g.svg","content":""})",
     {"{dir}/g.svg"}, {}, true, R"("{dir}/g.svg")", {{"g.svg", ""}}},
    {"SaveSvgCancelled", "save_svg", R"({"defaultName":"g.svg","content":"<svg/>"})",
     {cancel}, {}, true, "null", {{"g.svg", nullptr}}},
    {"SaveSvgFailedWriteSaysWhy", "save_svg", R"({"defaultName":"g.svg","content":"<svg/>"})",
     {"{dir}/missing/g.svg"}, {}, false, "文件夹不存在", {}},
    // save_csv
    {"SaveCsvWritesTheTextsBytes", "save_csv", R"({"defaultName":"表 1.csv","content":"\ufeff\"a\",\"b\"\n1,2"})",
     {"{dir}/t.csv"}, {{"t.csv", "old"}}, true, R"("{dir}/t.csv")", {{"t.csv", "\xef\xbb\xbf\"a\",\"b\"\n1,2"}}},
    {"SaveCsvCancelled", "save_csv", R"({"defaultName":"t.csv","content":"x"})", {cancel}, {}, true, "null", {}},
    {"SaveCsvFailedWriteSaysWhy", "save_csv", R"({"defaultName":"t.csv","content":"x"})",
     {"{dir}/missing/t.csv"}, {}, false, "文件夹不存在", {}},
    {"SaveCsvContentNotText", "save_csv", R"({"defaultName":"t.csv","content":1})",
     {}, {}, false, "命令 save_csv 的参数 content 必须是文本", {}},
    {"SaveSvgMissingDefaultName", "save_svg", R"({"content":"<svg/>"})",
     {}, {}, false, "命令 save_svg 缺少参数 defaultName", {}},
    // open_external
    {"OpenExternalRefusesHttp", "open_external", R"({"url":"http://quarn.vantri.example"})",
     {}, {}, false, "不支持的链接", {}},
    {"OpenExternalRefusesUpperCaseScheme", "open_external", R"({"url":"HTTPS://quarn.vantri.example"})",
     {}, {}, false, "不支持的链接", {}},
    {"OpenExternalRefusesOtherSchemes", "open_external", R"({"url":"file:///etc/passwd"})",
     {}, {}, false, "不支持的链接", {}},
    {"OpenExternalMissingUrl", "open_external", "{}", {}, {}, false, "命令 open_external 缺少参数 url", {}},
    // update_install and the unknown
    {"UpdateInstallWithoutAnUpdate", "update_install", "{}",
     {}, {}, true, R"({"ok":false,"error":"当前没有可用更新"})", {}},
    {"UnknownCommand", "format_disk", "{}", {}, {}, false, "未知命令：format_disk", {}},
};

// Each generated test is named after its case, so names must stay unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Commands, BridgeTable, ::testing::ValuesIn(bridgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command here opens exactly one dialog, which is dismissed, so only the dialog's own data
// is checked: kind, title, filter name and extensions, and suggested name.
TEST_F(Bridge, DialogsCarryTheirTitlesFiltersAndSuggestedNames) {
  struct Expected {
    const char* command;
    const char* args;
    const char* kind;
    const char* title;
    const char* filterName;
    QStringList extensions;
    const char* suggested;
  };
  const Expected cases[] = {
      {"save_project", R"({"defaultName":"实验 A.quarn","content":""})", "save", "保存 Quarn 项目", "Quarn 项目", {"quarn"}, "实验 A.quarn"},
      {"open_project_file", "{}", "open", "打开 Quarn 项目", "Quarn 项目", {"quarn", "json"}, ""},
      {"save_png", R"({"defaultName":"图 1@3x.png","data":""})", "save", "导出图表 PNG", "PNG 图片", {"png"}, "图 1@3x.png"},
      {"save_svg", R"({"defaultName":"图 1.svg","content":""})", "save", "导出图表 SVG", "SVG 矢量图", {"svg"}, "图 1.svg"},
      {"save_pdf", R"({"defaultName":"图 1.pdf","data":""})", "save", "导出图表 PDF", "PDF 文档", {"pdf"}, "图 1.pdf"},
      {"save_tiff", R"({"defaultName":"图 1.tif","data":""})", "save", "导出图表 TIFF", "TIFF 图片", {"tif", "tiff"}, "图 1.tif"},
  };
  // The recorded calls are cleared for each command, so the single-call check applies to each one
  // separately.
  for (const Expected& e : cases) {
    dialogs.calls.clear();
    // Dismissing keeps each call from writing anything into the temporary folder.
    dialogs.willAnswer(std::nullopt);
    call(QString::fromUtf8(e.command), QString::fromUtf8(e.args));
    ASSERT_EQ(dialogs.calls.size(), 1u) << e.command;
    const DialogCall& shown = dialogs.calls.front();
    EXPECT_EQ(shown.kind, QString::fromUtf8(e.kind)) << e.command;
    EXPECT_EQ(shown.title, QString::fromUtf8(e.title)) << e.command;
    EXPECT_EQ(shown.filter.name, QString::fromUtf8(e.filterName)) << e.command;
    EXPECT_EQ(shown.filter.extensions, e.extensions) << e.command;
    EXPECT_EQ(shown.suggestedName, QString::fromUtf8(e.suggested)) << e.command;
  }
}

// The printer receives the SVG text and the millimetre size exactly as sent; with its answer
// cleared, the save answers ok with null and no file is created, the same answer as a dismissed
// dialog.
TEST_F(Bridge, VectorPdfPrintsTheSvgAtItsSizeAndAFailedPrintWritesNothing) {
  dialogs.willAnswer(at("a.pdf"));
  const auto written = call("save_pdf_vector", R"({"defaultName":"a.pdf","svg":"<svg>图</svg>","widthMm":174,"heightMm":119.05})");
  EXPECT_TRUE(written.ok);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].first, QStringLiteral("<svg>图</svg>"));
  EXPECT_EQ(printer.printed[0].second, QSizeF(174, 119.05));
  EXPECT_EQ(dialogs.calls.back().title, QStringLiteral("导出图表 PDF"));

  printer.answer.clear();
  dialogs.willAnswer(at("b.pdf"));
  const auto failed = call("save_pdf_vector", R"({"defaultName":"b.pdf","svg":"<svg/>","widthMm":85,"heightMm":60})");
  EXPECT_TRUE(failed.ok);
  EXPECT_TRUE(failed.value.isNull());
  EXPECT_FALSE(QFileInfo::exists(at("b.pdf")));
}

// Arguments are checked before any dialog: the scripted answer is left unused, no dialog is
// recorded and the folder stays empty.
TEST_F(Bridge, RejectedCallsShowNoDialogAndTouchNothing) {
  dialogs.willAnswer(at("x.png"));
  EXPECT_FALSE(call("save_png", R"({"defaultName":"x.png","data":5})").ok);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// An https address reaches the shell unchanged, an http one never does, and a shell failure comes
// back as the rejection text.
TEST_F(Bridge, OpenExternalHandsHttpsToTheShell) {
  const Received ok = call("open_external", R"({"url":"https://quarn.vantri.example/app/"})");
  EXPECT_TRUE(ok.ok);
  EXPECT_TRUE(ok.value.isNull());
  EXPECT_EQ(shell.opened, QStringList{"https://quarn.vantri.example/app/"});

  call("open_external", R"({"url":"http://quarn.vantri.example"})");
  // Still one opened address: the http call above was refused before the shell.
  EXPECT_EQ(shell.opened.size(), 1) << "a refused address never reaches the shell";

  shell.failure = QStringLiteral("系统无法打开该链接");
  const Received failed = call("open_external", R"({"url":"https://quarn.vantri.example"})");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value.toString(), QStringLiteral("系统无法打开该链接"));
}

// The quit signal is raised during dispatch and the call is never answered, so the page gets no
// reply for it.
TEST_F(Bridge, QuitAppAsksToEndWithoutAnswering) {
  answers.clear();
  bridge.dispatch(QStringLiteral("q"), QStringLiteral("quit_app"), QJsonObject{});
  EXPECT_EQ(quitRequests, 1);
  EXPECT_TRUE(answers.empty());
}

// The host keeps the recent list: the page may reorder it and drop entries, but a path
// the host never opened or wrote for it does not get in.
TEST_F(Bridge, SetRecentProjectsRebuildsTheWindowsMenuFromFilesTheHostKnows) {
  // Saving records each path with the newest first, so two comes before one.
  const QString one = at("one.quarn"), two = at("two.quarn");
  ASSERT_TRUE(call("save_project_to", jsonObjectText({{"path", one}, {"content", "1"}})).ok);
  ASSERT_TRUE(call("save_project_to", jsonObjectText({{"path", two}, {"content", "2"}})).ok);
  EXPECT_EQ(grants.recent(), (QStringList{two, one}));
  // The page reorders the list and slips in a path the host never handled; the host keeps its own
  // two in the page's order and drops the stranger.
  call("set_recent_projects", jsonObjectText({{"paths", QJsonArray{one, "/etc/passwd.quarn", two}}}));
  EXPECT_EQ(grants.recent(), (QStringList{one, two}));
  // Events run before the menu is read, so a rebuild posted through the event loop has taken
  // effect.
  QApplication::processEvents();
  QMenuBar* bar = window.menuBar();
  auto* first = bar->findChild<QAction*>(QStringLiteral("recent-0"));
  auto* second = bar->findChild<QAction*>(QStringLiteral("recent-1"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A recent entry is labelled with the file's base name, without folder or suffix.
  EXPECT_EQ(first->text(), QStringLiteral("one"));
  EXPECT_EQ(second->text(), QStringLiteral("two"));
  // No placeholder entry exists while the list has entries.
  EXPECT_EQ(bar->findChild<QAction*>(QStringLiteral("recent-none")), nullptr);
}

// A recent entry is made first so each relabel can be checked to keep it.
TEST_F(Bridge, SetLanguageRelabelsTheMenuInTheChosenLanguageAndRefusesOthers) {
  const QString known = at("实验 A.quarn");
  ASSERT_TRUE(call("save_project_to", jsonObjectText({{"path", known}, {"content", "1"}})).ok);
  call("set_recent_projects", jsonObjectText({{"paths", QJsonArray{known}}}));
  struct Case {
    const char* args;
    bool ok;
    const char* fileMenu;  // title of the first menu afterwards
  };
  // Only exact lower-case en and zh are accepted; every refused case leaves the menu in the
  // language set before it.
  const Case cases[] = {
      {R"({"lang":"en"})", true, "File"},
      {R"({"lang":"fr"})", false, "File"},
      {R"({"lang":"zh"})", true, "文件"},
      {R"({"lang":"EN"})", false, "文件"},
      {R"({"lang":7})", false, "文件"},
      {R"({})", false, "文件"},
      {R"({"lang":"en"})", true, "File"},
  };
  for (const Case& c : cases) {
    const Received received = call("set_language", QString::fromUtf8(c.args));
    EXPECT_EQ(received.ok, c.ok) << c.args;
    if (c.ok) EXPECT_TRUE(received.value.isNull()) << c.args;
    else EXPECT_FALSE(received.value.toString().isEmpty()) << c.args;
    QApplication::processEvents();
    const QJsonArray texts = menuBarTexts(*window.menuBar());
    ASSERT_FALSE(texts.isEmpty()) << c.args;
    EXPECT_EQ(texts.first().toArray().first().toString(), QString::fromUtf8(c.fileMenu)) << c.args;
    auto* recent = window.menuBar()->findChild<QAction*>(QStringLiteral("recent-0"));
    // Every relabel, refused or not, must leave the recent entry in place with its label.
    ASSERT_NE(recent, nullptr) << c.args << ": the recent list survives a relabel";
    EXPECT_EQ(recent->text(), QStringLiteral("实验 A")) << c.args;
  }
  call("set_language", R"({"lang":"zh"})");
}

TEST_F(Bridge, ReadDraftAnswersTheLastWrittenDraftAndWhenItWasSaved) {
  // Times are taken around the write, so savedAt can be checked against a window.
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  ASSERT_TRUE(call("write_draft", R"({"content":"{\"name\":\"草稿\"}"})").ok);
  const qint64 after = QDateTime::currentMSecsSinceEpoch();
  const Received read = call("read_draft", "{}");
  ASSERT_TRUE(read.ok) << read.value.toString().toStdString();
  const QJsonObject draftRecord = read.value.toObject();
  EXPECT_EQ(draftRecord.keys(), (QStringList{"content", "savedAt"}));
  EXPECT_EQ(draftRecord.value("content").toString(), QStringLiteral("{\"name\":\"草稿\"}"));
  // File times may be stored in whole seconds.
  const double savedAt = draftRecord.value("savedAt").toDouble();
  // The window opens two seconds before the write and closes one second after, so a file time
  // rounded to whole seconds still passes.
  EXPECT_GE(savedAt, double(before - 2000));
  EXPECT_LE(savedAt, double(after + 1000));
}

TEST_F(Bridge, DraftCommandsRejectWithoutADataFolder) {
  // An empty data folder path leaves the draft no place to live.
  places.appData.clear();
  const Received written = call("write_draft", R"({"content":"x"})");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.value.toString(), QStringLiteral("找不到用户数据文件夹，无法保存草稿"));
  // With no data folder there is no draft to find, so reading answers null rather than rejecting.
  EXPECT_TRUE(call("read_draft", "{}").value.isNull());
}

// Saves to one file follow each other in the order the page sent them, whatever their
// sizes: the last one asked for is the one on disk, and no temporary file is left.
TEST_F(Bridge, SavesToOneFileAreSerialised) {
  const QString path = at("same.quarn");
  // Eight MiB of one byte each, large enough that a big write could still be running when a later
  // small one starts.
  const QByteArray big(8 * 1024 * 1024, 'b');
  answers.clear();
  for (int i = 0; i < 8; ++i) {
    // Even calls carry the large text and odd ones only their number, so call 7 writes just "7",
    // the bytes expected on disk.
    const QString content = (i % 2 == 0 ? QString::fromLatin1(big) : QString()) + QString::number(i);
    bridge.dispatch(QString::number(i), QStringLiteral("save_project_to"),
                    QJsonObject{{"path", path}, {"content", content}});
  }
  // No answer exists right after dispatching, since the writes are queued off the GUI thread.
  EXPECT_TRUE(answers.empty()) << "the writes run off the GUI thread";
  awaitAnswers(8);
  ASSERT_EQ(answers.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // Answers arrive in dispatch order, one per call, each ok.
    EXPECT_EQ(answers[i].id, QString::number(i));
    EXPECT_TRUE(answers[i].ok);
  }
  EXPECT_EQ(readBytes(path), QByteArray("7"));
  // The save's file is the only entry left in the folder, with no temporary file beside it.
  EXPECT_EQ(entriesOf(dir.path()), QStringList{"same.quarn"});
}

TEST_F(Bridge, UndefinedArgumentsCountAsAnEmptyRecord) {
  answers.clear();
  // Undefined arguments count as an empty record, and this call is answered during dispatch:
  // update_install answers ok with its own no-update record.
  bridge.dispatch(QStringLiteral("u"), QStringLiteral("update_install"), QJsonValue(QJsonValue::Undefined));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers.front().ok);
  answers.clear();
  // With an empty record read_project_file lacks its path, so it rejects, also during dispatch.
  bridge.dispatch(QStringLiteral("r"), QStringLiteral("read_project_file"), QJsonValue(QJsonValue::Undefined));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers.front().ok);
}

}  // namespace
}  // namespace quarn
