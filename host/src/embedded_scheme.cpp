/*
 * Registers the program's own URL scheme and answers each request on it from memory. Only GET
 * requests to the scheme's one host get an answer. Paths under the outbox prefix are handed out
 * once each from the bridge outbox, and only to requests coming from the app origin. Every other
 * path is served from the embedded files with its recorded MIME type. Each reply reads from a
 * parentless QBuffer that is deleted once its job is destroyed.
 */
#include "embedded_scheme.hpp"

#include "bridge_outbox.hpp"
#include "identity.hpp"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace quarn {

void EmbeddedScheme::registerScheme() {
  QWebEngineUrlScheme scheme(identity::scheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // A secure context with a stable origin; no access to file: URLs.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void EmbeddedScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  // Any method other than GET is denied before the host or path is looked at.
  if (job->requestMethod() != "GET") return job->fail(QWebEngineUrlRequestJob::RequestDenied);
  if (url.host() != QLatin1String(identity::schemeHost)) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  const QString path = resourcePath(url);
  if (outbox_ && path.startsWith(QLatin1String(BridgeOutbox::pathPrefix))) {
    // Only the workbench itself fetches its answers.
    if (job->initiator() != QUrl(identity::appOrigin())) return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    // When pathPrefix is a character array, sizeof counts its terminating NUL, hence the minus
    // one. What is left of the path after the prefix is the outbox key.
    auto bytes = outbox_->take(path.mid(int(sizeof BridgeOutbox::pathPrefix) - 1));
    // take removes the text, so a second fetch of the same path ends here as not found.
    if (!bytes) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    auto* buffer = new QBuffer;
    buffer->setData(std::move(*bytes));
    buffer->open(QIODevice::ReadOnly);
    // The job keeps reading from the buffer until it is destroyed. Only then is the buffer
    // scheduled for deletion.
    connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
    return job->reply(QByteArrayLiteral("text/plain;charset=utf-8"), buffer);
  }
  auto resource = files_.find(path);
  if (!resource) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  auto* buffer = new QBuffer;
  buffer->setData(resource->bytes);
  buffer->open(QIODevice::ReadOnly);
  connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
  // Files are served with the MIME type stored in their table entry.
  job->reply(resource->mimeType, buffer);
}

}  // namespace quarn
