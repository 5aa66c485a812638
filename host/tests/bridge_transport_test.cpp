/*
 * Drives BridgeTransport over a real CommandBridge and its services, recording every answered
 * signal as id, ok flag and JSON text. The trust callback reads a fixture flag, so a test flips it
 * to act as a call from another page. Attaching a BridgeOutbox adds the long-text path: pieces
 * received under a token are joined before the command runs, and long record members of an answer
 * are swapped for a marker whose bytes can be taken once. BridgeUploads::transferOf decides which
 * blob downloads count as uploads.
 */
#include "bridge_transport.hpp"

#include "bridge_outbox.hpp"
#include "bridge_uploads.hpp"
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

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

class Transport : public ::testing::Test {
 protected:
  // Members are built in declaration order and several take references to earlier ones, so moving
  // a declaration can hand a service an unbuilt member; the trust lambda reads trusted at each
  // call, not once.
  Transport()
      : page([](const QString&) { return true; }),
        updates(state, page, launcher, shell, UpdatePlaces{}, [] {}),
        grants(pathFacts, QString(), [] { return QString(); }),
        projects(dialogs, places, files, grants),
        draft(places, files),
        exports(dialogs, files, printer),
        language(qtTexts),
        menu(window, MenuHandlers{}, language),
        bridge(CommandServices{projects, draft, exports, menu, shell, updates, language, grants}),
        transport(bridge, [this] { return trusted; }) {
    // The value is rendered to JSON text, so each case compares the answer as text.
    QObject::connect(&transport, &BridgeTransport::answered, [this](const QString& id, bool ok, const QVariant& value) {
      received.push_back({id, ok, jsonText(QJsonValue::fromVariant(value))});
    });
  }

  struct Received {
    QString id;
    bool ok;
    QString json;
    bool operator==(const Received& o) const { return id == o.id && ok == o.ok && json == o.json; }
  };

  FakeDialogs dialogs;
  FakeShell shell;
  FakeLauncher launcher;
  FakePlaces places;
  UpdateState state;
  PageCalls page;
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
  // Read by the transport's trust callback on every call; false makes each call look as if it came
  // from another page.
  bool trusted = true;
  BridgeTransport transport;
  std::vector<Received> received;
};

TEST_F(Transport, AnswersWithTheCommandsValue) {
  // Command, argument JSON, expected ok flag and expected value as JSON text; a rejection's value
  // is its message, so it appears as a quoted string.
  const std::tuple<const char*, const char*, bool, const char*> cases[] = {
      {"open_external", R"({"url":"http://x"})", false, R"("不支持的链接")"},
      {"update_install", "null", true, R"({"error":"当前没有可用更新","ok":false})"},
      {"update_install", "{}", true, R"({"error":"当前没有可用更新","ok":false})"},
      {"set_recent_projects", R"({"paths":[]})", true, "null"},
      {"open_project_file", "{}", true, "null"},  // the fake dialog is cancelled
      {"read_project_file", R"("path")", false, R"("命令 read_project_file 的参数必须是一个对象")"},
  };
  for (const auto& [command, args, ok, json] : cases) {
    received.clear();
    // The arguments are dereferenced unchecked, so every table entry must be valid JSON.
    transport.invoke(QStringLiteral("7"), QString::fromUtf8(command), *parseJsonValue(QString::fromUtf8(args)));
    // Checked straight after invoke with no event loop, so these commands answer before invoke
    // returns, each exactly once.
    ASSERT_EQ(received.size(), 1u) << command;
    EXPECT_EQ(received[0], (Received{"7", ok, QString::fromUtf8(json)})) << command << " " << args;
  }
}

TEST_F(Transport, RefusesCallsFromAnotherPage) {
  // An untrusted call is answered with a rejection and never reaches the command: the shell
  // records no opened address.
  trusted = false;
  transport.invoke(QStringLiteral("9"), QStringLiteral("open_external"),
                   QJsonObject{{"url", "https://quarn.vantri.example"}});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(received[0].ok);
  EXPECT_TRUE(shell.opened.isEmpty());
}

// Long texts travel beside the channel: arguments in pieces joined before the command
// runs, answers' long texts through the outbox that the scheme serves once.
class LongTexts : public Transport {
 protected:
  // The draft's data folder is put under the temporary folder, and the outbox is attached so the
  // transport resolves transfer markers through it.
  LongTexts() {
    places.appData = QDir(dir.path()).filePath(QStringLiteral("appdata"));
    transport.setOutbox(&outbox);
  }

  // Runs the file queue and the event loop until an answer arrives or ten seconds pass; on timeout
  // it records a failure and returns an empty Received.
  Received invokeAndWait(const QString& command, const QJsonValue& args) {
    received.clear();
    transport.invoke(QStringLiteral("1"), command, args);
    QElapsedTimer clock;
    clock.start();
    while (received.empty() && clock.elapsed() < 10000) {
      files.finishAll();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(received.size(), 1u) << command.toStdString();
    return received.empty() ? Received{} : received.front();
  }

  QTemporaryDir dir;
  BridgeOutbox outbox;
};

TEST_F(LongTexts, AProjectGoesInPiecesAndComesBackThroughTheOutboxUnchanged) {
  // Chinese, a character outside the basic plane and a quotation mark in every piece.
  QString project;
  while (project.size() <= 3 * BridgeOutbox::longText) project += QStringLiteral("{\"组\":\"😀 abc\"},");
  // A third of a text longer than three longText is itself longer than longText; the last piece
  // takes the remainder from 2*third, so the three pieces rejoin to the whole text.
  const int third = int(project.size() / 3);
  ASSERT_TRUE(outbox.receive(QStringLiteral("t1"), project.left(third)));
  ASSERT_TRUE(outbox.receive(QStringLiteral("t1"), project.mid(third, third)));
  ASSERT_TRUE(outbox.receive(QStringLiteral("t1"), project.mid(2 * third)));
  // The content is a marker record naming the token; the transport replaces it with the joined
  // text before write_draft runs.
  const Received written = invokeAndWait(QStringLiteral("write_draft"),
                                         QJsonObject{{"content", QJsonObject{{"quarnTransfer", "t1"}}}});
  EXPECT_EQ(written, (Received{"1", true, "true"}));

  // The long content comes back as a marker while the short savedAt stays inline in the record.
  const Received read = invokeAndWait(QStringLiteral("read_draft"), QJsonObject{});
  ASSERT_TRUE(read.ok);
  const QJsonObject record = parseJsonValue(read.json)->toObject();
  const QString token = record.value("content").toObject().value("quarnTransfer").toString();
  ASSERT_FALSE(token.isEmpty()) << read.json.toStdString();
  EXPECT_TRUE(record.value("savedAt").isDouble());
  const auto bytes = outbox.take(token);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(*bytes == project.toUtf8());
  // A token's bytes are handed out once; a second take finds nothing.
  EXPECT_FALSE(outbox.take(token).has_value()) << "a text is served once";
}

TEST_F(LongTexts, ShortTextsAndRejectionsStayInTheAnswer) {
  const QJsonValue small = QJsonObject{{"content", "short"}, {"n", 1}};
  // A record with only short members comes back equal to what went in.
  EXPECT_EQ(outbox.lighten(small), small);
  const QJsonValue list = QJsonArray{QString(BridgeOutbox::longText + 1, QLatin1Char('x'))};
  // A long text inside an array stays in place: only members of a record are moved to the outbox.
  EXPECT_EQ(outbox.lighten(list), list) << "only the members of a record move";
  const QJsonObject light = outbox.lighten(QJsonObject{{"content", QString(BridgeOutbox::longText + 1, QLatin1Char('y'))},
                                                        {"path", "/p"}}).toObject();
  EXPECT_EQ(light.value("path").toString(), QStringLiteral("/p"));
  const auto bytes = outbox.take(light.value("content").toObject().value("quarnTransfer").toString());
  ASSERT_TRUE(bytes.has_value());
  // All 'y' characters are single bytes in UTF-8, so the served bytes number longText+1, exactly
  // the text's length.
  EXPECT_EQ(bytes->size(), BridgeOutbox::longText + 1);
  EXPECT_FALSE(outbox.take(QStringLiteral("guessed")).has_value());
}

TEST_F(LongTexts, ACommandWhosePiecesNeverCameDoesNotRun) {
  // A marker whose token never received pieces rejects the call with a message, and the command
  // never runs.
  const Received missing = invokeAndWait(QStringLiteral("open_external"),
                                         QJsonObject{{"url", QJsonObject{{"quarnTransfer", "never"}}}});
  EXPECT_EQ(missing, (Received{"1", false, R"("命令 open_external 的参数没有完整送达")"}));
  EXPECT_TRUE(shell.opened.isEmpty());

  // Pieces from another page are not taken.
  trusted = false;
  // This piece is dropped because the page is untrusted, so t2 names nothing afterwards and the
  // call is refused.
  transport.receivePiece(QStringLiteral("t2"), QStringLiteral("https://quarn.vantri.example"));
  trusted = true;
  const Received refused = invokeAndWait(QStringLiteral("open_external"),
                                         QJsonObject{{"url", QJsonObject{{"quarnTransfer", "t2"}}}});
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(shell.opened.isEmpty());
}

// An uploaded text stays in its UTF-8 bytes all the way to the file: the draft holds
// exactly those bytes, and a command that wants text reads them as text.
TEST_F(LongTexts, AnUploadedTextReachesTheFileAsItsOwnBytes) {
  QByteArray project;
  while (project.size() <= 3 * BridgeOutbox::longText) project += QByteArrayLiteral("{\"组\":\"😀 \\\" abc\"},");
  // receiveBytes stores raw bytes under the upload name, with no text conversion on the way in.
  ASSERT_TRUE(outbox.receiveBytes(QStringLiteral("upload-a-1-0"), project));
  const Received written = invokeAndWait(QStringLiteral("write_draft"),
                                         QJsonObject{{"content", QJsonObject{{"quarnTransfer", "upload-a-1-0"}}}});
  EXPECT_EQ(written, (Received{"1", true, "true"}));
  QFile file(draft.path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The draft file holds byte for byte what was uploaded, including the escaped quote and the
  // multi-byte characters.
  EXPECT_TRUE(file.readAll() == project);

  // Taken once: the same marker again names nothing.
  const Received again = invokeAndWait(QStringLiteral("write_draft"),
                                       QJsonObject{{"content", QJsonObject{{"quarnTransfer", "upload-a-1-0"}}}});
  // The upload was consumed by the first write, so the same marker now fails.
  EXPECT_FALSE(again.ok);

  // A command that reads text gets the bytes' text: a refused address is said back whole.
  const QByteArray address = "http://example.invalid/" + QByteArray(BridgeOutbox::longText, 'a');
  ASSERT_TRUE(outbox.receiveBytes(QStringLiteral("upload-a-2-0"), address));
  const Received refused = invokeAndWait(QStringLiteral("open_external"),
                                         QJsonObject{{"url", QJsonObject{{"quarnTransfer", "upload-a-2-0"}}}});
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(shell.opened.isEmpty());

  // Pieces never join an upload of the same name, and the limit holds for uploads too.
  ASSERT_TRUE(outbox.receiveBytes(QStringLiteral("upload-a-3-0"), "x"));
  // A text piece cannot join a name already used by an upload, and a record naming that upload
  // does not join to a value.
  EXPECT_FALSE(outbox.receive(QStringLiteral("upload-a-3-0"), QStringLiteral("y")));
  EXPECT_FALSE(outbox.joined(QJsonObject{{"c", QJsonObject{{"quarnTransfer", "upload-a-3-0"}}}}).has_value());
}

// Only the program's own blobs, named as the page's bridge names them, are taken as
// uploads; every other download is left to the engine, which refuses it.
TEST(BridgeUploads, TakesOnlyTheProgramsOwnNamedBlobs) {
  // A null transfer marks a download that must not be taken as an upload.
  struct Case {
    const char* url;
    const char* name;
    const char* transfer;  // nullptr: not an upload
  } cases[] = {
      {"blob:quarn://app/3f1c", "upload-mxob12ab-4-0", "upload-mxob12ab-4-0"},
      {"blob:quarn://app/3f1c", "upload-mxob12ab-123456-12", "upload-mxob12ab-123456-12"},
      {"blob:https://quarn.vantri.example/3f1c", "upload-mxob12ab-4-0", nullptr},
      {"blob:quarn://app.evil/3f1c", "upload-mxob12ab-4-0", nullptr},
      {"quarn://app/js/core.js", "upload-mxob12ab-4-0", nullptr},
      {"https://example.com/x", "upload-mxob12ab-4-0", nullptr},
      {"blob:quarn://app/3f1c", "upload-mxob12ab-4-0.json", nullptr},
      {"blob:quarn://app/3f1c", "../upload-mxob12ab-4-0", nullptr},
      {"blob:quarn://app/3f1c", "upload-MXOB-4-0", nullptr},
      {"blob:quarn://app/3f1c", "figure.png", nullptr},
      {"blob:quarn://app/3f1c", "", nullptr},
  };
  for (const Case& c : cases) {
    // Passes only a blob address on the program's own scheme and host whose file name is upload-,
    // lower-case letters and digits, then two numbers, with no extension, path part or capitals;
    // the cases here cover each way to fail.
    const auto transfer = BridgeUploads::transferOf(QUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.name));
    if (c.transfer) {
      ASSERT_TRUE(transfer.has_value()) << c.url << " " << c.name;
      EXPECT_EQ(*transfer, QString::fromUtf8(c.transfer));
    } else {
      EXPECT_FALSE(transfer.has_value()) << c.url << " " << c.name;
    }
  }
}

}  // namespace
}  // namespace quarn
