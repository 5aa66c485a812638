#include "update_files.hpp"

#include <QUrl>
#include <QtGlobal>

namespace quarn {

namespace {

constexpr char downloadFolderName[] = "quarn-update";
constexpr char fallbackInstallerName[] = "Quarn-setup.exe";

// A name taken from an address must stay inside the download folder.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

}  // namespace

bool isAllowedUpdateAddress(const QString& address, bool allowLoopbackHttp) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (address.startsWith(QLatin1String("https://"))) return true;
  return allowLoopbackHttp && address.startsWith(QLatin1String("http://")) &&
         url.host() == QLatin1String("127.0.0.1") && url.userInfo().isEmpty();
}

bool loopbackHttpAllowedByEnvironment() { return qEnvironmentVariable("QUARN_ALLOW_LOOPBACK_HTTP") == QLatin1String("1"); }

QString refusedAddressText() { return QStringLiteral("只允许 https:// 地址"); }

std::optional<QString> installerAddress(const UpdateRecord& record, const QString& websiteRoot) {
  if (!record.url.isEmpty() && record.url.startsWith(QLatin1String("http"))) return record.url;
  if (record.version.isEmpty() && record.url.isEmpty()) return std::nullopt;
  return websiteRoot + QStringLiteral("/downloads/Quarn-") + record.version + QStringLiteral("-setup.exe");
}

InstallerFiles installerFiles(const QString& tempFolder, const QString& address) {
  InstallerFiles files;
  files.folder = tempFolder + QLatin1Char('/') + QLatin1String(downloadFolderName);
  QString name = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
  if (!isPlainFileName(name)) name = QLatin1String(fallbackInstallerName);
  files.installer = files.folder + QLatin1Char('/') + name;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  files.partial = files.folder + QLatin1Char('/') + (dot < 0 ? name + QStringLiteral(".part") : name.left(dot + 1) + QStringLiteral("part"));
  // An installer that itself ends in ".part" must not be its own partial file.
  if (files.partial == files.installer) files.partial += QStringLiteral(".part");
  return files;
}

}  // namespace quarn
