#include "bridge_transport.hpp"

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

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

class Transport : public ::testing::Test {
 protected:
  Transport()
      : page([](const QString&) { return true; }),
        updates(state, page, launcher, shell, UpdatePlaces{}, [] {}),
        projects(dialogs, places, files),
        draft(places, files),
        exports(dialogs, files, printer),
        language(qtTexts),
        menu(window, MenuHandlers{}, language),
        bridge(CommandServices{projects, draft, exports, menu, shell, updates, language}),
        transport(bridge, [this] { return trusted; }) {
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
  ProjectFiles projects;
  DraftFile draft;
  FakePrinter printer;
  ExportFiles exports;
  QMainWindow window;
  NativeLanguage qtTexts;
  InterfaceLanguage language;
  MenuBar menu;
  CommandBridge bridge;
  bool trusted = true;
  BridgeTransport transport;
  std::vector<Received> received;
};

TEST_F(Transport, AnswersWithTheCommandsValue) {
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
    transport.invoke(QStringLiteral("7"), QString::fromUtf8(command), *parseJsonValue(QString::fromUtf8(args)));
    ASSERT_EQ(received.size(), 1u) << command;
    EXPECT_EQ(received[0], (Received{"7", ok, QString::fromUtf8(json)})) << command << " " << args;
  }
}

TEST_F(Transport, RefusesCallsFromAnotherPage) {
  trusted = false;
  transport.invoke(QStringLiteral("9"), QStringLiteral("open_external"),
                   QJsonObject{{"url", "https://quarn.vantri.example"}});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(received[0].ok);
  EXPECT_TRUE(shell.opened.isEmpty());
}

}  // namespace
}  // namespace quarn
