#pragma once
// The window's menu bar, rebuilt as a whole from the recent-projects list, in the
// interface language.
#include "interface_language.hpp"
#include "menu_builder.hpp"

#include <QJsonArray>
#include <QMainWindow>
#include <QPointer>

#include <optional>

namespace quarn {

class MenuBar {
 public:
  MenuBar(QMainWindow& window, MenuHandlers handlers, const InterfaceLanguage& language)
      : window_(&window), handlers_(std::move(handlers)), language_(language) {}

  // Installs a new bar in place of the previous one; answers the reason on failure,
  // leaving the previous bar in place.
  std::optional<QString> rebuild(const QStringList& recentPaths);

  // The same bar again, after a change of the interface language.
  std::optional<QString> relabel() { return rebuild(recentPaths_); }

 private:
  QPointer<QMainWindow> window_;
  MenuHandlers handlers_;
  const InterfaceLanguage& language_;
  QStringList recentPaths_;
};

// The texts of a built bar as the user sees them: one entry per menu, the menu's
// title followed by its items (submenus nested the same way, separators left out).
QJsonArray menuBarTexts(const QMenuBar& bar);

}  // namespace quarn
