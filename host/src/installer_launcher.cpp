/*
 * Builds the update launcher in layers. Each path becomes a PowerShell single-quoted literal, and
 * the literals fill a four-line install command. That command is encoded as base64 UTF-16LE and
 * embedded in a one-line script-host call that starts PowerShell hidden.
 */
#include "installer_launcher.hpp"

namespace quarn {

QString powerShellLiteral(const QString& text) {
  // PowerShell ends a single-quoted string at any of these quotes, the typographic
  // ones included; doubling one keeps it as a character. Nothing else is special.
  static const QString quotes = QStringLiteral("'\u2018\u2019\u201A\u201B");
  QString literal;
  literal.reserve(text.size() + 2);
  literal += QLatin1Char('\'');
  // Each quote character is emitted twice, so it's becomes 'it''s' and the string does not end
  // early.
  for (const QChar c : text) {
    literal += c;
    if (quotes.contains(c)) literal += c;
  }
  literal += QLatin1Char('\'');
  return literal;
}

QString installerCommand(const InstallerLaunch& launch) {
  const QString lineEnd = QStringLiteral("\r\n");
  // Two seconds pass before the installer starts; -PassThru yields the process object, so the
  // final Start-Process runs only after the installer has exited.
  return QStringLiteral("Start-Sleep -Seconds 2") + lineEnd +                                         //
         QStringLiteral("$p = Start-Process -FilePath ") + powerShellLiteral(launch.installer) +      //
         QStringLiteral(" -ArgumentList '/S',") + powerShellLiteral(QStringLiteral("/D=") + launch.programFolder) +  //
         QStringLiteral(" -PassThru") + lineEnd +                                                     //
         QStringLiteral("$p.WaitForExit()") + lineEnd +                                               //
         QStringLiteral("Start-Process -FilePath ") + powerShellLiteral(launch.programFile);
}

QByteArray encodedCommand(const QString& command) {
  QByteArray units;
  units.reserve(command.size() * 2);
  for (const QChar unit : command) {  // QString holds UTF-16 already, surrogate pairs included
    // Low byte first: 'A' (0x0041) becomes the bytes 0x41 0x00.
    units.append(static_cast<char>(unit.unicode() & 0xff));
    units.append(static_cast<char>(unit.unicode() >> 8));
  }
  return units.toBase64();
}

QByteArray windowsLauncherScript(const InstallerLaunch& launch) {
  // Run's 0 hides the window and False returns without waiting; the base64 text has no double
  // quotes, so it can sit inside the VBScript string unescaped.
  return QByteArrayLiteral(
             "CreateObject(\"WScript.Shell\").Run \"powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass "
             "-EncodedCommand ") +
         encodedCommand(installerCommand(launch)) + QByteArrayLiteral("\", 0, False\r\n");
}

}  // namespace quarn
