#pragma once
// The window's size and place, computed from the monitor it starts on.
#include "platform/monitors.hpp"

#include <QSize>
#include <QSizeF>

class QWidget;

namespace quarn {

inline constexpr QSize initialWindowSize{1280, 800};
inline constexpr QSize minimumWindowSize{900, 600};

// Most of a small monitor, capped on a large one; in logical pixels.
QSizeF windowSizeFor(QSize physicalSize, double scale);

// Sizes the window for its monitor and centres it there; leaves it as it is when the
// monitor is unknown.
void placeOnMonitor(QWidget& window, const Monitors& monitors);

}  // namespace quarn
