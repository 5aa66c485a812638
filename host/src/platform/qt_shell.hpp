/*
 * Shell whose addresses open through Qt's desktop services.
 */
#pragma once
#include "platform/shell.hpp"

namespace quarn {

class QtShell final : public Shell {
 public:
  std::optional<QString> openUrl(const QString& url) override;
};

}  // namespace quarn
