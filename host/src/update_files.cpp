/*
 * Applies the update rules. Addresses must pass the https check, and the installer's address comes
 * from the manifest record or the website pattern. Its file name is taken from that address and
 * checked against a narrow character rule, and its first bytes are compared with the platform's
 * package header. The temporary download folder holds the finished installer and its partial file.
 */
#include "update_files.hpp"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>

namespace quarn {

namespace {

constexpr char downloadFolderName[] = "quarn-update";
constexpr char fallbackInstallerStem[] = "Quarn-setup";

}  // namespace

std::optional<QString> updateAddressProblem(const QString& address, bool allowLoopbackHttp) {
  // Strict parsing refuses malformed text, and an address without a host is invalid before its
  // scheme is even looked at.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return invalidAddressText();
  // The prefix is matched case-sensitively, so only the lower-case scheme passes.
  if (address.startsWith(QLatin1String("https://"))) return std::nullopt;
  if (allowLoopbackHttp && address.startsWith(QLatin1String("http://")) &&
      url.host() == QLatin1String("127.0.0.1") && url.userInfo().isEmpty())
    return std::nullopt;
  return refusedAddressText();
}

bool isAllowedUpdateAddress(const QString& address, bool allowLoopbackHttp) {
  return !updateAddressProblem(address, allowLoopbackHttp);
}

bool loopbackHttpAllowedByEnvironment() { return qEnvironmentVariable("QUARN_ALLOW_LOOPBACK_HTTP") == QLatin1String("1"); }

QString refusedAddressText() { return QStringLiteral("只允许 https:// 地址"); }
QString invalidAddressText() { return QStringLiteral("更新地址无效"); }
QString rejectedNameText() { return QStringLiteral("安装包文件名不符合要求"); }
QString notAnInstallerText() { return QStringLiteral("下载的文件不是安装包"); }

std::optional<QString> installerAddress(const UpdateRecord& record, const QString& websiteRoot,
                                        const QString& packageSuffix) {
  // An address that begins with "http" is returned as it stands; the address rule is applied later
  // by the download.
  if (!record.url.isEmpty() && record.url.startsWith(QLatin1String("http"))) return record.url;
  if (record.version.isEmpty() && record.url.isEmpty()) return std::nullopt;
  // With version "1.2.0" and suffix ".exe" this gives the root +
  // "/downloads/Quarn-1.2.0-setup.exe".
  return websiteRoot + QStringLiteral("/downloads/Quarn-") + record.version + QStringLiteral("-setup") + packageSuffix;
}

QString platformPackageSuffix() {
#ifdef Q_OS_WIN
  return QStringLiteral(".exe");
#else
  return QStringLiteral(".deb");
#endif
}

bool isAcceptedInstallerName(const QString& name, const QString& packageSuffix) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
  // The name must be longer than the suffix, so ".exe" alone is refused. A leading dot or dash
  // fails the pattern, and names are capped at 255 characters.
  return name.size() > packageSuffix.size() && name.size() <= 255 && allowed.match(name).hasMatch() &&
         name.endsWith(packageSuffix, Qt::CaseInsensitive);
}

std::optional<QString> installerFileName(const QString& address, const QString& packageSuffix) {
  // The last piece as it stands in the address, decoded only then: an encoded "/"
  // stays inside the name, where the rule refuses it.
  const QString path = QUrl(address).path(QUrl::FullyEncoded);
  // Without any "/", lastIndexOf gives -1 and the whole path is taken. For "/dl/a%2Fb.exe" the
  // decoded name is "a/b.exe", which the rule refuses.
  QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
  // An empty path or one ending in "/" falls back to "Quarn-setup" plus the suffix.
  if (name.isEmpty()) name = QLatin1String(fallbackInstallerStem) + packageSuffix;
  if (!isAcceptedInstallerName(name, packageSuffix)) return std::nullopt;
  return name;
}

bool looksLikeInstaller(const QByteArray& head, const QString& packageSuffix) {
  // Suffixes compare in any case; a suffix other than these two never looks like an installer.
  if (packageSuffix.compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0) return head.startsWith("MZ");
  if (packageSuffix.compare(QLatin1String(".deb"), Qt::CaseInsensitive) == 0)
    return head.startsWith("!<arch>\ndebian-binary");
  return false;
}

std::optional<QString> installerFileProblem(const QString& path, const QString& packageSuffix) {
  if (!isAcceptedInstallerName(QFileInfo(path).fileName(), packageSuffix)) return rejectedNameText();
  QFile file(path);
  // A file that cannot be opened is refused with the system's reason.
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  // At most 64 bytes are read; a shorter file simply fails the prefix match.
  if (!looksLikeInstaller(file.read(64), packageSuffix)) return notAnInstallerText();
  return std::nullopt;
}

InstallerFiles installerFiles(const QString& tempFolder, const QString& name) {
  InstallerFiles files;
  files.folder = tempFolder + QLatin1Char('/') + QLatin1String(downloadFolderName);
  files.installer = files.folder + QLatin1Char('/') + name;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // The last extension is replaced: "Quarn-1.2.exe" gives "Quarn-1.2.part", and "setup" without a
  // dot gives "setup.part". For "x.part" both would be equal, so the partial becomes
  // "x.part.part".
  files.partial = files.folder + QLatin1Char('/') + (dot < 0 ? name + QStringLiteral(".part") : name.left(dot + 1) + QStringLiteral("part"));
  // An installer that itself ends in ".part" must not be its own partial file.
  if (files.partial == files.installer) files.partial += QStringLiteral(".part");
  return files;
}

}  // namespace quarn
