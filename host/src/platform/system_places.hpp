/*
 * Places answered from the running process and Qt's standard per-user locations.
 */
#pragma once
#include "platform/places.hpp"

namespace quarn {

class SystemPlaces final : public Places {
 public:
  std::optional<QString> programFolder() const override;
  std::optional<QString> environment(const char* name) const override;
  QString appDataFolder() const override;
  QString documentsFolder() const override;
};

}  // namespace quarn
