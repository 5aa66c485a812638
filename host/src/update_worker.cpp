#include "update_worker.hpp"

#include "identity.hpp"
#include "page_calls.hpp"
#include "update_files.hpp"
#include "update_manifest.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace quarn {

namespace {

constexpr int progressIntervalMs = 150;
// A request that moves no byte for this long is given up.
constexpr int transferTimeoutMs = 30000;
constexpr char refusedRedirect[] = "quarnRefusedRedirect";

QJsonObject failed(const QString& error) {
  return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QJsonObject checkState(const QString& state, bool manual) {
  return QJsonObject{{QStringLiteral("state"), state}, {QStringLiteral("manual"), manual}};
}

QJsonObject transferState(const QString& state, qint64 received, qint64 total) {
  return QJsonObject{{QStringLiteral("state"), state},
                     {QStringLiteral("received"), static_cast<double>(received)},
                     {QStringLiteral("total"), static_cast<double>(total)}};
}

// The HTTP status when the server answered with one outside 200-299.
std::optional<int> badStatus(QNetworkReply* reply) {
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return std::nullopt;
  const int code = status.toInt();
  if (code >= 200 && code <= 299) return std::nullopt;
  return code;
}

bool redirectRefused(QNetworkReply* reply) { return reply->property(refusedRedirect).toBool(); }

}  // namespace

struct UpdateWorker::Download {
  QNetworkReply* reply = nullptr;
  InstallerFiles files;
  QString expectedSha256;
  UpdateService::Answer done;
  QFile partial;
  QCryptographicHash hash{QCryptographicHash::Sha256};
  qint64 received = 0;
  qint64 total = 0;
  QElapsedTimer progressClock;
  bool started = false;  // the partial file is open and "downloading" was sent
  bool over = false;     // answered: later signals of the reply are ignored
};

UpdateWorker::UpdateWorker(UpdateState& state, PageCalls& page, UpdatePlaces places, Ready ready)
    : state_(state),
      page_(page),
      places_(std::move(places)),
      ready_(std::move(ready)),
      network_(new QNetworkAccessManager(this)) {}

QNetworkReply* UpdateWorker::get(const QString& address, bool manifest) {
  QNetworkRequest request{QUrl(address)};
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    QStringLiteral("Vantri-Quarn/") + QLatin1String(identity::version));
  if (manifest) request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Cache-Control", "no-cache");
  // Every hop must pass the same address rule as the first request.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(transferTimeoutMs);
  QNetworkReply* reply = network_->get(request);
  const bool allowLoopback = places_.allowLoopbackHttp;
  connect(reply, &QNetworkReply::redirected, reply, [reply, allowLoopback](const QUrl& target) {
    if (isAllowedUpdateAddress(target.toString(QUrl::FullyEncoded), allowLoopback)) {
      Q_EMIT reply->redirectAllowed();
    } else {
      reply->setProperty(refusedRedirect, true);
      reply->abort();
    }
  });
  return reply;
}

// ---- check

void UpdateWorker::check(bool manual) {
  if (state_.checking.exchange(true) && !manual) return;
  page_.updateState(checkState(QStringLiteral("checking"), manual));

  const QString address = places_.websiteRoot + QStringLiteral("/version.json");
  if (!isAllowedUpdateAddress(address, places_.allowLoopbackHttp)) {
    state_.checking.exchange(false);
    QJsonObject error = checkState(QStringLiteral("error"), manual);
    error.insert(QStringLiteral("message"), QStringLiteral("网络请求失败：") + refusedAddressText());
    page_.updateState(error);
    return;
  }
  QNetworkReply* reply = get(address, true);
  connect(reply, &QNetworkReply::finished, this, [this, reply, manual] { onCheckFinished(reply, manual); });
}

void UpdateWorker::onCheckFinished(QNetworkReply* reply, bool manual) {
  reply->deleteLater();
  ManifestReading reading;
  if (redirectRefused(reply)) {
    reading.error = QStringLiteral("网络请求失败：") + refusedAddressText();
  } else if (const auto status = badStatus(reply)) {
    reading.error = QStringLiteral("服务器返回 HTTP ") + QString::number(*status);
  } else if (reply->error() != QNetworkReply::NoError) {
    reading.error = QStringLiteral("网络请求失败：") + reply->errorString();
  } else {
    reading = readManifest(reply->readAll(), places_.websiteRoot);
  }
  state_.checking.exchange(false);

  if (!reading.record) {
    QJsonObject error = checkState(QStringLiteral("error"), manual);
    error.insert(QStringLiteral("message"), reading.error);
    page_.updateState(error);
    return;
  }
  const QString running = QLatin1String(identity::version);
  if (isNewerVersion(running, reading.record->version)) {
    state_.setLatest(reading.record);
    QJsonObject available = checkState(QStringLiteral("available"), manual);
    available.insert(QStringLiteral("current"), running);
    available.insert(QStringLiteral("version"), reading.record->version);
    available.insert(QStringLiteral("notes"), reading.record->notes);
    page_.updateState(available);
  } else {
    state_.setLatest(std::nullopt);
    QJsonObject none = checkState(QStringLiteral("none"), manual);
    none.insert(QStringLiteral("version"), running);
    page_.updateState(none);
  }
}

// ---- download

void UpdateWorker::install(const UpdateRecord& update, const UpdateService::Answer& done) {
  if (state_.downloading.exchange(true)) return done(failed(QStringLiteral("更新正在下载，请稍候")));
  const std::optional<QString> address = installerAddress(update, places_.websiteRoot);
  if (!address) {
    state_.downloading.exchange(false);
    return done(failed(QStringLiteral("版本信息不完整")));
  }

  auto download = std::make_shared<Download>();
  download->files = installerFiles(places_.tempFolder, *address);
  download->expectedSha256 = update.sha256;
  download->done = done;
  if (!isAllowedUpdateAddress(*address, places_.allowLoopbackHttp))
    return failDownload(*download, QStringLiteral("下载失败：") + refusedAddressText());

  download->reply = get(*address, false);
  // The reply keeps its download record alive until it is deleted.
  connect(download->reply, &QNetworkReply::readyRead, this, [this, download] { onDownloadData(*download); });
  connect(download->reply, &QNetworkReply::finished, this, [this, download] {
    download->reply->deleteLater();
    onDownloadFinished(*download);
  });
}

std::optional<QString> UpdateWorker::startFile(Download& d) {
  if (!QDir().mkpath(d.files.folder)) return QStringLiteral("无法创建文件夹：") + d.files.folder;
  d.partial.setFileName(d.files.partial);
  if (!d.partial.open(QIODevice::WriteOnly | QIODevice::Truncate)) return d.partial.errorString();
  d.total = std::max<qint64>(0, d.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  d.started = true;
  page_.updateState(transferState(QStringLiteral("downloading"), 0, d.total));
  d.progressClock.start();
  return std::nullopt;
}

void UpdateWorker::onDownloadData(Download& d) {
  if (d.over) return;
  if (!d.started) {
    if (const auto status = badStatus(d.reply))
      return failDownload(d, QStringLiteral("下载失败：服务器返回 HTTP ") + QString::number(*status));
    if (const auto failure = startFile(d)) return failDownload(d, *failure);
  }
  const QByteArray block = d.reply->readAll();
  if (d.partial.write(block) != block.size()) return failDownload(d, d.partial.errorString());
  d.hash.addData(block);
  d.received += block.size();
  if (d.progressClock.elapsed() >= progressIntervalMs) {
    page_.updateState(transferState(QStringLiteral("progress"), d.received, d.total));
    d.progressClock.restart();
  }
}

void UpdateWorker::onDownloadFinished(Download& d) {
  if (d.over) return;
  if (redirectRefused(d.reply)) return failDownload(d, QStringLiteral("下载失败：") + refusedAddressText());
  if (!d.started) {
    if (const auto status = badStatus(d.reply))
      return failDownload(d, QStringLiteral("下载失败：服务器返回 HTTP ") + QString::number(*status));
    if (d.reply->error() != QNetworkReply::NoError)
      return failDownload(d, QStringLiteral("下载失败：") + d.reply->errorString());
    if (const auto failure = startFile(d)) return failDownload(d, *failure);
  }
  if (d.reply->error() != QNetworkReply::NoError) return failDownload(d, d.reply->errorString());
  onDownloadData(d);  // whatever arrived with the end of the body
  if (d.over) return;
  if (!d.partial.flush()) return failDownload(d, d.partial.errorString());
  d.partial.close();

  // A digest from the manifest must match before the file may run.
  if (!d.expectedSha256.isEmpty() && QString::fromLatin1(d.hash.result().toHex()) != d.expectedSha256) {
    QFile::remove(d.files.partial);
    return failDownload(d, QStringLiteral("安装包校验失败，已删除下载的文件"));
  }
  if (QFile::exists(d.files.installer) && !QFile::remove(d.files.installer))
    return failDownload(d, QStringLiteral("无法替换文件：") + d.files.installer);
  if (!d.partial.rename(d.files.installer)) return failDownload(d, d.partial.errorString());

  d.over = true;
  page_.updateState(transferState(QStringLiteral("ready"), d.received, d.total));
  ready_(d.files.installer, d.done);
}

void UpdateWorker::failDownload(Download& d, const QString& message) {
  d.over = true;
  if (d.partial.isOpen()) d.partial.close();
  if (d.reply && d.reply->isRunning()) d.reply->abort();
  state_.downloading.exchange(false);
  page_.updateState(QJsonObject{{QStringLiteral("state"), QStringLiteral("error")}, {QStringLiteral("message"), message}});
  d.done(failed(message));
}

}  // namespace quarn
