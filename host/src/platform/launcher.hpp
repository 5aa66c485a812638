#pragma once
// Starts the installer launcher: a detached process that outlives this program.
#include "installer_launcher.hpp"

#include <QString>

#include <optional>

namespace quarn {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Nothing when the launcher was started; otherwise the reason it could not be.
  virtual std::optional<QString> launch(const InstallerLaunch& launch, const QString& tempFolder) = 0;
};

}  // namespace quarn
