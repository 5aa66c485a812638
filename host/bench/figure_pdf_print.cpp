// Prints an SVG file as a vector PDF through the desktop program's own printer and
// reports how long each print took: `figure_pdf_print in.svg widthMm heightMm out.pdf [runs]`.
// Used by the figure export benchmark and to look at the printed pages.
#include "platform/web_figure_printer.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 5) {
    std::fprintf(stderr, "usage: figure_pdf_print in.svg widthMm heightMm out.pdf [runs]\n");
    return 2;
  }
  QApplication app(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) return 1;
  const QString svg = QString::fromUtf8(in.readAll());
  const QSizeF size(QString::fromLocal8Bit(argv[2]).toDouble(), QString::fromLocal8Bit(argv[3]).toDouble());
  const QString out = QString::fromLocal8Bit(argv[4]);
  const int runs = argc > 5 ? std::max(1, QString::fromLocal8Bit(argv[5]).toInt()) : 1;

  quarn::WebFigurePrinter printer;
  int done = 0;
  int status = 0;
  QElapsedTimer clock;
  std::function<void()> next = [&] {
    clock.start();
    printer.print(svg, size, [&](const QByteArray& pdf) {
      const double ms = clock.nsecsElapsed() / 1e6;
      std::printf("print %d: %.1f ms, %lld bytes\n", done + 1, ms, static_cast<long long>(pdf.size()));
      std::fflush(stdout);
      if (pdf.isEmpty()) status = 1;
      if (++done == runs || pdf.isEmpty()) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) status = 1;
        file.close();
        QCoreApplication::exit(status);
        return;
      }
      QMetaObject::invokeMethod(&app, next, Qt::QueuedConnection);
    });
  };
  QMetaObject::invokeMethod(&app, next, Qt::QueuedConnection);
  return app.exec();
}
