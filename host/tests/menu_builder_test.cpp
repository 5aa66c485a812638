#include "menu_bar.hpp"
#include "menu_builder.hpp"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

namespace quarn {
namespace {

class MenuBuilder : public ::testing::Test {
 protected:
  std::unique_ptr<QMenuBar> build(const QStringList& recent) {
    return std::unique_ptr<QMenuBar>(buildMenuBar(menuBarModel(recent), handlers));
  }
  QAction* action(QMenuBar& bar, const char* id) { return bar.findChild<QAction*>(QString::fromLatin1(id)); }
  QAction* titled(QMenuBar& bar, const QString& text) {
    for (QAction* a : bar.findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }

  QStringList commands;
  std::vector<Predefined> predefined;
  MenuHandlers handlers{[this](const QString& id) { commands << id; },
                        [this](Predefined item) { predefined.push_back(item); }};
};

TEST_F(MenuBuilder, TopLevelMenusInOrder) {
  auto bar = build({});
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"文件", "编辑", "视图", "帮助"}));
}

TEST_F(MenuBuilder, CommandItemsDeliverTheirIds) {
  auto bar = build({"/p/a.quarn"});
  for (const char* id : {"new-chart", "recent-0", "export-pdf", "lang-en", "theme-dark", "reload", "about"}) {
    QAction* a = action(*bar, id);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_FALSE(a->isCheckable()) << id;
    a->trigger();
  }
  EXPECT_EQ(commands, (QStringList{"new-chart", "recent-0", "export-pdf", "lang-en", "theme-dark", "reload", "about"}));
  EXPECT_TRUE(predefined.empty());
}

TEST_F(MenuBuilder, AcceleratorsBecomeCtrlKeys) {
  auto bar = build({});
  const std::pair<const char*, const char*> cases[] = {
      {"new-chart", "Ctrl+N"}, {"open", "Ctrl+O"}, {"save", "Ctrl+S"}, {"save-as", "Ctrl+Shift+S"},
      {"toggle-inspector", "Ctrl+I"}, {"reload", "Ctrl+R"}, {"check-update", "Ctrl+U"}, {"my-projects", ""},
  };
  for (const auto& [id, keys] : cases)
    EXPECT_EQ(action(*bar, id)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << id;
}

TEST_F(MenuBuilder, EmptyRecentListShowsADisabledPlaceholder) {
  auto bar = build({});
  QAction* none = action(*bar, "recent-none");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("暂无记录"));
  EXPECT_FALSE(none->isEnabled());
  none->trigger();
  EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MenuBuilder, PredefinedItemsUseThePlatformsKeys) {
  auto bar = build({});
  const std::tuple<const char*, Predefined, QKeySequence::StandardKey> cases[] = {
      {"退出", Predefined::CloseWindow, QKeySequence::Close}, {"撤销", Predefined::Undo, QKeySequence::Undo},
      {"重做", Predefined::Redo, QKeySequence::Redo},           {"剪切", Predefined::Cut, QKeySequence::Cut},
      {"复制", Predefined::Copy, QKeySequence::Copy},           {"粘贴", Predefined::Paste, QKeySequence::Paste},
      {"全选", Predefined::SelectAll, QKeySequence::SelectAll}, {"全屏", Predefined::FullScreen, QKeySequence::FullScreen},
  };
  for (const auto& [label, item, keys] : cases) {
    QAction* a = titled(*bar, QString::fromUtf8(label));
    ASSERT_NE(a, nullptr) << label;
    EXPECT_EQ(a->shortcut(), QKeySequence(keys)) << label;
    predefined.clear();
    a->trigger();
    ASSERT_EQ(predefined.size(), 1u) << label;
    EXPECT_EQ(predefined.front(), item) << label;
  }
  EXPECT_TRUE(commands.isEmpty());
}

TEST_F(MenuBuilder, RebuildReplacesTheWindowsBar) {
  QMainWindow window;
  MenuBar menu(window, handlers);
  ASSERT_FALSE(menu.rebuild({}));
  QMenuBar* first = window.menuBar();
  ASSERT_FALSE(menu.rebuild({"/1.quarn", "/2.quarn", "/3.quarn", "/4.quarn", "/5.quarn", "/6.quarn", "/7.quarn"}));
  QMenuBar* second = window.menuBar();
  EXPECT_NE(first, second);
  QStringList labels;
  for (int i = 0; i < 7; ++i)
    if (QAction* a = second->findChild<QAction*>(QStringLiteral("recent-%1").arg(i))) labels << a->text();
  EXPECT_EQ(labels, (QStringList{"1", "2", "3", "4", "5"}));
  second->findChild<QAction*>(QStringLiteral("recent-3"))->trigger();
  EXPECT_EQ(commands, QStringList{"recent-3"});
}

}  // namespace
}  // namespace quarn
