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
#include "facilities.hpp"
#include "page_calls.hpp"
#include "project_files.hpp"
#include "update_service.hpp"
#include "update_state.hpp"
#include "web_page.hpp"

#include <QWebEngineProfile>

#include <memory>

class QWebChannel;

namespace quarn {

class BridgeTransport;
class BridgeUploads;

// How the host runs: as the desktop program, or for a command-line render (a profile
// that keeps nothing on disk, no update check).
enum class HostMode { Desktop, Render };

class HostApp {
 public:
  explicit HostApp(Facilities facilities, HostMode mode = HostMode::Desktop);
  ~HostApp();

  // Start-up: window, menu, size and place, then the update check. False when the menu
  // bar could not be built.
  bool start();

  // Opens these project files in the page once it has started (the command line's
  // files, or those a second launch handed over), and brings the window forward. The
  // user named them, as in the open dialog: the page may read and write them.
  void openFiles(const QStringList& paths);

  // A file the user named to the program some other way (a render's project file).
  void allowChosen(const QString& path) { grants_.allowChosen(path); }

  QWebEnginePage& page() { return *page_; }

 private:
  void createWindow();
  bool setUp();
  void onPredefined(Predefined item);
  void openStartedFiles();

  UpdateState updateState_;
  NativeLanguage nativeLanguage_;
  InterfaceLanguage language_{nativeLanguage_};

  Facilities facilities_;
  HostMode mode_;
  LocalizedDialogs localizedDialogs_{facilities_.dialogs, language_};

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
  BridgeUploads* uploads_ = nullptr;
  QWebChannel* channel_ = nullptr;
  bool pageStarted_ = false;
  QStringList filesToOpen_;
};

}  // namespace quarn
