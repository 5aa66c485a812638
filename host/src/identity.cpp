/*
 * Reads QUARN_WEBSITE_ROOT, trimmed, and falls back to the built-in root when it is blank, then
 * strips every trailing slash.
 */
#include "identity.hpp"

#include <QtGlobal>

namespace quarn::identity {

namespace {
constexpr char defaultWebsiteRoot[] = "https://quarn.vantri.example";
}

QString websiteRoot() {
  QString root = qEnvironmentVariable("QUARN_WEBSITE_ROOT").trimmed();
  if (root.isEmpty()) root = QLatin1String(defaultWebsiteRoot);
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root;
}

}  // namespace quarn::identity
