/*
 * Reads a window's monitor from the screen Qt places that window on.
 */
#include "platform/qt_monitors.hpp"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quarn {

std::optional<Monitor> QtMonitors::monitorOf(const QWidget& window) const {
  const QScreen* screen = window.screen();
  if (!screen) return std::nullopt;
  const QRect geometry = screen->geometry();
  const double scale = screen->devicePixelRatio();
  // No screen, empty geometry, or a ratio that is zero, negative or NaN gives nothing; e.g.
  // 1920×1080 logical at 1.5 reports 2880×1620 physical.
  if (geometry.isEmpty() || !(scale > 0)) return std::nullopt;
  const QSize physical(int(std::lround(geometry.width() * scale)),
                       int(std::lround(geometry.height() * scale)));
  return Monitor{physical, scale, geometry};
}

}  // namespace quarn
