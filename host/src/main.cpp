// Quarn desktop host: one window around the embedded workbench page.
#include "embedded_scheme.hpp"
#include "host_app.hpp"
#include "identity.hpp"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

void prepareWebEngineEnvironment() {
  // As root the engine refuses to start with its sandbox on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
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

}  // namespace

int main(int argc, char** argv) {
  prepareWebEngineEnvironment();
  quarn::EmbeddedScheme::registerScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QCoreApplication::setApplicationName(QLatin1String(quarn::identity::productName));
  QCoreApplication::setApplicationVersion(QLatin1String(quarn::identity::version));

  QApplication app(argc, argv);
  int code = 1;
  {
    quarn::HostApp host;
    if (host.start()) code = app.exec();
  }
  if (code != 0) std::fputs("error while running Quarn application\n", stderr);
  return code;
}
