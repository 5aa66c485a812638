#pragma once
// The system shell: opens addresses in the user's browser.
#include <QString>

#include <optional>

namespace quarn {

class Shell {
 public:
  virtual ~Shell() = default;
  // Nothing when the shell took the address; otherwise the reason it refused.
  virtual std::optional<QString> openUrl(const QString& url) = 0;
};

}  // namespace quarn
