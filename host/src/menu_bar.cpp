#include "menu_bar.hpp"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace quarn {

namespace {

QJsonArray menuTexts(const QMenu& menu) {
  QJsonArray texts{menu.title()};
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    if (const QMenu* submenu = action->menu()) texts.append(menuTexts(*submenu));
    else texts.append(action->text());
  }
  return texts;
}

// For the desktop end-to-end tests, which cannot read a native menu: one line with
// the installed bar's texts after every rebuild.
void reportTexts(const QMenuBar& bar) {
  if (!qEnvironmentVariableIsSet("QUARN_REPORT_MENU")) return;
  const QByteArray line = QJsonDocument(menuBarTexts(bar)).toJson(QJsonDocument::Compact);
  std::printf("menu-bar %s\n", line.constData());
  std::fflush(stdout);
}

}  // namespace

QJsonArray menuBarTexts(const QMenuBar& bar) {
  QJsonArray menus;
  for (const QAction* action : bar.actions())
    if (const QMenu* menu = action->menu()) menus.append(menuTexts(*menu));
  return menus;
}

std::optional<QString> MenuBar::rebuild(const QStringList& recentPaths) {
  if (!window_) return QStringLiteral("主窗口不存在，无法重建菜单");
  recentPaths_ = recentPaths;
  const auto translate = [this](const QString& chinese) { return language_.text(chinese); };
  // QMainWindow disposes of the old bar later, so a rebuild from inside a menu event is safe.
  QMenuBar* bar = buildMenuBar(localizedMenu(menuBarModel(recentPaths), translate), handlers_);
  window_->setMenuBar(bar);
  reportTexts(*bar);
  return std::nullopt;
}

}  // namespace quarn
