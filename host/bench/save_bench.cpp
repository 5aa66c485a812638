// Benchmark: large project saves through the command bridge, as the page sends them.
// Prints how long the GUI thread is held (the window cannot react meanwhile) and when
// the answer comes, next to the same write done on the GUI thread. Asserts nothing.
#include "bridge_transport.hpp"
#include "command_bridge.hpp"
#include "draft_file.hpp"
#include "export_files.hpp"
#include "file_io.hpp"
#include "file_queue.hpp"
#include "interface_language.hpp"
#include "menu_bar.hpp"
#include "page_calls.hpp"
#include "platform/qt_dialogs.hpp"
#include "platform/qt_shell.hpp"
#include "platform/system_launcher.hpp"
#include "platform/system_places.hpp"
#include "platform/web_figure_printer.hpp"
#include "project_files.hpp"
#include "update_service.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace quarn;

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;

  QtDialogs dialogs;
  QtShell shell;
  SystemPlaces places;
  UpdateState state;
  PageCalls page([](const QString&) { return true; });
  SystemLauncher launcher;
  UpdateService updates(state, page, launcher, shell, UpdatePlaces{}, [] {});
  FileQueue files;
  SystemPathFacts pathFacts;
  FileGrants grants(pathFacts, QString(), [&dir] { return dir.path(); });
  ProjectFiles projects(dialogs, places, files, grants);
  DraftFile draft(places, files);
  WebFigurePrinter printer;
  ExportFiles exports(dialogs, files, printer);
  QMainWindow window;
  NativeLanguage qtTexts;
  InterfaceLanguage language(qtTexts);
  MenuBar menu(window, MenuHandlers{}, language);
  CommandBridge bridge(CommandServices{projects, draft, exports, menu, shell, updates, language, grants});
  BridgeTransport transport(bridge, [] { return true; });

  for (const int megabytes : {20, 60}) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("large.quarn"));
    const QString unit = QStringLiteral("{\"v\":[1.25,2.5,\"实验\"],\"img\":\"iVBORw0KGgoAAAANSUhEUgAA\"},");
    const QString content = unit.repeated(megabytes * 1024 * 1024 / (unit.size() + 6));
    // As the web channel hands them over: read from the page's message already.
    const QJsonObject args{{QStringLiteral("path"), path}, {QStringLiteral("content"), content}};

    bool answered = false;
    const auto connection = QObject::connect(&transport, &BridgeTransport::answered, [&] { answered = true; });
    // The longest gap between ticks of a 1 ms timer is the longest the window stood still.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longestGap = std::max(longestGap, sinceTick.restart());
    });

    QElapsedTimer clock;
    clock.start();
    transport.invoke(QStringLiteral("1"), QStringLiteral("save_project_to"), args);
    const qint64 inCall = clock.elapsed();
    sinceTick.start();
    ticker.start();
    while (!answered) app.processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 total = clock.elapsed();
    ticker.stop();
    QObject::disconnect(connection);

    clock.restart();
    writeFileAtomically(path, content.toUtf8());
    const qint64 onGuiThread = clock.elapsed();

    std::printf("save_project_to %d MB: answered after %lld ms; GUI thread held %lld ms by the call, "
                "then at most %lld ms at a time (the same write on the GUI thread: %lld ms)\n",
                megabytes, static_cast<long long>(total), static_cast<long long>(inCall),
                static_cast<long long>(longestGap), static_cast<long long>(onGuiThread));
  }
  return 0;
}
