#pragma once
// Windows: the launcher script handed to the system shell. Elsewhere: a detached
// shell that waits for this process to end and then opens the installer with the
// desktop's opener.
#include "platform/launcher.hpp"

namespace quarn {

class SystemLauncher final : public Launcher {
 public:
  std::optional<QString> launch(const InstallerLaunch& launch, const QString& tempFolder) override;
};

}  // namespace quarn
