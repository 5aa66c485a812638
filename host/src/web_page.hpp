#pragma once
// The workbench page: stays on the program's own origin, hands outside links to the
// system browser, and shows alert and confirm as native message boxes.
#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/shell.hpp"

#include <QWebEnginePage>

namespace quarn {

bool isAppUrl(const QUrl& url);
// Addresses the system shell opens for a link: http, https, mailto and tel.
bool opensInSystemBrowser(const QUrl& url);

// The filter of a page's file chooser from its accepted types (".csv", "text/csv",
// "image/png", ...), named for what it picks: tables to import, pictures, or files.
FileFilter chooserFilter(const QStringList& acceptedTypes);

class WebPage : public QWebEnginePage {
  Q_OBJECT
 public:
  WebPage(QWebEngineProfile* profile, Shell& shell, MessageBox& messages, QObject* parent = nullptr);

  bool isShowingApp() const { return isAppUrl(url()); }

  // The page's file choosers (CSV import, gel pictures) open through these dialogs.
  void setFileDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                          const QStringList& acceptedMimeTypes) override;

 private:
  Shell& shell_;
  MessageBox& messages_;
  Dialogs* dialogs_ = nullptr;
};

}  // namespace quarn
