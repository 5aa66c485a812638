#pragma once
// Where an update comes from and where it goes: the addresses the update service may
// fetch, the installer's download address, its file name and its files in the
// temporary folder.
#include "update_state.hpp"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quarn {

// Only https:// addresses are fetched: the download is run as a program. Plain
// http:// to 127.0.0.1 is allowed as well when allowLoopbackHttp is set (tests).
bool isAllowedUpdateAddress(const QString& address, bool allowLoopbackHttp);
// Nothing when the address may be fetched; otherwise why not: an address that is
// not one at all (invalidAddressText) or one that is not https (refusedAddressText).
std::optional<QString> updateAddressProblem(const QString& address, bool allowLoopbackHttp);
// QUARN_ALLOW_LOOPBACK_HTTP=1 in the environment.
bool loopbackHttpAllowedByEnvironment();
QString refusedAddressText();
QString invalidAddressText();

// The record's own address when it is an http(s) address, else the website's
// /downloads/Quarn-<version>-setup<suffix>; nothing when the record names neither.
std::optional<QString> installerAddress(const UpdateRecord& record, const QString& websiteRoot,
                                        const QString& packageSuffix);

// What the installer file must end with here: ".exe" on Windows, ".deb" elsewhere.
QString platformPackageSuffix();
// A name made only of [A-Za-z0-9._-], starting with a letter or digit and ending in
// the package suffix (any case): it reaches the system's shell and opener.
bool isAcceptedInstallerName(const QString& name, const QString& packageSuffix);
// The last piece of the address's path (query and fragment are not part of it), or
// "Quarn-setup" + suffix when the path gives none; nothing when the name is refused.
std::optional<QString> installerFileName(const QString& address, const QString& packageSuffix);
// True when the file's first bytes are those of the platform's package: a Windows
// program ("MZ") for ".exe", a Debian archive for ".deb".
bool looksLikeInstaller(const QByteArray& head, const QString& packageSuffix);
// Nothing when the file at `path` has an accepted name and a package's first bytes;
// otherwise the reason it must not be handed on.
std::optional<QString> installerFileProblem(const QString& path, const QString& packageSuffix);
QString rejectedNameText();
QString notAnInstallerText();

struct InstallerFiles {
  QString folder;     // <temp>/quarn-update
  QString installer;  // the finished download
  QString partial;    // written while downloading, renamed to installer at the end
};
// `name` is an accepted installer name.
InstallerFiles installerFiles(const QString& tempFolder, const QString& name);

}  // namespace quarn
