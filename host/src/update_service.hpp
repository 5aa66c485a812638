#pragma once
// Keeps the program current: the start-up and manual checks, the installer download
// and its launch. Checks and downloads run on a worker thread of their own; the page
// hears of them only through update-state calls.
#include "update_state.hpp"

#include <QJsonObject>
#include <QObject>
#include <QThread>

#include <functional>

namespace quarn {

class Launcher;
class PageCalls;
class Shell;
class UpdateWorker;

// No installer of ours comes near this; a body that does is not one.
constexpr qint64 defaultDownloadLimit = qint64(1) << 30;

struct UpdatePlaces {
  QString websiteRoot;    // without a trailing slash
  QString tempFolder;     // the download folder and the launcher script go here
  QString programFile;    // started again after the installer
  QString programFolder;  // where the installer installs (empty when unknown)
  bool allowLoopbackHttp = false;
  QString packageSuffix;  // what an installer's name must end with (platformPackageSuffix)
  // A download stops here, or at the manifest's own size when it gives a smaller one.
  qint64 downloadLimit = defaultDownloadLimit;
};

class UpdateService : public QObject {
  Q_OBJECT
 public:
  using Answer = std::function<void(const QJsonObject& answer)>;

  // endProcess ends the program once the launcher runs.
  UpdateService(UpdateState& state, PageCalls& page, Launcher& launcher, Shell& shell, UpdatePlaces places,
                std::function<void()> endProcess, QObject* parent = nullptr);
  ~UpdateService() override;

  // The automatic check, four seconds after start-up.
  void scheduleStartupCheck();
  void check(bool manual);
  // Answers {ok: true} or {ok: false, error}; done runs on this object's thread, at
  // once when no update is known, else once the download has ended.
  void install(const Answer& done);

 private:
  void launch(const QString& installer, const Answer& done);

  UpdateState& state_;
  PageCalls& page_;
  Launcher& launcher_;
  Shell& shell_;
  UpdatePlaces places_;
  std::function<void()> endProcess_;
  QThread thread_;
  UpdateWorker* worker_;
};

// The places of the running program: its website root, the system's temporary
// folder, the program file and its folder, and the loopback switch.
UpdatePlaces systemUpdatePlaces(const QString& websiteRoot);

}  // namespace quarn
