/*
 * Opens addresses through Qt's desktop services.
 */
#include "platform/qt_shell.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace quarn {

std::optional<QString> QtShell::openUrl(const QString& url) {
  // Strict parsing refuses malformed addresses before the system sees them.
  const QUrl address(url, QUrl::StrictMode);
  if (!address.isValid()) return QStringLiteral("链接格式不正确");
  if (!QDesktopServices::openUrl(address)) return QStringLiteral("系统无法打开该链接");
  return std::nullopt;
}

}  // namespace quarn
