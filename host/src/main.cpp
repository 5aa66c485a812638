// Quarn desktop host: one window around the embedded workbench page, or, as
// `quarn render`, the same page without a display re-rendering a project file.
#include "command_line.hpp"
#include "embedded_scheme.hpp"
#include "host_app.hpp"
#include "identity.hpp"
#include "instance_channel.hpp"
#include "page_started.hpp"
#include "platform/system_facilities.hpp"
#include "project_render.hpp"
#include "render_facilities.hpp"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

void prepareWebEngineEnvironment() {
#ifndef Q_OS_WIN
  // As root the engine refuses to start with its sandbox on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
  // The inspector port has no authentication: only on request, and only on loopback.
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  bool valid = false;
  const int port = qEnvironmentVariable("QUARN_REMOTE_DEBUG_PORT").toInt(&valid);
  if (valid && port > 0 && port < 65536)
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(port));
  // The workbench is a document-like page: software compositing draws it well and
  // spares the OpenGL stack (about 70 MB, and start-up time, where GL is itself
  // software). QT_QUICK_BACKEND=rhi brings the GPU path back.
  if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
}

void printText(FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

int runRender(const quarn::RenderRequest& request) {
  if (const auto error = quarn::renderPreflight(request)) {
    printText(stderr, QStringLiteral("quarn render: %1\n").arg(*error));
    return 1;
  }
  quarn::RenderFacilities facilities(request.outputFolder);
  quarn::HostApp host(facilities.facilities(), quarn::HostMode::Render);
  host.allowChosen(request.projectFile);
  quarn::ProjectRender render(host.page(), request);
  QObject::connect(&render, &quarn::ProjectRender::finished, [](int code) { QCoreApplication::exit(code); });
  quarn::whenPageStarted(host.page(), [&render](bool ok) { render.pageStarted(ok); });
  if (!host.start()) return 1;
  return QCoreApplication::exec();
}

int runDesktop(quarn::InstanceChannel& channel, const QStringList& files) {
  quarn::SystemFacilities facilities;
  quarn::HostApp host(facilities.facilities());
  channel.listen();
  QObject::connect(&channel, &quarn::InstanceChannel::filesHandedOver,
                   [&host](const QStringList& paths) { host.openFiles(paths); });
  if (!host.start()) return 1;
  if (!files.isEmpty()) host.openFiles(files);
  const int code = QCoreApplication::exec();
  if (code != 0) std::fputs("error while running Quarn application\n", stderr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // What needs no window is answered before the application exists, without a display.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const quarn::CommandLine line = quarn::parseCommandLine(arguments, QDir::currentPath());
  switch (line.action) {
    case quarn::CommandLine::Action::Version:
      printText(stdout, QStringLiteral("quarn %1\n").arg(QLatin1String(quarn::identity::version)));
      return 0;
    case quarn::CommandLine::Action::Help:
      printText(stdout, quarn::usageText());
      return 0;
    case quarn::CommandLine::Action::Invalid:
      printText(stderr, QStringLiteral("quarn: %1\n\n%2").arg(line.error, quarn::usageText()));
      return 2;
    case quarn::CommandLine::Action::Render:
      // A render draws off screen.
      if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
      break;
    case quarn::CommandLine::Action::Desktop:
      break;
  }

  QCoreApplication::setApplicationName(QLatin1String(quarn::identity::productName));
  QCoreApplication::setApplicationVersion(QLatin1String(quarn::identity::version));
  // A program already running for this user takes the files; this launch then ends
  // before it opens a display.
  std::optional<quarn::InstanceChannel> channel;
  if (line.action == quarn::CommandLine::Action::Desktop) {
    channel.emplace(quarn::instanceChannelName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    if (channel->handOver(line.files)) return 0;
  }

  prepareWebEngineEnvironment();
  quarn::EmbeddedScheme::registerScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  QApplication app(argc, argv);
  if (line.action == quarn::CommandLine::Action::Render) return runRender(line.render);
  return runDesktop(*channel, line.files);
}
