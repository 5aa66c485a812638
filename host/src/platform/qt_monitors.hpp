/*
 * Monitors answered from Qt's screen for each window.
 */
#pragma once
#include "platform/monitors.hpp"

namespace quarn {

class QtMonitors final : public Monitors {
 public:
  std::optional<Monitor> monitorOf(const QWidget& window) const override;
};

}  // namespace quarn
