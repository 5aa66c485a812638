#pragma once
// The workbench page: stays on the program's own origin, hands outside links to the
// system browser, and shows alert and confirm as native message boxes.
#include "platform/message_box.hpp"
#include "platform/shell.hpp"

#include <QWebEnginePage>

namespace quarn {

bool isAppUrl(const QUrl& url);
// Addresses the system shell opens for a link: http, https, mailto and tel.
bool opensInSystemBrowser(const QUrl& url);

class WebPage : public QWebEnginePage {
  Q_OBJECT
 public:
  WebPage(QWebEngineProfile* profile, Shell& shell, MessageBox& messages, QObject* parent = nullptr);

  bool isShowingApp() const { return isAppUrl(url()); }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;

 private:
  Shell& shell_;
  MessageBox& messages_;
};

}  // namespace quarn
