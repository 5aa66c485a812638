#pragma once
// Turns the menu model into Qt menus.
#include "menu_model.hpp"

#include <QKeySequence>

#include <functional>

class QMenuBar;
class QWidget;

namespace quarn {

struct MenuHandlers {
  std::function<void(const QString& id)> command;
  std::function<void(Predefined item)> predefined;
};

// Each command action carries its id as object name.
QMenuBar* buildMenuBar(const std::vector<MenuItem>& model, const MenuHandlers& handlers,
                       QWidget* parent = nullptr);

// "CmdOrCtrl" is Ctrl here; Qt shows it as Command on macOS by itself.
QKeySequence acceleratorKeys(const QString& accelerator);

// The platform's own keys for a predefined item.
QKeySequence predefinedKeys(Predefined item);

// Every key sequence that triggers a predefined item, the one the menu shows first.
QList<QKeySequence> predefinedShortcuts(Predefined item);

}  // namespace quarn
