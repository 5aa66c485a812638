#pragma once
// The native menu bar as plain data: what it holds, independent of any widget.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quarn {

// Items the platform's menu facility carries out itself.
enum class Predefined { Separator, CloseWindow, Undo, Redo, Cut, Copy, Paste, SelectAll, FullScreen };

struct MenuItem {
  enum class Kind { Command, Submenu, Predefined };

  Kind kind = Kind::Command;
  QString id;           // command items
  QString label;
  QString accelerator;  // "CmdOrCtrl+Shift+S"; empty for none
  bool enabled = true;
  bool userText = false;  // the label is the user's (a project's name): never translated
  Predefined predefined = Predefined::Separator;
  std::vector<MenuItem> items;  // submenus

  static MenuItem command(QString id, QString label, QString accelerator = {}, bool enabled = true);
  static MenuItem submenu(QString label, std::vector<MenuItem> items);
  static MenuItem platform(Predefined item, QString label = {});
  static MenuItem separator() { return platform(Predefined::Separator); }
};

inline constexpr int maxRecentProjects = 5;

// The four menus, with the recent-projects submenu built from paths (newest first).
std::vector<MenuItem> menuBarModel(const QStringList& recentPaths);

// The same menus with every label but the user's own passed through translate.
std::vector<MenuItem> localizedMenu(std::vector<MenuItem> menu, const std::function<QString(const QString&)>& translate);

// A name as the user typed it, for a native menu: bidirectional control characters
// (which could reorder what the name shows) are dropped and "&" is doubled, so it shows
// as itself rather than marking a shortcut letter.
QString menuTextOfName(const QString& name);

// The "最近打开" submenu's items alone.
std::vector<MenuItem> recentProjectItems(const QStringList& recentPaths);

}  // namespace quarn
