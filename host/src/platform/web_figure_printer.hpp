#pragma once
// FigurePrinter through the web engine's own PDF printing: the figure alone on a page of
// its size, in a profile of its own that loads nothing but the figure's file (its
// embedded images are data addresses) and runs no script.
#include "platform/figure_printer.hpp"

#include <QObject>

class QWebEngineProfile;

namespace quarn {

class WebFigurePrinter : public QObject, public FigurePrinter {
  Q_OBJECT
 public:
  explicit WebFigurePrinter(QObject* parent = nullptr);
  ~WebFigurePrinter() override;

  void print(const QString& svg, const QSizeF& sizeMm, Done done) override;

 private:
  QWebEngineProfile* profile();
  QWebEngineProfile* profile_ = nullptr;
};

// The printed PDF without its creation and modification dates, blanked in place so every
// offset stays valid: the same figure always gives the same bytes, as its SVG and PNG do.
QByteArray withoutDocumentDates(QByteArray pdf);

// The document printed: the SVG filling a page of exactly `sizeMm`.
QString figurePrintDocument(const QString& svg, const QSizeF& sizeMm);

}  // namespace quarn
