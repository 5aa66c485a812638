#pragma once
// The host's one shared record: what the update check found and whether an install runs.
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

namespace quarn {

struct UpdateRecord {
  QString version;
  QString notes;
  QString url;
  // Lower-case hex SHA-256 of the installer, when the manifest gives one.
  QString sha256;
  // The installer's size in bytes, when the manifest gives one (0 otherwise).
  qint64 size = 0;
};

class UpdateState {
 public:
  std::optional<UpdateRecord> latest() const {
    std::lock_guard<std::mutex> lock(latestMutex_);
    return latest_;
  }
  void setLatest(std::optional<UpdateRecord> record) {
    std::lock_guard<std::mutex> lock(latestMutex_);
    latest_ = std::move(record);
  }

  std::atomic<bool> checking{false};
  // One installer download at a time.
  std::atomic<bool> downloading{false};
  // Once set it stays set: from then on the window closes without asking the page.
  std::atomic<bool> installing{false};

 private:
  mutable std::mutex latestMutex_;
  std::optional<UpdateRecord> latest_;
};

}  // namespace quarn
