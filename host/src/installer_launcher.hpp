#pragma once
// The texts of the Windows installer launcher: a one-line script for the system's
// script host that starts a hidden PowerShell, which waits, runs the installer
// silently into the program's folder and then starts the program again.
#include <QByteArray>
#include <QString>

namespace quarn {

struct InstallerLaunch {
  QString installer;      // full path of the downloaded installer
  QString programFolder;  // where the installer puts the program (may be empty)
  QString programFile;    // the program to start again afterwards
};

// `text` as a single-quoted PowerShell string: nothing in it is expanded.
QString powerShellLiteral(const QString& text);
// The PowerShell command, four lines joined by CR LF; every path is a literal.
QString installerCommand(const InstallerLaunch& launch);
// UTF-16 little-endian code units in base64: the form -EncodedCommand takes.
QByteArray encodedCommand(const QString& command);
// The launcher script, "quarn-update-run.vbs" in the temporary folder.
QByteArray windowsLauncherScript(const InstallerLaunch& launch);

}  // namespace quarn
