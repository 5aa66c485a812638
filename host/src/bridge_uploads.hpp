#pragma once
// Long argument texts the page hands over as downloads of its own blobs: the web engine
// writes them to a private folder off the GUI thread at disk speed, where the web
// channel would carry them at a few megabytes a second and stall the page meanwhile.
// The page names each download after the transfer its command will refer to; the text
// then waits in the outbox like one sent in pieces.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <optional>

class QWebEngineDownloadRequest;

namespace quarn {

class BridgeOutbox;

class BridgeUploads : public QObject {
  Q_OBJECT
 public:
  // pageTrusted tells whether the page now shown is the program's own.
  BridgeUploads(BridgeOutbox& outbox, QWebEnginePage* page, std::function<bool()> pageTrusted,
                QObject* parent = nullptr);
  ~BridgeUploads() override;

  // Takes a download that is one of the page's uploads; any other is left alone (and so
  // refused by the engine).
  void offer(QWebEngineDownloadRequest* request);

  // The transfer a download stands for: a blob of the program's own origin named
  // "upload-<load>-<call>-<member>"; nullopt for anything else.
  static std::optional<QString> transferOf(const QUrl& url, const QString& suggestedName);

 Q_SIGNALS:
  // "started" once the engine writes it, then "done" (the text waits in the outbox) or
  // "failed".
  void progressed(const QString& transfer, const QString& stage);

 private:
  void finish(QWebEngineDownloadRequest* request, const QString& transfer);

  BridgeOutbox& outbox_;
  QPointer<QWebEnginePage> page_;
  std::function<bool()> pageTrusted_;
  QTemporaryDir folder_;
  QThreadPool readers_;
};

}  // namespace quarn
