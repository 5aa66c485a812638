#include "update_worker.hpp"

#include "identity.hpp"
#include "page_calls.hpp"
#include "update_files.hpp"
#include "update_manifest.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>

#include <algorithm>
#include <memory>

namespace quarn {

namespace {

constexpr int progressIntervalMs = 150;
// A request that moves no byte for this long is given up.
constexpr int transferTimeoutMs = 30000;
constexpr int maxRedirects = 10;
// What the network layer may hold of a download before it waits for the disk, and
// the most read from it at once: memory stays bounded whatever the body's size.
constexpr qint64 readBufferBytes = qint64(4) << 20;
constexpr qint64 writeBlockBytes = qint64(1) << 20;
// Enough of the file's start to tell a package from anything else.
constexpr qsizetype headBytes = 64;
constexpr char refusedRedirect[] = "quarnRefusedRedirect";
constexpr char manifestTooLarge[] = "quarnManifestTooLarge";
constexpr char redirectCount[] = "quarnRedirects";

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

QString redirectLoopText() { return QStringLiteral("重定向形成循环或次数过多"); }

// Why a reply brought no usable body, if it did not: a redirect to a refused
// address, a redirect loop, a status outside 2xx or a network failure. `lead`
// begins every text but the status one, which begins with `statusLead`.
std::optional<QString> transferProblem(QNetworkReply* reply, const QString& lead, const QString& statusLead) {
  const QString refused = reply->property(refusedRedirect).toString();
  if (!refused.isEmpty()) return lead + refused;
  // Qt 6.4 ends some redirect loops early, without an error and with the status
  // of no real answer (1xx or 3xx).
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool unanswered = status < 200 || (status >= 300 && status < 400);
  if (reply->error() == QNetworkReply::TooManyRedirectsError || reply->property(redirectCount).toInt() > maxRedirects ||
      (reply->property(redirectCount).toInt() > 0 && unanswered && reply->error() == QNetworkReply::NoError))
    return lead + redirectLoopText();
  if (const auto status = badStatus(reply)) return statusLead + QString::number(*status);
  if (reply->error() != QNetworkReply::NoError) return lead + reply->errorString();
  return std::nullopt;
}

QString downloadLead() { return QStringLiteral("下载失败："); }
QString diskFullText() { return downloadLead() + QStringLiteral("磁盘空间不足"); }

// A failed write says "disk full" when that is what it was.
QString writeFailureText(const QFile& file) {
  if (file.error() == QFileDevice::ResourceError) return diskFullText();
  const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
  if (storage.isValid() && storage.bytesAvailable() == 0) return diskFullText();
  return file.errorString();
}

}  // namespace

struct UpdateWorker::Download {
  QNetworkReply* reply = nullptr;
  InstallerFiles files;
  QString expectedSha256;
  qint64 expectedSize = 0;  // from the manifest; 0 when it gives none
  qint64 limit = 0;         // the body may not grow beyond this
  UpdateService::Answer done;
  QFile partial;
  QCryptographicHash hash{QCryptographicHash::Sha256};
  QByteArray head;  // the file's first bytes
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
  // The redirects are counted here: at its own limit Qt 6.4 ends the reply without
  // an error and with a meaningless status.
  request.setMaximumRedirectsAllowed(maxRedirects + 2);
  request.setTransferTimeout(transferTimeoutMs);
  QNetworkReply* reply = network_->get(request);
  reply->setReadBufferSize(manifest ? maxManifestBytes + 1 : readBufferBytes);
  const bool allowLoopback = places_.allowLoopbackHttp;
  connect(reply, &QNetworkReply::redirected, reply, [reply, allowLoopback](const QUrl& target) {
    const int redirects = reply->property(redirectCount).toInt() + 1;
    reply->setProperty(redirectCount, redirects);
    if (redirects > maxRedirects) {
      reply->abort();
    } else if (const auto problem = updateAddressProblem(target.toString(QUrl::FullyEncoded), allowLoopback)) {
      reply->setProperty(refusedRedirect, *problem);
      reply->abort();
    } else {
      Q_EMIT reply->redirectAllowed();
    }
  });
  return reply;
}

// ---- check

void UpdateWorker::check(bool manual) {
  if (state_.checking.exchange(true) && !manual) return;
  page_.updateState(checkState(QStringLiteral("checking"), manual));

  const QString address = places_.websiteRoot + QStringLiteral("/version.json");
  if (const auto problem = updateAddressProblem(address, places_.allowLoopbackHttp)) {
    state_.checking.exchange(false);
    QJsonObject error = checkState(QStringLiteral("error"), manual);
    error.insert(QStringLiteral("message"), QStringLiteral("网络请求失败：") + *problem);
    page_.updateState(error);
    return;
  }
  QNetworkReply* reply = get(address, true);
  // The body is collected as it comes and given up once it is larger than any manifest.
  auto body = std::make_shared<QByteArray>();
  connect(reply, &QNetworkReply::readyRead, this, [reply, body] {
    if (reply->property(manifestTooLarge).toBool()) return;
    *body += reply->read(maxManifestBytes + 1 - body->size());
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (body->size() > maxManifestBytes || declared > maxManifestBytes) {
      reply->setProperty(manifestTooLarge, true);
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, body, manual] {
    if (!reply->property(manifestTooLarge).toBool() && reply->error() == QNetworkReply::NoError)
      *body += reply->read(maxManifestBytes + 1 - body->size());
    onCheckFinished(reply, *body, manual);
  });
}

void UpdateWorker::onCheckFinished(QNetworkReply* reply, const QByteArray& body, bool manual) {
  reply->deleteLater();
  ManifestReading reading;
  if (reply->property(manifestTooLarge).toBool()) {
    reading.error = manifestTooLargeText();
  } else if (const auto problem = transferProblem(reply, QStringLiteral("网络请求失败："), QStringLiteral("服务器返回 HTTP "))) {
    reading.error = *problem;
  } else {
    reading = readManifest(body, places_.websiteRoot);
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
  const std::optional<QString> address = installerAddress(update, places_.websiteRoot, places_.packageSuffix);
  if (!address) {
    state_.downloading.exchange(false);
    return done(failed(QStringLiteral("版本信息不完整")));
  }

  auto download = std::make_shared<Download>();
  download->expectedSha256 = update.sha256;
  download->expectedSize = update.size;
  download->limit = update.size > 0 ? std::min(update.size, places_.downloadLimit) : places_.downloadLimit;
  download->done = done;
  if (const auto problem = updateAddressProblem(*address, places_.allowLoopbackHttp))
    return failDownload(*download, downloadLead() + *problem);
  const std::optional<QString> name = installerFileName(*address, places_.packageSuffix);
  if (!name) return failDownload(*download, downloadLead() + rejectedNameText());
  download->files = installerFiles(places_.tempFolder, *name);
  if (update.size > places_.downloadLimit) return failDownload(*download, tooLargeText(*download));

  download->reply = get(*address, false);
  // The reply keeps its download record alive until it is deleted.
  connect(download->reply, &QNetworkReply::readyRead, this, [this, download] { onDownloadData(*download); });
  connect(download->reply, &QNetworkReply::finished, this, [this, download] {
    download->reply->deleteLater();
    onDownloadFinished(*download);
  });
}

QString UpdateWorker::tooLargeText(const Download& d) const {
  // A body that outgrows the manifest's size is not the installer it describes.
  if (d.expectedSize > 0 && d.expectedSize <= places_.downloadLimit) return sizeMismatchText();
  return downloadLead() + QStringLiteral("安装包超过 %1 MB 的大小上限").arg(places_.downloadLimit / (1024 * 1024));
}

QString UpdateWorker::sizeMismatchText() { return downloadLead() + QStringLiteral("安装包大小与更新信息不符"); }

std::optional<QString> UpdateWorker::startFile(Download& d) {
  const qint64 declared = std::max<qint64>(0, d.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  if (declared > d.limit) return tooLargeText(d);
  if (d.expectedSize > 0 && declared > 0 && declared != d.expectedSize) return sizeMismatchText();
  if (!QDir().mkpath(d.files.folder)) return QStringLiteral("无法创建文件夹：") + d.files.folder;
  // Refused before the first byte when the disk cannot hold what is announced.
  const QStorageInfo storage(d.files.folder);
  const qint64 announced = declared > 0 ? declared : d.expectedSize;
  if (storage.isValid() && storage.bytesAvailable() >= 0 && announced > storage.bytesAvailable()) return diskFullText();
  d.partial.setFileName(d.files.partial);
  if (!d.partial.open(QIODevice::WriteOnly | QIODevice::Truncate)) return d.partial.errorString();
  d.total = declared;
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
  while (d.reply->bytesAvailable() > 0) {
    const QByteArray block = d.reply->read(writeBlockBytes);
    if (block.isEmpty()) break;
    if (d.received + block.size() > d.limit) return failDownload(d, tooLargeText(d));
    if (d.head.size() < headBytes) d.head += block.left(headBytes - d.head.size());
    if (d.partial.write(block) != block.size()) return failDownload(d, writeFailureText(d.partial));
    d.hash.addData(block);
    d.received += block.size();
  }
  if (d.progressClock.elapsed() >= progressIntervalMs) {
    page_.updateState(transferState(QStringLiteral("progress"), d.received, d.total));
    d.progressClock.restart();
  }
}

void UpdateWorker::onDownloadFinished(Download& d) {
  if (d.over) return;
  if (const auto problem = transferProblem(d.reply, downloadLead(), downloadLead() + QStringLiteral("服务器返回 HTTP ")))
    return failDownload(d, *problem);
  if (!d.started) {
    if (const auto failure = startFile(d)) return failDownload(d, *failure);
  }
  onDownloadData(d);  // whatever arrived with the end of the body
  if (d.over) return;
  if (!d.partial.flush()) return failDownload(d, writeFailureText(d.partial));
  d.partial.close();

  if (d.expectedSize > 0 && d.received != d.expectedSize) return failDownload(d, sizeMismatchText());
  if (!looksLikeInstaller(d.head, places_.packageSuffix)) return failDownload(d, downloadLead() + notAnInstallerText());
  // A digest from the manifest must match before the file may run.
  if (!d.expectedSha256.isEmpty() && QString::fromLatin1(d.hash.result().toHex()) != d.expectedSha256)
    return failDownload(d, QStringLiteral("安装包校验失败，已删除下载的文件"));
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
  // Nothing half-written is left behind.
  if (d.started) QFile::remove(d.files.partial);
  state_.downloading.exchange(false);
  page_.updateState(QJsonObject{{QStringLiteral("state"), QStringLiteral("error")}, {QStringLiteral("message"), message}});
  d.done(failed(message));
}

}  // namespace quarn
