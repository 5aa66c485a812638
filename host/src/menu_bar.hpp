#pragma once
// The window's menu bar, rebuilt as a whole from the recent-projects list.
#include "menu_builder.hpp"

#include <QMainWindow>
#include <QPointer>

#include <optional>

namespace quarn {

class MenuBar {
 public:
  MenuBar(QMainWindow& window, MenuHandlers handlers) : window_(&window), handlers_(std::move(handlers)) {}

  // Installs a new bar in place of the previous one; answers the reason on failure,
  // leaving the previous bar in place.
  std::optional<QString> rebuild(const QStringList& recentPaths);

 private:
  QPointer<QMainWindow> window_;
  MenuHandlers handlers_;
};

}  // namespace quarn
