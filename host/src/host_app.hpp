#pragma once
// The host process: owns the facilities, the window, the page and the services, and
// wires them together at start-up.
#include "bridge_outbox.hpp"
#include "command_bridge.hpp"
#include "draft_file.hpp"
#include "embedded_scheme.hpp"
#include "export_files.hpp"
#include "file_grants.hpp"
#include "file_queue.hpp"
#include "interface_language.hpp"
#include "localized_dialogs.hpp"
#include "main_window.hpp"
#include "menu_actions.hpp"
#include "menu_bar.hpp"
#include "platform/web_figure_printer.hpp"
#include "native_language.hpp"
#include "page_calls.hpp"
#include "platform/qt_dialogs.hpp"
#include "platform/qt_message_box.hpp"
#include "platform/qt_monitors.hpp"
#include "platform/qt_shell.hpp"
#include "platform/system_launcher.hpp"
#include "platform/system_places.hpp"
#include "project_files.hpp"
#include "update_service.hpp"
#include "update_state.hpp"
#include "web_page.hpp"

#include <QWebEngineProfile>

#include <memory>

class QWebChannel;

namespace quarn {

class BridgeTransport;

class HostApp {
 public:
  HostApp();
  ~HostApp();

  // Start-up: window, menu, size and place, then the update check. False when the menu
  // bar could not be built.
  bool start();

 private:
  void createWindow();
  bool setUp();
  void onPredefined(Predefined item);

  UpdateState updateState_;
  NativeLanguage nativeLanguage_;
  InterfaceLanguage language_{nativeLanguage_};

  // Native facilities.
  QtDialogs dialogs_;
  LocalizedDialogs localizedDialogs_{dialogs_, language_};
  QtMessageBox messages_;
  QtShell shell_;
  SystemLauncher launcher_;
  QtMonitors monitors_;
  SystemPlaces places_;

  // Long texts between page and host; outlives the profile whose scheme serves them.
  BridgeOutbox outbox_;
  // Torn down in reverse: window, page, then the profile (which flushes local storage).
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<WebPage> page_;
  std::unique_ptr<MainWindow> window_;

  PageCalls pageCalls_;
  UpdateService updates_;
  FileQueue files_;
  SystemPathFacts pathFacts_;
  FileGrants grants_;
  ProjectFiles projects_;
  DraftFile draft_;
  WebFigurePrinter printer_;
  ExportFiles exports_;
  std::unique_ptr<MenuBar> menuBar_;
  std::unique_ptr<MenuActions> menuActions_;
  std::unique_ptr<CommandBridge> commands_;
  BridgeTransport* transport_ = nullptr;
  QWebChannel* channel_ = nullptr;
};

}  // namespace quarn
