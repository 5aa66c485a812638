#include "installer_launcher.hpp"

namespace quarn {

QString installerCommand(const InstallerLaunch& launch) {
  const QString lineEnd = QStringLiteral("\r\n");
  return QStringLiteral("Start-Sleep -Seconds 2") + lineEnd +                                     //
         QStringLiteral("$p = Start-Process -FilePath \"") + launch.installer +                   //
         QStringLiteral("\" -ArgumentList '/S','/D=") + launch.programFolder +                    //
         QStringLiteral("' -PassThru") + lineEnd +                                                //
         QStringLiteral("$p.WaitForExit()") + lineEnd +                                           //
         QStringLiteral("Start-Process -FilePath \"") + launch.programFile + QLatin1Char('"');
}

QByteArray encodedCommand(const QString& command) {
  QByteArray units;
  units.reserve(command.size() * 2);
  for (const QChar unit : command) {  // QString holds UTF-16 already, surrogate pairs included
    units.append(static_cast<char>(unit.unicode() & 0xff));
    units.append(static_cast<char>(unit.unicode() >> 8));
  }
  return units.toBase64();
}

QByteArray windowsLauncherScript(const InstallerLaunch& launch) {
  return QByteArrayLiteral(
             "CreateObject(\"WScript.Shell\").Run \"powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass "
             "-EncodedCommand ") +
         encodedCommand(installerCommand(launch)) + QByteArrayLiteral("\", 0, False\r\n");
}

}  // namespace quarn
