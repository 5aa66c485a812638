#pragma once
// Where the program lives and what the environment says about per-user folders.
#include <QString>

#include <optional>

namespace quarn {

class Places {
 public:
  virtual ~Places() = default;
  // The folder that holds the running program file, when it can be found.
  virtual std::optional<QString> programFolder() const = 0;
  // An environment variable, when it is set.
  virtual std::optional<QString> environment(const char* name) const = 0;
  // The per-user application data folder ("…/Vantri Quarn"); empty when unknown.
  virtual QString appDataFolder() const = 0;
  // The user's documents folder; empty when unknown.
  virtual QString documentsFolder() const = 0;
};

}  // namespace quarn
