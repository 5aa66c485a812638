#pragma once
// The network side of the update service, living on its own thread: fetches the
// manifest and downloads the installer with Qt Network.
#include "update_service.hpp"

#include <QNetworkAccessManager>
#include <QObject>

namespace quarn {

class UpdateWorker : public QObject {
  Q_OBJECT
 public:
  using Ready = std::function<void(const QString& installer, const UpdateService::Answer& done)>;

  UpdateWorker(UpdateState& state, PageCalls& page, UpdatePlaces places, Ready ready);

  // Both run on the worker's thread.
  void check(bool manual);
  void install(const UpdateRecord& update, const UpdateService::Answer& done);

 private:
  struct Download;
  QNetworkReply* get(const QString& address, bool manifest);
  void onCheckFinished(QNetworkReply* reply, const QByteArray& body, bool manual);
  void onDownloadData(Download& download);
  void onDownloadFinished(Download& download);
  void failDownload(Download& download, const QString& message);
  std::optional<QString> startFile(Download& download);
  QString tooLargeText(const Download& download) const;
  static QString sizeMismatchText();

  UpdateState& state_;
  PageCalls& page_;
  UpdatePlaces places_;
  Ready ready_;
  QNetworkAccessManager* network_;
};

}  // namespace quarn
