#include "menu_bar.hpp"

#include <QMenuBar>

namespace quarn {

std::optional<QString> MenuBar::rebuild(const QStringList& recentPaths) {
  if (!window_) return QStringLiteral("主窗口不存在，无法重建菜单");
  // QMainWindow disposes of the old bar later, so a rebuild from inside a menu event is safe.
  window_->setMenuBar(buildMenuBar(menuBarModel(recentPaths), handlers_));
  return std::nullopt;
}

}  // namespace quarn
