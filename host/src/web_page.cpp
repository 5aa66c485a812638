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

FileFilter chooserFilter(const QStringList& acceptedTypes) {
  static const QList<QPair<QString, QStringList>> mimeExtensions = {
      {QStringLiteral("text/csv"), {QStringLiteral("csv")}},
      {QStringLiteral("text/tab-separated-values"), {QStringLiteral("tsv")}},
      {QStringLiteral("text/plain"), {QStringLiteral("txt")}},
      {QStringLiteral("application/json"), {QStringLiteral("json")}},
      {QStringLiteral("image/png"), {QStringLiteral("png")}},
      {QStringLiteral("image/jpeg"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
      {QStringLiteral("image/webp"), {QStringLiteral("webp")}},
      {QStringLiteral("image/bmp"), {QStringLiteral("bmp")}},
  };
  QStringList extensions;
  bool pictures = false;
  for (const QString& type : acceptedTypes) {
    const QString t = type.trimmed().toLower();
    if (t.startsWith(QLatin1Char('.')) && t.size() > 1) {
      extensions << t.mid(1);
      continue;
    }
    if (t.startsWith(QLatin1String("image/"))) pictures = true;
    for (const auto& [mime, list] : mimeExtensions)
      if (t == mime) extensions << list;
  }
  extensions.removeDuplicates();
  if (pictures) return {QStringLiteral("图片"), extensions};
  if (extensions.contains(QLatin1String("csv")) || extensions.contains(QLatin1String("tsv")))
    return {QStringLiteral("CSV / TSV 表格"), extensions};
  return {QStringLiteral("文件"), extensions};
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

// One file at a time, through the host's dialogs, so a chooser opens in the folder last
// used for its kind of file.
QStringList WebPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                 const QStringList& acceptedMimeTypes) {
  if (!dialogs_) return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
  const FileFilter filter = chooserFilter(acceptedMimeTypes);
  const QString title = filter.name == QLatin1String("图片")             ? QStringLiteral("选择图片")
                        : filter.name == QLatin1String("CSV / TSV 表格") ? QStringLiteral("导入 CSV / TSV")
                                                                          : QStringLiteral("选择文件");
  const auto chosen = dialogs_->openFile(title, filter);
  return chosen ? QStringList{*chosen} : QStringList{};
}

}  // namespace quarn
