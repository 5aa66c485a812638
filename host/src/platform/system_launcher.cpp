/*
 * Hands the installer to the system after installerFileProblem checks it against the platform's
 * package suffix; each branch answers the first problem it meets, or nothing once the script or
 * process is handed over.
 */
#include "platform/system_launcher.hpp"

#include "update_files.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace quarn {

#ifdef Q_OS_WIN

// The script text comes from windowsLauncherScript; it is written to the temporary folder,
// replacing any earlier one, then opened through the system shell, which runs it by its type.
std::optional<QString> SystemLauncher::launch(const InstallerLaunch& launch, const QString& tempFolder) {
  if (const auto problem = installerFileProblem(launch.installer, platformPackageSuffix())) return problem;
  const QString script = tempFolder + QStringLiteral("/quarn-update-run.vbs");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return file.errorString();
  const QByteArray text = windowsLauncherScript(launch);
  if (file.write(text) != text.size() || !file.flush()) return file.errorString();
  file.close();
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(script))) return QStringLiteral("系统无法运行安装脚本");
  return std::nullopt;
}

#else

std::optional<QString> SystemLauncher::launch(const InstallerLaunch& launch, const QString&) {
  // The desktop's opener runs whatever it is given by its type: only a package goes.
  if (const auto problem = installerFileProblem(launch.installer, platformPackageSuffix())) return problem;
  // $1 is this process, $2 the installer; both travel as arguments, never as script text.
  static const QString script = QStringLiteral(
      "while kill -0 \"$1\" 2>/dev/null; do sleep 0.5; done; exec xdg-open \"$2\"");
  // With sh -c the third argument becomes $0, so the process id and installer path arrive as $1
  // and $2.
  const bool started = QProcess::startDetached(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), script, QStringLiteral("quarn-update"),
       QString::number(QCoreApplication::applicationPid()), launch.installer});
  if (!started) return QStringLiteral("系统无法运行安装脚本");
  return std::nullopt;
}

#endif

}  // namespace quarn
