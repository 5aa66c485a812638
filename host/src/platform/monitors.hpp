#pragma once
// The monitor a window is on, as the platform reports it.
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace quarn {

struct Monitor {
  QSize physicalSize;     // in physical pixels
  double scale = 1.0;     // physical pixels per logical pixel
  QRect logicalGeometry;  // where the monitor sits on the desktop, in logical pixels
};

class Monitors {
 public:
  virtual ~Monitors() = default;
  virtual std::optional<Monitor> monitorOf(const QWidget& window) const = 0;
};

}  // namespace quarn
