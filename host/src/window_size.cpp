/*
 * Turns a monitor's physical size and scale into a logical window size, then resizes the window
 * and centres it on the monitor it is on.
 */
#include "window_size.hpp"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quarn {

QSizeF windowSizeFor(QSize physicalSize, double scale) {
  const double w = physicalSize.width() / scale;
  const double h = physicalSize.height() / scale;
  // Each side takes a capped share of the monitor but never less than the whole side up to a
  // floor: 1920x1080 at scale 1 gives 1360x860.
  return {std::max(std::min(0.92 * w, 1360.0), std::min(w, 760.0)),
          std::max(std::min(0.88 * h, 860.0), std::min(h, 520.0))};
}

void placeOnMonitor(QWidget& window, const Monitors& monitors) {
  const auto monitor = monitors.monitorOf(window);
  if (!monitor || !(monitor->scale > 0)) return;
  const QSizeF size = windowSizeFor(monitor->physicalSize, monitor->scale);
  window.resize(int(std::lround(size.width())), int(std::lround(size.height())));
  // resize() keeps to the minimum size; centre what the window really got.
  const QRect area = monitor->logicalGeometry;
  window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

}  // namespace quarn
