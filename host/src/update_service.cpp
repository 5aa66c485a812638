/*
 * Runs the update worker on a thread of its own. Checks and installs are queued onto that thread.
 * When a download is ready, the worker's callback queues the launch back onto this object's
 * thread. There the installing flag is set and the launcher runs. On failure the website is
 * opened; on success the process ends shortly afterwards.
 */
#include "update_service.hpp"

#include "page_calls.hpp"
#include "platform/launcher.hpp"
#include "platform/shell.hpp"
#include "update_files.hpp"
#include "update_worker.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace quarn {

namespace {
constexpr int startupCheckDelayMs = 4000;
constexpr int exitDelayAfterLaunchMs = 500;
}  // namespace

UpdateService::UpdateService(UpdateState& state, PageCalls& page, Launcher& launcher, Shell& shell,
                             UpdatePlaces places, std::function<void()> endProcess, QObject* parent)
    : QObject(parent),
      state_(state),
      page_(page),
      launcher_(launcher),
      shell_(shell),
      places_(std::move(places)),
      endProcess_(std::move(endProcess)) {
  // The launch itself runs here, on the GUI thread: it may use the system shell.
  auto ready = [this](const QString& installer, const Answer& done) {
    // Queued so that launch runs on this object's thread, never on the worker's.
    QMetaObject::invokeMethod(this, [this, installer, done] { launch(installer, done); }, Qt::QueuedConnection);
  };
  // The worker has no parent, since Qt cannot move an object that has one to another thread. It is
  // deleted by hand in the destructor.
  worker_ = new UpdateWorker(state_, page_, places_, ready);
  worker_->moveToThread(&thread_);
  thread_.setObjectName(QStringLiteral("quarn-update"));
  thread_.start();
}

UpdateService::~UpdateService() {
  // The thread is stopped and joined before the worker is deleted, so no queued call can reach a
  // deleted worker.
  thread_.quit();
  thread_.wait();
  delete worker_;
}

void UpdateService::scheduleStartupCheck() {
  // The timer is tied to this object, so the check is dropped when the service is gone before it
  // fires.
  QTimer::singleShot(startupCheckDelayMs, this, [this] { check(false); });
}

void UpdateService::check(bool manual) {
  QMetaObject::invokeMethod(worker_, [worker = worker_, manual] { worker->check(manual); }, Qt::QueuedConnection);
}

void UpdateService::install(const Answer& done) {
  // Without a known update the answer is given at once, on the caller's thread.
  std::optional<UpdateRecord> latest = state_.latest();
  if (!latest) return done(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("当前没有可用更新")}});
  // The worker answers from its own thread; this wrapper queues the answer back here.
  Answer answerHere = [this, done](const QJsonObject& answer) {
    QMetaObject::invokeMethod(this, [done, answer] { done(answer); }, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, record = *latest, answerHere] { worker->install(record, answerHere); },
      Qt::QueuedConnection);
}

void UpdateService::launch(const QString& installer, const Answer& done) {
  state_.installing.exchange(true);  // from now on the window closes without asking
  const InstallerLaunch launch{QDir::toNativeSeparators(installer), QDir::toNativeSeparators(places_.programFolder),
                               QDir::toNativeSeparators(places_.programFile)};
  const QJsonObject ok{{QStringLiteral("ok"), true}};
  // The launcher returns a text when it fails. The page then gets a fixed message and the website
  // is opened. The downloading flag is cleared so another try is possible, and the answer is still
  // ok.
  if (launcher_.launch(launch, places_.tempFolder)) {
    page_.updateState({{QStringLiteral("state"), QStringLiteral("error")},
                       {QStringLiteral("message"), QStringLiteral("无法自动启动安装程序，请前往官网手动下载最新版本。")}});
    shell_.openUrl(places_.websiteRoot);
    state_.downloading.exchange(false);
    done(ok);
    return;
  }
  page_.updateState({{QStringLiteral("state"), QStringLiteral("installing")}});
  // The process ends 500 ms later, after done below has already run; downloading stays set until
  // then.
  QTimer::singleShot(exitDelayAfterLaunchMs, this, [this] { endProcess_(); });
  done(ok);
}

UpdatePlaces systemUpdatePlaces(const QString& websiteRoot) {
  UpdatePlaces places;
  places.websiteRoot = websiteRoot;
  places.tempFolder = QDir::tempPath();
  places.programFile = QCoreApplication::applicationFilePath();
  places.programFolder = QCoreApplication::applicationDirPath();
  places.allowLoopbackHttp = loopbackHttpAllowedByEnvironment();
  places.packageSuffix = platformPackageSuffix();
  return places;
}

}  // namespace quarn
