/*
 * Moves long texts from the page to the outbox by way of downloads. offer accepts only a download
 * from the watched page whose blob address and suggested name pass transferOf, sends it into the
 * private temporary folder under a random name and caps its size. Once the engine is done, finish
 * reads the file on a single pool thread, deletes it and hands the bytes to the outbox back on
 * this object's thread. Each transfer is reported through progressed as started, then done or
 * failed; a size over the limit fails without starting.
 */
#include "bridge_uploads.hpp"

#include "bridge_outbox.hpp"
#include "identity.hpp"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

namespace quarn {

namespace {

// Sixteen random bytes from the system generator become 32 hex digits, so the saved file's name
// owes nothing to the page.
QString newFileName() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

}  // namespace

BridgeUploads::BridgeUploads(BridgeOutbox& outbox, QWebEnginePage* page, std::function<bool()> pageTrusted,
                             QObject* parent)
    : QObject(parent),
      outbox_(outbox),
      page_(page),
      pageTrusted_(std::move(pageTrusted)),
      folder_(QDir::temp().filePath(QStringLiteral("quarn-uploads-XXXXXX"))) {
  // One reader thread reads finished files one after another, so two large texts are never read at
  // the same time.
  readers_.setMaxThreadCount(1);
}

// Waits for a reader still running, since its task uses this object.
BridgeUploads::~BridgeUploads() { readers_.waitForDone(); }

std::optional<QString> BridgeUploads::transferOf(const QUrl& url, const QString& suggestedName) {
  // A blob address carries the origin of the page that made it.
  const QString blobPrefix = QStringLiteral("blob:") + identity::appOrigin() + QLatin1Char('/');
  if (!url.toString().startsWith(blobPrefix)) return std::nullopt;
  // Example: "upload-ab12-7-0" passes. Upper-case letters, a missing part or a longer number fail,
  // and the whole matched name becomes the transfer.
  static const QRegularExpression name(QStringLiteral("^(upload-[0-9a-z]{1,40}-[0-9]{1,12}-[0-9]{1,4})$"));
  const auto match = name.match(suggestedName);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

void BridgeUploads::offer(QWebEngineDownloadRequest* request) {
  if (!request || !page_ || request->page() != page_ || !folder_.isValid()) return;
  if (pageTrusted_ && !pageTrusted_()) return;
  const auto transfer = transferOf(request->url(), request->suggestedFileName());
  if (!transfer) return;
  // A total over the limit is refused before anything is written. A total the engine does not know
  // yet passes here and is caught by the running count connected below.
  if (request->totalBytes() > BridgeOutbox::maxIncoming) {
    request->cancel();
    Q_EMIT progressed(*transfer, QStringLiteral("failed"));
    return;
  }
  request->setDownloadDirectory(folder_.path());
  request->setDownloadFileName(newFileName());
  connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, [request] {
    if (request->receivedBytes() > BridgeOutbox::maxIncoming) request->cancel();
  });
  connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this,
          [this, request, name = *transfer] { finish(request, name); });
  request->accept();
  Q_EMIT progressed(*transfer, QStringLiteral("started"));
}

void BridgeUploads::finish(QWebEngineDownloadRequest* request, const QString& transfer) {
  if (!request->isFinished()) return;
  const QString file = QDir(request->downloadDirectory()).filePath(request->downloadFileName());
  // The path is taken before the request is released, which happens here whatever the outcome.
  request->deleteLater();
  if (request->state() != QWebEngineDownloadRequest::DownloadCompleted) {
    QFile::remove(file);
    Q_EMIT progressed(transfer, QStringLiteral("failed"));
    return;
  }
  // Reading and decoding tens of megabytes would hold up the window.
  readers_.start([this, file, transfer] {
    QFile input(file);
    std::optional<QByteArray> text;
    if (input.open(QIODevice::ReadOnly)) {
      QByteArray bytes = input.readAll();
      if (input.error() == QFileDevice::NoError) text = std::move(bytes);
    }
    input.close();
    // The file is removed whether or not reading succeeded.
    QFile::remove(file);
    QMetaObject::invokeMethod(this, [this, transfer, text = std::move(text)]() mutable {
      // Back on this object's thread, the page is checked again, since it may have changed while
      // the file was read. A read error leaves text empty and so also fails.
      const bool ok = text && (!pageTrusted_ || pageTrusted_()) && outbox_.receiveBytes(transfer, std::move(*text));
      Q_EMIT progressed(transfer, ok ? QStringLiteral("done") : QStringLiteral("failed"));
    }, Qt::QueuedConnection);
  });
}

}  // namespace quarn
