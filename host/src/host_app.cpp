#include "host_app.hpp"

#include "bridge_script.hpp"
#include "bridge_transport.hpp"
#include "bridge_uploads.hpp"
#include "identity.hpp"
#include "page_started.hpp"
#include "projects_folder.hpp"
#include "window_size.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <utility>

namespace quarn {

namespace {

// Cut, copy and paste reach the page as its own clipboard events.
std::optional<QWebEnginePage::WebAction> editAction(Predefined item) {
  switch (item) {
    case Predefined::Cut: return QWebEnginePage::Cut;
    case Predefined::Copy: return QWebEnginePage::Copy;
    case Predefined::Paste: return QWebEnginePage::Paste;
    default: return std::nullopt;
  }
}

// Undo, redo and select-all are the page's own commands: its project
// history, and the whole table when the grid is shown.
const char* pageEditCommand(Predefined item) {
  switch (item) {
    case Predefined::Undo: return "undo";
    case Predefined::Redo: return "redo";
    case Predefined::SelectAll: return "select-all";
    default: return nullptr;
  }
}

QWebEngineProfile* createProfile(QWebEngineUrlSchemeHandler* scheme, HostMode mode) {
  // A named profile keeps local storage on disk, in the per-user data folder; a render
  // leaves the user's storage alone and keeps nothing.
  QWebEngineProfile* profile = nullptr;
  if (mode == HostMode::Render) {
    profile = new QWebEngineProfile();
  } else {
    profile = new QWebEngineProfile(QStringLiteral("quarn"));
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!dataFolder.isEmpty()) profile->setPersistentStoragePath(dataFolder + QStringLiteral("/web-profile"));
  }
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile->installUrlSchemeHandler(identity::scheme, scheme);
  scheme->setParent(profile);
  profile->scripts()->insert(bridgeScript());
  return profile;
}

void configure(QWebEngineSettings& settings) {
  settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  settings.setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
  settings.setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
  // Pop-ups only from a user's click; file: stays out of reach.
  settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
}

// The host's own recent list, beside the draft in the per-user data folder.
QString recentListFile(const Places& places) {
  const QString folder = places.appDataFolder();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("recent-projects.json"));
}

}  // namespace

HostApp::HostApp(Facilities facilities, HostMode mode)
    : facilities_(std::move(facilities)),
      mode_(mode),
      profile_(createProfile(
          [this] {
            auto* scheme = new EmbeddedScheme(EmbeddedFiles(embeddedWebFiles()));
            scheme->setOutbox(&outbox_);
            return scheme;
          }(),
          mode)),
      page_(std::make_unique<WebPage>(profile_.get(), facilities_.shell, facilities_.messages)),
      pageCalls_([this](const QString& statement) {
        if (!window_ || !page_) return false;
        page_->runJavaScript(statement);
        return true;
      }),
      updates_(updateState_, pageCalls_, facilities_.launcher, facilities_.shell,
               systemUpdatePlaces(identity::websiteRoot()),
               [this] {
                 files_.finishAll();  // as for quit_app: a started save is finished first
                 QCoreApplication::exit(0);
               }),
      grants_(pathFacts_, recentListFile(facilities_.places), [this] { return projectsFolderPath(facilities_.places); }),
      projects_(localizedDialogs_, facilities_.places, files_, grants_),
      draft_(facilities_.places, files_),
      exports_(localizedDialogs_, files_, printer_) {
  configure(*page_->settings());
}

HostApp::~HostApp() {
  window_.reset();
  page_.reset();
  profile_.reset();
}

bool HostApp::start() {
  // The interface is Chinese until the page tells its stored choice; without Qt's
  // catalogues the dialogs' own buttons stay in English.
  language_.use(QStringLiteral("zh"));
  // Handlers first, then the window and its page, then the setup step.
  menuActions_ = std::make_unique<MenuActions>(facilities_.shell, facilities_.messages, pageCalls_, updates_, language_,
                                               identity::websiteRoot());
  window_ = std::make_unique<MainWindow>(updateState_);
  QObject::connect(window_.get(), &MainWindow::closeRequested, &pageCalls_, [this] {
    pageCalls_.updateState(QJsonObject{{QStringLiteral("state"), QStringLiteral("confirm-close")}});
  });
  menuBar_ = std::make_unique<MenuBar>(
      *window_, MenuHandlers{[this](const QString& id) { menuActions_->handle(id); },
                             [this](Predefined item) { onPredefined(item); }},
      language_);
  commands_ = std::make_unique<CommandBridge>(
      CommandServices{projects_, draft_, exports_, *menuBar_, facilities_.shell, updates_, language_, grants_});
  QObject::connect(commands_.get(), &CommandBridge::quitRequested, [this] {
    files_.finishAll();  // a save the page started is never cut off half way
    QCoreApplication::exit(0);
  });
  createWindow();
  return setUp();
}

void HostApp::createWindow() {
  facilities_.attachWindow(window_.get());

  transport_ = new BridgeTransport(*commands_, [page = page_.get()] { return page->isShowingApp(); }, page_.get());
  transport_->setOutbox(&outbox_);
  uploads_ = new BridgeUploads(outbox_, page_.get(), [page = page_.get()] { return page->isShowingApp(); }, page_.get());
  QObject::connect(profile_.get(), &QWebEngineProfile::downloadRequested, uploads_, &BridgeUploads::offer);
  QObject::connect(uploads_, &BridgeUploads::progressed, transport_, &BridgeTransport::uploadProgressed);
  channel_ = new QWebChannel(page_.get());
  channel_->registerObject(QLatin1String(bridgeChannelObject), transport_);
  page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

  whenPageStarted(*page_, [this](bool ok) {
    // For the start-up benchmark only: one line once the first page has loaded and started.
    if (qEnvironmentVariableIsSet("QUARN_REPORT_PAGE_LOAD")) {
      std::printf(ok ? "page-started ok\n" : "page-started failed\n");
      std::fflush(stdout);
    }
    pageStarted_ = ok;
    openStartedFiles();
  });

  // Loading first lets the engine start the page's renderer while the widgets are built.
  page_->load(QUrl(identity::startUrl()));
  auto* view = new QWebEngineView(window_.get());
  view->setPage(page_.get());
  window_->setCentralWidget(view);
}

bool HostApp::setUp() {
  if (menuBar_->rebuild(grants_.recent())) return false;
  window_->setWindowTitle(identity::windowTitle());
  placeOnMonitor(*window_, facilities_.monitors);
  window_->show();
  if (mode_ == HostMode::Desktop) updates_.scheduleStartupCheck();
  return true;
}

void HostApp::openFiles(const QStringList& paths) {
  for (const QString& path : paths) grants_.allowChosen(path);
  filesToOpen_ << paths;
  if (window_) {
    window_->raise();
    window_->activateWindow();
  }
  openStartedFiles();
}

void HostApp::openStartedFiles() {
  if (!pageStarted_) return;
  const QStringList paths = std::exchange(filesToOpen_, {});
  for (const QString& path : paths) pageCalls_.openFile(path);
}

void HostApp::onPredefined(Predefined item) {
  if (!window_) return;
  if (item == Predefined::CloseWindow) {
    window_->close();  // the same close request as the title bar's button
  } else if (item == Predefined::FullScreen) {
    window_->toggleFullScreen();
  } else if (const char* command = pageEditCommand(item)) {
    pageCalls_.menuAction(QString::fromLatin1(command));
  } else if (const auto action = editAction(item)) {
    page_->triggerAction(*action);
  }
}

}  // namespace quarn
