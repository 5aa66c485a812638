/*
 * Describes the menu bar as plain data. The factories fill one MenuItem per kind. menuBarModel
 * lays out the four top menus with their ids and accelerators, and recentProjectItems fills the
 * recent submenu from paths. localizedMenu then passes each label that is not the user's through a
 * translate function, recursing into submenus. menuTextOfName prepares a project name for a native
 * menu.
 */
#include "menu_model.hpp"

#include "path_names.hpp"

namespace quarn {

// Only the fields a command uses are set; predefined stays Separator and items stays empty.
MenuItem MenuItem::command(QString id, QString label, QString accelerator, bool enabled) {
  MenuItem item;
  item.kind = Kind::Command;
  item.id = std::move(id);
  item.label = std::move(label);
  item.accelerator = std::move(accelerator);
  item.enabled = enabled;
  return item;
}

// A submenu keeps an empty id and no accelerator; its children carry the actions.
MenuItem MenuItem::submenu(QString label, std::vector<MenuItem> items) {
  MenuItem item;
  item.kind = Kind::Submenu;
  item.label = std::move(label);
  item.items = std::move(items);
  return item;
}

// Also builds separators, which get an empty label.
MenuItem MenuItem::platform(Predefined predefined, QString label) {
  MenuItem item;
  item.kind = Kind::Predefined;
  item.predefined = predefined;
  item.label = std::move(label);
  return item;
}

QString menuTextOfName(const QString& name) {
  QString text;
  text.reserve(name.size());
  // The text is walked one UTF-16 unit at a time. Every dropped control lies below 0xFFFF, so no
  // surrogate pair is split.
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool bidiControl = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
                             (u >= 0x2066 && u <= 0x2069);
    if (bidiControl) continue;
    // Example: "R&D" comes out as "R&&D", which the menu shows as R&D.
    if (c == QLatin1Char('&')) text += QLatin1Char('&');
    text += c;
  }
  return text;
}

std::vector<MenuItem> recentProjectItems(const QStringList& recentPaths) {
  std::vector<MenuItem> items;
  // Paths beyond maxRecentProjects are left out. The id carries only the index into recentPaths,
  // so "recent-0" stands for the first path given.
  for (int i = 0; i < recentPaths.size() && i < maxRecentProjects; ++i) {
    items.push_back(MenuItem::command(QStringLiteral("recent-%1").arg(i), menuTextOfName(stemOf(recentPaths[i]))));
    // The label is the file's stem, for example "Plan.v2" from "projects/Plan.v2.quarn". Marking
    // it as user text keeps it away from translation.
    items.back().userText = true;
  }
  // An empty list still gets a disabled placeholder, so the submenu never shows empty. The
  // placeholder's label is translated like any other.
  if (items.empty())
    items.push_back(MenuItem::command(QStringLiteral("recent-none"), QStringLiteral("暂无记录"), {}, false));
  return items;
}

std::vector<MenuItem> localizedMenu(std::vector<MenuItem> menu, const std::function<QString(const QString&)>& translate) {
  for (MenuItem& item : menu) {
    // Empty labels, as on separators, are left as they are, so translate is never asked for an
    // empty text.
    if (!item.userText && !item.label.isEmpty()) item.label = translate(item.label);
    // Recurses into the children; for commands, items is empty and the call returns at once.
    item.items = localizedMenu(std::move(item.items), translate);
  }
  return menu;
}

std::vector<MenuItem> menuBarModel(const QStringList& recentPaths) {
  using M = MenuItem;
  // The order here is the order on screen. The command ids are what the command handler receives
  // when an item is chosen.
  std::vector<MenuItem> bar;
  bar.push_back(M::submenu(QStringLiteral("文件"), {
      M::command(QStringLiteral("new-chart"), QStringLiteral("新建项目"), QStringLiteral("CmdOrCtrl+N")),
      M::command(QStringLiteral("open"), QStringLiteral("打开项目..."), QStringLiteral("CmdOrCtrl+O")),
      M::submenu(QStringLiteral("最近打开"), recentProjectItems(recentPaths)),
      M::command(QStringLiteral("my-projects"), QStringLiteral("全部项目...")),
      M::separator(),
      M::command(QStringLiteral("save"), QStringLiteral("保存项目"), QStringLiteral("CmdOrCtrl+S")),
      M::command(QStringLiteral("save-as"), QStringLiteral("另存为..."), QStringLiteral("CmdOrCtrl+Shift+S")),
      M::command(QStringLiteral("delete-project"), QStringLiteral("删除当前项目...")),
      M::command(QStringLiteral("import-csv"), QStringLiteral("导入 CSV / TSV...")),
      M::separator(),
      M::command(QStringLiteral("export-png"), QStringLiteral("导出 PNG 图片")),
      M::command(QStringLiteral("export-svg"), QStringLiteral("导出 SVG 矢量图")),
      M::command(QStringLiteral("export-pdf"), QStringLiteral("导出 PDF 文档")),
      M::command(QStringLiteral("export-pdf-raster"), QStringLiteral("导出 PDF（位图）")),
      M::command(QStringLiteral("export-tiff"), QStringLiteral("导出 TIFF 图片")),
      M::separator(),
      M::platform(Predefined::CloseWindow, QStringLiteral("退出")),
  }));
  // The editing entries are predefined so they get the platform's keys; the builder scopes their
  // shortcuts so the page keeps those keys.
  bar.push_back(M::submenu(QStringLiteral("编辑"), {
      M::platform(Predefined::Undo, QStringLiteral("撤销")),
      M::platform(Predefined::Redo, QStringLiteral("重做")),
      M::separator(),
      M::platform(Predefined::Cut, QStringLiteral("剪切")),
      M::platform(Predefined::Copy, QStringLiteral("复制")),
      M::platform(Predefined::Paste, QStringLiteral("粘贴")),
      M::platform(Predefined::SelectAll, QStringLiteral("全选")),
  }));
  bar.push_back(M::submenu(QStringLiteral("视图"), {
      M::command(QStringLiteral("toggle-inspector"), QStringLiteral("样式面板"), QStringLiteral("CmdOrCtrl+I")),
      M::separator(),
      M::submenu(QStringLiteral("界面语言"), {
          M::command(QStringLiteral("lang-zh"), QStringLiteral("简体中文")),
          M::command(QStringLiteral("lang-en"), QStringLiteral("English")),
      }),
      M::submenu(QStringLiteral("背景"), {
          M::command(QStringLiteral("theme-light"), QStringLiteral("浅色")),
          M::command(QStringLiteral("theme-dark"), QStringLiteral("深色")),
      }),
      M::separator(),
      M::platform(Predefined::FullScreen, QStringLiteral("全屏")),
      M::separator(),
      M::command(QStringLiteral("reload"), QStringLiteral("刷新"), QStringLiteral("CmdOrCtrl+R")),
  }));
  // Ids with no branch in MenuActions, such as help and support, are passed on to the page.
  bar.push_back(M::submenu(QStringLiteral("帮助"), {
      M::command(QStringLiteral("help"), QStringLiteral("产品手册")),
      M::command(QStringLiteral("check-update"), QStringLiteral("检测更新..."), QStringLiteral("CmdOrCtrl+U")),
      M::command(QStringLiteral("support"), QStringLiteral("在线客服")),
      M::command(QStringLiteral("website"), QStringLiteral("访问官网")),
      M::separator(),
      M::command(QStringLiteral("about"), QStringLiteral("关于 Vantri Quarn")),
  }));
  return bar;
}

}  // namespace quarn
