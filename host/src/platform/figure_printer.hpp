#pragma once
// Draws a figure's SVG onto one PDF page of a given physical size, as vector paths and
// text with its fonts embedded. Answers the PDF bytes, or empty bytes when it could not.
#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

namespace quarn {

class FigurePrinter {
 public:
  using Done = std::function<void(const QByteArray& pdf)>;
  virtual ~FigurePrinter() = default;
  virtual void print(const QString& svg, const QSizeF& sizeMm, Done done) = 0;
};

}  // namespace quarn
