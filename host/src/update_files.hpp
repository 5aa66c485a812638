#pragma once
// Where an update comes from and where it goes: the addresses the update service may
// fetch, the installer's download address, and its files in the temporary folder.
#include "update_state.hpp"

#include <QString>

#include <optional>

namespace quarn {

// Only https:// addresses are fetched: the download is run as a program. Plain
// http:// to 127.0.0.1 is allowed as well when allowLoopbackHttp is set (tests).
bool isAllowedUpdateAddress(const QString& address, bool allowLoopbackHttp);
// QUARN_ALLOW_LOOPBACK_HTTP=1 in the environment.
bool loopbackHttpAllowedByEnvironment();
// The refusal text for an address isAllowedUpdateAddress turned down.
QString refusedAddressText();

// The record's own address when it is an http(s) address, else the website's
// /downloads/Quarn-<version>-setup.exe; nothing when the record names neither.
std::optional<QString> installerAddress(const UpdateRecord& record, const QString& websiteRoot);

struct InstallerFiles {
  QString folder;     // <temp>/quarn-update
  QString installer;  // the finished download
  QString partial;    // written while downloading, renamed to installer at the end
};
InstallerFiles installerFiles(const QString& tempFolder, const QString& address);

}  // namespace quarn
