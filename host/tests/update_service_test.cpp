// The update service against a loopback HTTP server started by each test: the check,
// the download, the digest, the launch and the states the page receives.
#include "update_service.hpp"

#include "fakes/fake_platform.hpp"
#include "fakes/loopback_http_server.hpp"
#include "fakes/temp_files.hpp"
#include "page_calls.hpp"
#include "platform/launcher.hpp"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quarn {
namespace {

using testing::CannedAnswer;
using testing::LoopbackHttpServer;

// One decoded call to the page: its JSON payload, and the milliseconds on `clock` since `start()`
// when it arrived. SlowBodyReportsProgressAtMostEvery150Ms uses the timing to bound how often
// progress is reported.
struct SeenState {
  QJsonObject payload;
  qint64 atMs;  // when it reached the page
};

// An installer body: a Windows program's first bytes, then filler.
QByteArray program(int size, char fill) { return "MZ" + QByteArray(size - 2, fill); }

// Runs the event loop (the server lives on it) until `done` holds; false on time-out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  // The condition is checked before the deadline, so a condition that already holds returns true
  // even after expiry. Each pass lets queued events run for up to 20 ms, which is what lets the
  // loopback server answer and the service's replies arrive in the same thread.
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// `service` is declared last, so it is destroyed first. That happens while the server, the fakes,
// the page recorder and the `ended` counter it was given are still alive.
class UpdateServiceTest : public ::testing::Test {
 protected:
  // Builds the service; the website root is the loopback server unless given.
  void start(bool allowLoopback = true, const QString& root = {}, qint64 downloadLimit = defaultDownloadLimit) {
    UpdatePlaces places;
    // An empty `root` selects the live loopback server. Tests pass a dead server's address or a
    // malformed one to reach the network-failure messages.
    places.websiteRoot = root.isEmpty() ? server.root() : root;
    places.tempFolder = temp.path();
    // These fixed paths are never created. They only come back through the fake launcher's record,
    // where DownloadRenamesLaunchesAndEnds compares them.
    places.programFile = QStringLiteral("/opt/quarn/quarn");
    places.programFolder = QStringLiteral("/opt/quarn");
    places.allowLoopbackHttp = allowLoopback;
    places.packageSuffix = QStringLiteral(".exe");
    places.downloadLimit = downloadLimit;
    // The clock restarts with every new service, so each test's `atMs` values count from its own
    // `start()`.
    clock.start();
    // The final callback counts how often the service ends itself. After a launch,
    // DownloadRenamesLaunchesAndEnds waits for 1 and FailedLaunchOpensTheWebsiteAndKeepsRunning
    // expects 0.
    service = std::make_unique<UpdateService>(state, page, launcher, shell, places, [this] { ++ended; });
  }

  // The page's update states, in arrival order.
  std::vector<QJsonObject> states() const {
    std::vector<QJsonObject> payloads;
    for (const SeenState& seen : seenStates) payloads.push_back(seen.payload);
    return payloads;
  }
  QStringList stateNames() const {
    QStringList names;
    for (const SeenState& seen : seenStates) names << seen.payload.value("state").toString();
    return names;
  }
  // With no states recorded yet this returns an empty object, so comparisons against it simply
  // fail.
  QJsonObject lastState() const { return seenStates.empty() ? QJsonObject() : seenStates.back().payload; }

  // A check sends "checking" first. Waiting only for any new state would return on that one, so
  // this waits until the newest state is something else. On time-out the EXPECT fails and whatever
  // arrived last is returned.
  QJsonObject checkAndWait(bool manual) {
    const size_t before = seenStates.size();
    service->check(manual);
    EXPECT_TRUE(waitUntil([&] {
      return seenStates.size() > before && seenStates.back().payload.value("state").toString() != "checking";
    }));
    return lastState();
  }

  // Returns the object handed to `install`'s answer callback, or an empty optional if none arrived
  // within the 10 s wait.
  std::optional<QJsonObject> installAndWait() {
    std::optional<QJsonObject> answer;
    service->install([&](const QJsonObject& a) { answer = a; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    return answer;
  }

  // Stores a record with version 0.3.23. An empty `url` lets the service derive the address
  // itself, as WithoutContentLengthTheTotalIsZero relies on. `size` 0 is what the cases without a
  // manifest size pass.
  void offer(const QString& url, const QString& sha256 = {}, qint64 size = 0) {
    state.setLatest(UpdateRecord{QStringLiteral("0.3.23"), QString(), url, sha256, size});
  }

  QString downloadFolder() const { return temp.path() + QStringLiteral("/quarn-update"); }

  LoopbackHttpServer server;
  QTemporaryDir temp;
  UpdateState state;
  std::vector<SeenState> seenStates;
  QElapsedTimer clock;
  // Each statement must have the form `window.quarnUpdate && window.quarnUpdate(<json>);`. The
  // JSON is the part between the prefix and the final two characters ");". For example, with
  // prefix length P, a statement of length P+15 carrying `{"state":"x"}` yields mid(P, 13).
  PageCalls page{[this](const QString& statement) {
    const QString prefix = QStringLiteral("window.quarnUpdate && window.quarnUpdate(");
    EXPECT_TRUE(statement.startsWith(prefix) && statement.endsWith(QStringLiteral(");"))) << statement.toStdString();
    const QString json = statement.mid(prefix.size(), statement.size() - prefix.size() - 2);
    seenStates.push_back({QJsonDocument::fromJson(json.toUtf8()).object(), clock.elapsed()});
    return true;
  }};
  testing::FakeLauncher launcher;
  testing::FakeShell shell;
  int ended = 0;
  std::unique_ptr<UpdateService> service;
};

// ---- check

TEST_F(UpdateServiceTest, NewerVersionIsAnnouncedAndRemembered) {
  // Two things are exercised here. The padded " 0.3.23 " must come back trimmed. With no url but a
  // file_name, the remembered address must become root + "/downloads/" + file_name.
  server.answer("/version.json", {200, R"({"version":" 0.3.23 ","changelog":"修复","file_name":"Quarn-0.3.23-setup.exe"})"});
  start();
  checkAndWait(true);
  ASSERT_EQ(states().size(), 2u);
  // Every state of a check carries the `manual` flag it was started with. The "current" value of
  // the following state shows the running version is 0.3.22.
  EXPECT_EQ(states()[0], (QJsonObject{{"state", "checking"}, {"manual", true}}));
  EXPECT_EQ(states()[1], (QJsonObject{{"state", "available"}, {"current", "0.3.22"}, {"version", "0.3.23"},
                                      {"notes", "修复"}, {"manual", true}}));
  ASSERT_TRUE(state.latest());
  EXPECT_EQ(state.latest()->url, server.root() + "/downloads/Quarn-0.3.23-setup.exe");
  EXPECT_FALSE(state.checking.load());

  // The check makes exactly one request, and its headers identify the program and ask for JSON
  // without a cached copy.
  ASSERT_EQ(server.requests().size(), 1);
  const QByteArray head = server.requests().front();
  EXPECT_TRUE(head.startsWith("GET /version.json HTTP/1.1\r\n")) << head.toStdString();
  EXPECT_TRUE(head.contains("\r\nUser-Agent: Vantri-Quarn/0.3.22\r\n")) << head.toStdString();
  EXPECT_TRUE(head.contains("\r\nAccept: application/json\r\n"));
  EXPECT_TRUE(head.contains("\r\nCache-Control: no-cache\r\n"));
}

struct CheckCase {
  const char* name;
  CannedAnswer answer;
  const char* state;    // the final state sent
  // For example, "not JSON" only fixes the message prefix up to the full-width colon, since the
  // parser's detail that follows may vary.
  const char* message;  // its message (error) or version (none); a prefix when it ends in "："
  // The stale record offered before each case is dropped on "none", kept on "error", and replaced
  // on "available", so it is still present in the last two cases.
  bool latestKept;      // a stale record from an earlier check survives
};

TEST_F(UpdateServiceTest, CheckOutcomes) {
  const CheckCase cases[] = {
      {"same version", {200, R"({"version":"0.3.22"})"}, "none", "0.3.22", false},
      {"older version", {200, R"({"version":"0.3.9","url":"https://x/y.exe"})"}, "none", "0.3.22", false},
      {"beta of the same", {200, R"({"version":"0.3.22-beta"})"}, "none", "0.3.22", false},
      {"missing version", {200, R"({"notes":"n"})"}, "error", "返回内容缺少版本号", true},
      {"numeric version", {200, R"({"version":0.4})"}, "error", "返回内容缺少版本号", true},
      {"not JSON", {200, "<html>oops</html>"}, "error", "返回内容解析失败：", true},
      {"not found", {404, "missing"}, "error", "服务器返回 HTTP 404", true},
      {"server error", {503, R"({"version":"9"})"}, "error", "服务器返回 HTTP 503", true},
      {"over 64 KB", {200, QByteArray(64 * 1024 + 1, ' ')}, "error", "返回内容过大（超过 64 KB）", true},
      {"endless", {200, R"({"version":"0.3.23","notes":")", false, 1, 0, "", 50 << 20}, "error",
       "返回内容过大（超过 64 KB）", true},
      {"over-long version", {200, R"({"version":"0.3.23.)" + QByteArray(60, '1') + "\"}"}, "error",
       "返回内容中的版本号过长", true},
      {"huge version number", {200, R"({"version":"99999999999999999999999999.1"})"}, "available", nullptr, true},
      {"redirect loop", {302, "", true, 1, 0, "/version.json"}, "error", "网络请求失败：重定向形成循环或次数过多", true},
  };
  start();
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer("/version.json", c.answer);
    // The stale record must be set before each check, so `latestKept` shows what that check alone
    // did to it.
    offer(QStringLiteral("https://stale.example/old.exe"));
    const QJsonObject last = checkAndWait(false);
    EXPECT_EQ(last.value("state").toString(), QString::fromUtf8(c.state));
    EXPECT_EQ(last.value("manual"), QJsonValue(false));
    const QString expected = QString::fromUtf8(c.message);
    // A "none" state reports the version, while other states report a message. For "available" the
    // message pointer is null, and the comparison below is skipped.
    const QString got = last.value(QString::fromUtf8(c.state) == "none" ? "version" : "message").toString();
    if (expected.endsWith(QStringLiteral("："))) EXPECT_TRUE(got.startsWith(expected)) << got.toStdString();
    else if (c.message) EXPECT_EQ(got, expected);
    EXPECT_EQ(state.latest().has_value(), c.latestKept);
    // The checking flag must be clear after every outcome, or the next automatic check in this
    // loop would be turned away.
    EXPECT_FALSE(state.checking.load());
  }
}

TEST_F(UpdateServiceTest, UnreachableServerIsANetworkFailure) {
  QString root;
  {
    // After this scope the server is gone and the check meets a refused connection. Only the
    // message prefix is fixed, because the remainder comes from the network layer.
    LoopbackHttpServer closed;  // its port is free again once it is gone
    root = closed.root();
  }
  start(true, root);
  const QJsonObject last = checkAndWait(true);
  EXPECT_EQ(last.value("state").toString(), "error");
  EXPECT_TRUE(last.value("message").toString().startsWith(QStringLiteral("网络请求失败："))) << last.value("message").toString().toStdString();
}

TEST_F(UpdateServiceTest, InvalidWebsiteAddressHasItsOwnMessage) {
  // The unclosed bracket makes the address unparsable. This gets its own message rather than a
  // network error from the connection.
  start(true, QStringLiteral("http://[::1"));
  EXPECT_EQ(checkAndWait(true).value("message").toString(), QStringLiteral("网络请求失败：更新地址无效"));
}

TEST_F(UpdateServiceTest, PlainHttpIsRefusedWithoutTheLoopbackSwitch) {
  server.answer("/version.json", {200, R"({"version":"0.3.23"})"});
  start(false);
  const QJsonObject last = checkAndWait(true);
  EXPECT_EQ(last, (QJsonObject{{"state", "error"}, {"message", "网络请求失败：只允许 https:// 地址"}, {"manual", true}}));
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_FALSE(state.checking.load());
}

TEST_F(UpdateServiceTest, RedirectMustPassTheAddressRuleToo) {
  server.answer("/version.json", {302, "", true, 1, 0, "http://localhost:1/version.json"});
  start();
  EXPECT_EQ(checkAndWait(true).value("message").toString(), QStringLiteral("网络请求失败：只允许 https:// 地址"));
}

TEST_F(UpdateServiceTest, AutomaticCheckStaysQuietWhileAnotherRuns) {
  server.answer("/version.json", {200, R"({"version":"0.3.23"})"});
  start();
  // Presetting the flag stands in for a check already running. The automatic check then sends no
  // state and no request.
  state.checking = true;
  service->check(false);
  // The condition never holds, so this just runs the event loop for 300 ms to give any stray
  // request or state time to appear.
  waitUntil([] { return false; }, 300);
  EXPECT_TRUE(seenStates.empty());
  EXPECT_TRUE(server.requests().isEmpty());
  checkAndWait(true);  // a manual one goes on regardless
  EXPECT_EQ(stateNames(), (QStringList{"checking", "available"}));
}

// ---- download and launch

TEST_F(UpdateServiceTest, DownloadRenamesLaunchesAndEnds) {
  const QByteArray installer = program(300000, 'q');
  server.answer("/dl/Quarn-0.3.23-setup.exe", {200, installer});
  start();
  offer(server.root() + "/dl/Quarn-0.3.23-setup.exe");
  const auto answer = installAndWait();
  EXPECT_EQ(*answer, (QJsonObject{{"ok", true}}));
  // With a Content-Length the first state already carries the full size: 300000 here.
  EXPECT_EQ(states().front(), (QJsonObject{{"state", "downloading"}, {"received", 0}, {"total", 300000}}));
  const QStringList names = stateNames();
  ASSERT_GE(names.size(), 3);
  // Progress states may come in between, so only the first state and the last two are fixed. The
  // last two are "ready" followed by "installing".
  EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"ready", "installing"}));
  EXPECT_EQ(states()[names.size() - 2], (QJsonObject{{"state", "ready"}, {"received", 300000}, {"total", 300000}}));

  const QString path = downloadFolder() + "/Quarn-0.3.23-setup.exe";
  EXPECT_EQ(testing::readBytes(path), installer);
  // The file is saved under the address's last path segment, and no other entry such as the
  // partial file remains.
  EXPECT_EQ(testing::entriesOf(downloadFolder()), QStringList{"Quarn-0.3.23-setup.exe"});  // the .part is gone
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].installer, path);
  EXPECT_EQ(launcher.launches[0].programFolder, "/opt/quarn");
  EXPECT_EQ(launcher.launches[0].programFile, "/opt/quarn/quarn");
  EXPECT_EQ(launcher.folders, QStringList{temp.path()});
  // The installing flag stays set after launch, and the end callback follows within 3 s.
  EXPECT_TRUE(state.installing.load());
  EXPECT_TRUE(waitUntil([&] { return ended == 1; }, 3000));
  const QByteArray head = server.requests().back();
  EXPECT_TRUE(head.contains("\r\nUser-Agent: Vantri-Quarn/0.3.22\r\n"));
  EXPECT_TRUE(head.contains("\r\nCache-Control: no-cache\r\n"));
  // Unlike the check's request, the download does not ask for JSON.
  EXPECT_FALSE(head.contains("\r\nAccept: application/json"));
}

TEST_F(UpdateServiceTest, WithoutContentLengthTheTotalIsZero) {
  // The answer has no Content-Length and arrives in 3 blocks 20 ms apart, so every state reports a
  // total of 0 while the file still ends up with all 5000 bytes.
  server.answer("/downloads/Quarn-0.3.23-setup.exe", {200, program(5000, 'z'), false, 3, 20});
  start();
  offer(QString());  // derived: website + /downloads/Quarn-<version>-setup.exe
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", true}}));
  EXPECT_EQ(states().front(), (QJsonObject{{"state", "downloading"}, {"received", 0}, {"total", 0}}));
  for (const QJsonObject& s : states())
    if (s.value("state") == "progress" || s.value("state") == "ready") EXPECT_EQ(s.value("total"), QJsonValue(0));
  EXPECT_TRUE(stateNames().contains("ready"));
  EXPECT_EQ(testing::readBytes(downloadFolder() + "/Quarn-0.3.23-setup.exe")->size(), 5000);
}

TEST_F(UpdateServiceTest, SlowBodyReportsProgressAtMostEvery150Ms) {
  const int blocks = 12;
  // 12 blocks of 1000 bytes arrive 80 ms apart, roughly 880 ms of body.
  server.answer("/slow.exe", {200, program(blocks * 1000, 's'), true, blocks, 80});
  start();
  offer(server.root() + "/slow.exe");
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", true}}));

  qint64 downloadingAt = -1, readyAt = -1;
  std::vector<SeenState> progress;
  for (const SeenState& seen : seenStates) {
    const QString name = seen.payload.value("state").toString();
    if (name == "downloading") downloadingAt = seen.atMs;
    if (name == "ready") readyAt = seen.atMs;
    if (name == "progress") progress.push_back(seen);
  }
  ASSERT_GE(downloadingAt, 0);
  ASSERT_GE(readyAt, downloadingAt);
  // About 880 ms of body: a few progress states, never more than one per 150 ms.
  EXPECT_GE(progress.size(), 1u);
  // For example, if "ready" came 900 ms after "downloading", at most 900 / 150 + 1 = 7 progress
  // states may appear. Each one must report more bytes than the last and the full 12000.
  EXPECT_LE(static_cast<qint64>(progress.size()), (readyAt - downloadingAt) / 150 + 1);
  double previous = 0;
  for (const SeenState& p : progress) {
    EXPECT_GT(p.payload.value("received").toDouble(), previous);
    EXPECT_EQ(p.payload.value("total").toDouble(), blocks * 1000);
    previous = p.payload.value("received").toDouble();
  }
}

// Nothing is registered for /missing.exe, so the server answers 404. The only state is the error:
// no "downloading" state is sent first.
TEST_F(UpdateServiceTest, NotFoundIsADownloadFailure) {
  start();
  offer(server.root() + "/missing.exe");
  const auto answer = installAndWait();
  EXPECT_EQ(*answer, (QJsonObject{{"ok", false}, {"error", "下载失败：服务器返回 HTTP 404"}}));
  EXPECT_EQ(states(), (std::vector<QJsonObject>{{{"state", "error"}, {"message", "下载失败：服务器返回 HTTP 404"}}}));
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_FALSE(state.installing.load());
  EXPECT_FALSE(state.downloading.load());
}

TEST_F(UpdateServiceTest, DigestMustMatchBeforeLaunch) {
  const QByteArray body = program(20000, 'd');
  // The lowercase hex SHA-256 of the body is the digest the second install must accept.
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
  server.answer("/d.exe", {200, body});
  start();

  offer(server.root() + "/d.exe", QString(64, QLatin1Char('0')));
  const QString mismatch = QStringLiteral("安装包校验失败，已删除下载的文件");
  // A digest other than the body's fails after the download. The file is deleted and neither
  // "ready" nor a launch happens. The same address with the right digest then succeeds.
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", mismatch}}));
  EXPECT_EQ(lastState(), (QJsonObject{{"state", "error"}, {"message", mismatch}}));
  EXPECT_FALSE(stateNames().contains("ready"));
  EXPECT_TRUE(testing::entriesOf(downloadFolder()).isEmpty());
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_FALSE(state.installing.load());

  offer(server.root() + "/d.exe", digest);
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", true}}));
  EXPECT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(testing::readBytes(downloadFolder() + "/d.exe"), body);
}

struct DownloadFailureCase {
  const char* name;
  QByteArray path;  // the address on the loopback server
  CannedAnswer answer;
  qint64 size;  // the manifest's size of the installer
  const char* message;
  // False where the service must refuse from the address or the manifest alone, before any
  // connection.
  bool requested;  // whether the server is asked at all
};

// With a limit of 1 MB: every failure has its own message, and nothing is left in
// the download folder.
TEST_F(UpdateServiceTest, DownloadLimitsAndRefusals) {
  const QByteArray script = "#!/bin/sh\ncalc\n";
  // The first three names are refused without asking the server. The ".exe" carrying a script is
  // caught only after it arrives, since its body lacks the leading "MZ" that `program()` writes.
  // Size cases compare against the manifest's 2000 with and without a Content-Length. Limit cases
  // use a 2 MB declared body, an endless body and a 5 MB manifest size.
  const DownloadFailureCase cases[] = {
      {"$(...) in the name", "/dl/setup$(calc).exe", {200, program(100, 'x')}, 0, "下载失败：安装包文件名不符合要求", false},
      {"a desktop entry", "/dl/update.desktop", {200, "[Desktop Entry]\nExec=calc\n"}, 0,
       "下载失败：安装包文件名不符合要求", false},
      {"a script", "/dl/x.sh", {200, script}, 0, "下载失败：安装包文件名不符合要求", false},
      {"a script named like a program", "/dl/x.exe", {200, script}, 0, "下载失败：下载的文件不是安装包", true},
      {"declared beyond the manifest's size", "/a.exe", {200, program(3000, 'a')}, 2000,
       "下载失败：安装包大小与更新信息不符", true},
      {"undeclared beyond the manifest's size", "/b.exe", {200, program(3000, 'b'), false}, 2000,
       "下载失败：安装包大小与更新信息不符", true},
      {"shorter than the manifest's size", "/c.exe", {200, program(1000, 'c'), false}, 2000,
       "下载失败：安装包大小与更新信息不符", true},
      {"declared beyond the limit", "/d.exe", {200, program(2 << 20, 'd')}, 0, "下载失败：安装包超过 1 MB 的大小上限", true},
      {"never ends", "/e.exe", {200, "MZ", false, 1, 0, "", 64 << 20}, 0, "下载失败：安装包超过 1 MB 的大小上限", true},
      {"the manifest's size beyond the limit", "/f.exe", {200, program(100, 'f')}, 5 << 20,
       "下载失败：安装包超过 1 MB 的大小上限", false},
      {"redirect loop", "/loop.exe", {302, "", true, 1, 0, "/loop.exe"}, 0, "下载失败：重定向形成循环或次数过多", true},
  };
  // The limit is 1 << 20 = 1048576 bytes.
  start(true, {}, 1 << 20);
  for (const DownloadFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer(c.path, c.answer);
    offer(server.root() + QString::fromLatin1(c.path), {}, c.size);
    const int requestsBefore = server.requests().size();
    // Clearing the recorded states makes `lastState()` this case's own state.
    seenStates.clear();
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", message}}));
    EXPECT_EQ(lastState(), (QJsonObject{{"state", "error"}, {"message", message}}));
    EXPECT_EQ(server.requests().size() > requestsBefore, c.requested);
    // After every kind of failure, the folder must hold neither the partial nor the final file.
    EXPECT_TRUE(testing::entriesOf(downloadFolder()).isEmpty()) << testing::entriesOf(downloadFolder()).join(' ').toStdString();
    EXPECT_FALSE(state.downloading.load());
  }
  EXPECT_TRUE(launcher.launches.empty());

  offer(QStringLiteral("http://[::1/x.exe"));
  // The same unparsable address as in the check test gets its download-specific message.
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", "下载失败：更新地址无效"}}));

  // Within the limits the same service still downloads.
  server.answer("/ok.exe", {200, program(4000, 'o'), false});
  // A 4000-byte body without a Content-Length matches a manifest size of 4000. The folder then
  // holds only this file, showing the failures left nothing behind.
  offer(server.root() + "/ok.exe", {}, 4000);
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", true}}));
  EXPECT_EQ(testing::entriesOf(downloadFolder()), QStringList{"ok.exe"});
}

TEST_F(UpdateServiceTest, FullDiskIsSaidAndThePartialFileRemoved) {
  // The partial file's place holds a link to /dev/full, where every write fails
  // as it does on a full disk.
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  ASSERT_TRUE(QDir().mkpath(downloadFolder()));
  // The link takes the place of the partial file "big.part". Writes to /dev/full fail as on a full
  // disk, and the test expects the link itself to be gone afterwards.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), downloadFolder() + "/big.part"));
  server.answer("/big.exe", {200, program(300000, 'f')});
  start();
  offer(server.root() + "/big.exe");
  const QString full = QStringLiteral("下载失败：磁盘空间不足");
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", full}}));
  EXPECT_EQ(lastState(), (QJsonObject{{"state", "error"}, {"message", full}}));
  EXPECT_TRUE(testing::entriesOf(downloadFolder()).isEmpty());
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(UpdateServiceTest, SecondInstallDuringADownloadIsTurnedAway) {
  // Eight 1000-byte blocks 60 ms apart keep the first download running long enough for the second
  // install to arrive during it.
  server.answer("/big.exe", {200, program(8000, 'b'), true, 8, 60});
  start();
  offer(server.root() + "/big.exe");
  std::optional<QJsonObject> first;
  service->install([&](const QJsonObject& a) { first = a; });
  ASSERT_TRUE(waitUntil([&] { return stateNames().contains("downloading"); }));
  const auto second = installAndWait();
  EXPECT_EQ(*second, (QJsonObject{{"ok", false}, {"error", "更新正在下载，请稍候"}}));
  ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
  EXPECT_EQ(*first, (QJsonObject{{"ok", true}}));
  // The refused install adds no state, no request and no launch.
  EXPECT_EQ(stateNames().count("downloading"), 1);
  EXPECT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateServiceTest, InstallRefusals) {
  start(false);
  // With no record the install is refused at once. An empty record is refused as incomplete, and
  // both refusals send no state to the page.
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", "当前没有可用更新"}}));
  state.setLatest(UpdateRecord{});
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", "版本信息不完整"}}));
  EXPECT_TRUE(seenStates.empty());  // neither sends a state

  offer(server.root() + "/plain.exe");  // http:// without the loopback switch
  const QString refused = QStringLiteral("下载失败：只允许 https:// 地址");
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", false}, {"error", refused}}));
  EXPECT_EQ(states(), (std::vector<QJsonObject>{{{"state", "error"}, {"message", refused}}}));
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateServiceTest, FailedLaunchOpensTheWebsiteAndKeepsRunning) {
  // A two-byte body "MZ" is enough to pass the content check.
  server.answer("/q.exe", {200, "MZ"});
  start();
  launcher.failure = QStringLiteral("refused");
  offer(server.root() + "/q.exe");
  // The install's answer is still ok even though the fake launcher fails. The failure reaches the
  // page as an error state, and the shell opens the website root.
  EXPECT_EQ(*installAndWait(), (QJsonObject{{"ok", true}}));
  EXPECT_EQ(lastState(), (QJsonObject{{"state", "error"}, {"message", "无法自动启动安装程序，请前往官网手动下载最新版本。"}}));
  EXPECT_EQ(shell.opened, QStringList{server.root()});
  EXPECT_TRUE(state.installing.load());
  // Events run for 700 ms to show the end callback is not called after a failed launch, while the
  // installing flag stays set.
  waitUntil([] { return false; }, 700);
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace quarn
