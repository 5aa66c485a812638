#include "web_page.hpp"

#include "identity.hpp"

#include <QWebEngineNewWindowRequest>

namespace quarn {

bool isAppUrl(const QUrl& url) {
  return url.scheme() == QLatin1String(identity::scheme) && url.host() == QLatin1String(identity::schemeHost);
}

bool opensInSystemBrowser(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

WebPage::WebPage(QWebEngineProfile* profile, Shell& shell, MessageBox& messages, QObject* parent)
    : QWebEnginePage(profile, parent), shell_(shell), messages_(messages) {
  // Links to new windows (target _blank, Ctrl or Shift held, window.open) open in the
  // system browser; the view never grows a second window.
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    const QUrl url = request.requestedUrl();
    if (opensInSystemBrowser(url)) shell_.openUrl(url.toString(QUrl::FullyEncoded));
  });
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (!isMainFrame || isAppUrl(url)) return true;
  // The main frame holds the command bridge, so it never leaves the program's origin;
  // a followed outside link opens in the system browser instead.
  if (type == NavigationTypeLinkClicked && opensInSystemBrowser(url))
    shell_.openUrl(url.toString(QUrl::FullyEncoded));
  return false;
}

void WebPage::javaScriptAlert(const QUrl&, const QString& message) {
  messages_.inform(QLatin1String(identity::productName), message);
}

bool WebPage::javaScriptConfirm(const QUrl&, const QString& message) {
  return messages_.confirm(QLatin1String(identity::productName), message);
}

}  // namespace quarn
