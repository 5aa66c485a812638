/*
 * Builds Qt menus from the plain menu model by walking it recursively. Submenus recurse through
 * addItems. Commands become actions that pass their id to the command handler. Predefined items
 * get the platform's key sequences and call the predefined handler. Two helpers supply the keys:
 * one maps accelerator texts, with CmdOrCtrl read as Ctrl, and the other maps predefined items to
 * Qt's standard keys, putting Ctrl+Q first for closing.
 */
#include "menu_builder.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quarn {

namespace {

bool isEditItem(Predefined item) {
  switch (item) {
    case Predefined::Undo:
    case Predefined::Redo:
    case Predefined::Cut:
    case Predefined::Copy:
    case Predefined::Paste:
    case Predefined::SelectAll:
      return true;
    default:
      return false;
  }
}

// Declared ahead because addItem and addItems call each other for nested submenus.
void addItems(QMenu& menu, const std::vector<MenuItem>& items, const MenuHandlers& handlers);

void addItem(QMenu& menu, const MenuItem& item, const MenuHandlers& handlers) {
  switch (item.kind) {
    case MenuItem::Kind::Submenu:
      addItems(*menu.addMenu(item.label), item.items, handlers);
      return;
    case MenuItem::Kind::Command: {
      QAction* action = menu.addAction(item.label);
      action->setObjectName(item.id);
      action->setEnabled(item.enabled);
      if (!item.accelerator.isEmpty()) action->setShortcut(acceleratorKeys(item.accelerator));
      // The action is the context object, so the connection ends with the action when a rebuilt
      // bar replaces this one. The handler is captured by value, and an empty one is skipped.
      QObject::connect(action, &QAction::triggered, action,
                       [command = handlers.command, id = item.id] { if (command) command(id); });
      return;
    }
    case MenuItem::Kind::Predefined: {
      // A separator takes no label, shortcut or handler.
      if (item.predefined == Predefined::Separator) {
        menu.addSeparator();
        return;
      }
      QAction* action = menu.addAction(item.label);
      action->setShortcuts(predefinedShortcuts(item.predefined));
      // The page handles the editing keys itself (its own undo, the grid's
      // copy and paste): the menu shows them but leaves them to the page.
      if (isEditItem(item.predefined)) action->setShortcutContext(Qt::WidgetShortcut);
      QObject::connect(action, &QAction::triggered, action,
                       [predefined = handlers.predefined, which = item.predefined] {
                         if (predefined) predefined(which);
                       });
      return;
    }
  }
}

void addItems(QMenu& menu, const std::vector<MenuItem>& items, const MenuHandlers& handlers) {
  for (const MenuItem& item : items) addItem(menu, item, handlers);
}

}  // namespace

QMenuBar* buildMenuBar(const std::vector<MenuItem>& model, const MenuHandlers& handlers, QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  // Only the top level's labels become menu titles. A top item's kind is never checked: its
  // children are always added as the menu's items.
  for (const MenuItem& top : model) addItems(*bar->addMenu(top.label), top.items, handlers);
  return bar;
}

QKeySequence acceleratorKeys(const QString& accelerator) {
  QString keys = accelerator;
  // Example: "CmdOrCtrl+Shift+S" becomes "Ctrl+Shift+S", which is then parsed in the portable,
  // English-key form.
  keys.replace(QStringLiteral("CmdOrCtrl"), QStringLiteral("Ctrl"));
  return QKeySequence::fromString(keys, QKeySequence::PortableText);
}

QKeySequence predefinedKeys(Predefined item) {
  switch (item) {
    case Predefined::CloseWindow: return QKeySequence(QKeySequence::Close);
    case Predefined::Undo: return QKeySequence(QKeySequence::Undo);
    case Predefined::Redo: return QKeySequence(QKeySequence::Redo);
    case Predefined::Cut: return QKeySequence(QKeySequence::Cut);
    case Predefined::Copy: return QKeySequence(QKeySequence::Copy);
    case Predefined::Paste: return QKeySequence(QKeySequence::Paste);
    case Predefined::SelectAll: return QKeySequence(QKeySequence::SelectAll);
    case Predefined::FullScreen: return QKeySequence(QKeySequence::FullScreen);
    // A separator has no keys and falls through to the empty sequence.
    case Predefined::Separator: break;
  }
  return {};
}

QList<QKeySequence> predefinedShortcuts(Predefined item) {
  if (item != Predefined::CloseWindow) {
    const QKeySequence keys = predefinedKeys(item);
    // An empty binding becomes an empty list rather than a list holding one empty sequence, so the
    // item gets no shortcut at all.
    return keys.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{keys};
  }
  // Quitting: Ctrl+Q is what Linux and Windows users press (and what the menu
  // shows); the platform's close keys (Ctrl+W, Ctrl+F4) keep working beside it.
  QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_Q)};
  // The contains check skips a close binding equal to Ctrl+Q, so no sequence is listed twice.
  for (const QKeySequence& close : QKeySequence::keyBindings(QKeySequence::Close))
    if (!keys.contains(close)) keys << close;
  return keys;
}

}  // namespace quarn
