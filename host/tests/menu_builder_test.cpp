/*
 * Checks how the menu model becomes Qt menus. The fixture builds a QMenuBar from menuBarModel with
 * handlers that record command ids and predefined items, and finds actions by object name (the
 * item id) or by visible text. Tests cover top-level order, shortcuts, the empty recent
 * placeholder, the platform keys of predefined items, and rebuilding and relabelling through
 * MenuBar on a window. They also check that every model label except project names has an English
 * row in the page's dictionary.
 */
#include "menu_bar.hpp"
#include "menu_builder.hpp"

#include <QJsonArray>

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
    // The unique_ptr owns the bar, so each built bar and its actions are deleted when the test
    // ends.
    return std::unique_ptr<QMenuBar>(buildMenuBar(menuBarModel(recent), handlers));
  }
  // Command actions carry their id as object name; predefined items are looked up by their text
  // through titled() instead.
  QAction* action(QMenuBar& bar, const char* id) { return bar.findChild<QAction*>(QString::fromLatin1(id)); }
  QAction* titled(QMenuBar& bar, const QString& text) {
    for (QAction* a : bar.findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }

  QStringList commands;
  std::vector<Predefined> predefined;
  // The first handler takes command ids and the second predefined items; the tests check that each
  // trigger reaches only the expected one.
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
  // The model's "CmdOrCtrl" accelerators become Ctrl sequences, and an empty string expects no
  // shortcut at all, as for my-projects.
  for (const auto& [id, keys] : cases)
    EXPECT_EQ(action(*bar, id)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << id;
}

TEST_F(MenuBuilder, EmptyRecentListShowsADisabledPlaceholder) {
  auto bar = build({});
  QAction* none = action(*bar, "recent-none");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), QStringLiteral("暂无记录"));
  EXPECT_FALSE(none->isEnabled());
  // QAction::trigger does nothing on a disabled action, so the placeholder never sends a command.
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
    // Checked with contains because one standard key can expand to several sequences on a
    // platform.
    EXPECT_TRUE(a->shortcuts().contains(QKeySequence(keys))) << label;
    // Editing keys are shown in the menu but reach the page.
    const bool edit = item != Predefined::CloseWindow && item != Predefined::FullScreen;
    // WidgetShortcut fires only while the action's own widget has focus, whereas WindowShortcut
    // fires anywhere in the window, so close and full screen act window-wide.
    EXPECT_EQ(a->shortcutContext(), edit ? Qt::WidgetShortcut : Qt::WindowShortcut) << label;
    predefined.clear();
    a->trigger();
    ASSERT_EQ(predefined.size(), 1u) << label;
    EXPECT_EQ(predefined.front(), item) << label;
  }
  EXPECT_TRUE(commands.isEmpty());
}

// Quit answers Ctrl+Q (shown in the menu) and still the platform's close keys.
TEST_F(MenuBuilder, QuitTakesCtrlQAndTheCloseKeys) {
  auto bar = build({});
  QAction* quit = titled(*bar, QStringLiteral("退出"));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  // keyBindings lists every sequence the platform binds to Close; each must stay on quit alongside
  // Ctrl+Q and Ctrl+W.
  for (const QKeySequence& close : QKeySequence::keyBindings(QKeySequence::Close))
    EXPECT_TRUE(quit->shortcuts().contains(close)) << close.toString().toStdString();
  EXPECT_TRUE(quit->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+W"))));
  QAction* undo = titled(*bar, QStringLiteral("撤销"));
  ASSERT_NE(undo, nullptr);
  // Ctrl+Q must not spread to other predefined items such as undo.
  EXPECT_FALSE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
}

TEST_F(MenuBuilder, RebuildReplacesTheWindowsBar) {
  QMainWindow window;
  NativeLanguage qtTexts;
  InterfaceLanguage language(qtTexts);
  MenuBar menu(window, handlers, language);
  ASSERT_FALSE(menu.rebuild({}));
  QMenuBar* first = window.menuBar();
  ASSERT_FALSE(menu.rebuild({"/1.quarn", "/2.quarn", "/3.quarn", "/4.quarn", "/5.quarn", "/6.quarn", "/7.quarn"}));
  QMenuBar* second = window.menuBar();
  // A rebuild installs a new QMenuBar rather than editing the old one, so a pointer to the earlier
  // bar no longer names the current one.
  EXPECT_NE(first, second);
  QStringList labels;
  // Seven paths yield five recent items, recent-0 to recent-4, each labelled with the file's stem.
  // The lookups for recent-5 and recent-6 find nothing and add no label.
  for (int i = 0; i < 7; ++i)
    if (QAction* a = second->findChild<QAction*>(QStringLiteral("recent-%1").arg(i))) labels << a->text();
  EXPECT_EQ(labels, (QStringList{"1", "2", "3", "4", "5"}));
  // Ids keep the position in the list, so the fourth path's item sends "recent-3".
  second->findChild<QAction*>(QStringLiteral("recent-3"))->trigger();
  EXPECT_EQ(commands, QStringList{"recent-3"});
}

// Every label of the bar as the user sees it, walking the model.
void collectLabels(const std::vector<MenuItem>& items, QStringList& labels) {
  // Recurses into every submenu; separators and other items with an empty label add nothing.
  for (const MenuItem& item : items) {
    if (!item.label.isEmpty()) labels << item.label;
    collectLabels(item.items, labels);
  }
}

// Counts any UTF-16 unit at or above 0x3000 as Chinese. That range starts with CJK punctuation, so
// full-width signs count too, as does any other character from that point up.
bool hasChinese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

TEST(MenuLanguage, EveryLabelButTheUsersHasEnglishInThePagesDictionary) {
  for (const QStringList& recent : {QStringList{}, QStringList{"/p/实验 A.quarn", "/p/细胞活力.quarn"}}) {
    // A label with no row passes through unchanged, so a missing row shows up as Chinese left in
    // the list.
    const auto translate = [](const QString& chinese) { return interfaceDictionary().value(chinese, chinese); };
    QStringList labels;
    collectLabels(localizedMenu(menuBarModel(recent), translate), labels);
    QStringList untranslated;
    for (const QString& label : labels)
      if (hasChinese(label) && label != QStringLiteral("实验 A") && label != QStringLiteral("细胞活力")) untranslated << label;
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
    // With no paths the placeholder stands in, so the first stem appears only in the second run.
    EXPECT_EQ(labels.contains(QStringLiteral("实验 A")), !recent.isEmpty()) << "project names stay as they are";
  }
}

TEST(MenuLanguage, TheBarIsRelabelledInTheInterfaceLanguageKeepingTheRecentList) {
  QMainWindow window;
  NativeLanguage qtTexts;
  InterfaceLanguage language(qtTexts);
  MenuBar menu(window, MenuHandlers{}, language);
  ASSERT_FALSE(menu.rebuild({"/p/实验 A.quarn"}));

  struct Case {
    const char* language;
    QStringList titles;
    const char* open;
    const char* quit;
  };
  const Case cases[] = {
      {"en", {"File", "Edit", "View", "Help"}, "Open Project...", "Quit"},
      {"zh", {"文件", "编辑", "视图", "帮助"}, "打开项目...", "退出"},
      {"en", {"File", "Edit", "View", "Help"}, "Open Project...", "Quit"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(language.use(QString::fromLatin1(c.language)));
    // relabel is run after every switch, including back to English, so translating from either
    // language is covered; each call is expected to return false.
    ASSERT_FALSE(menu.relabel());
    // menuBarTexts gives one array per menu: its title first, then its entries, with a submenu
    // nested as its own array. That puts open at index 2, the recent submenu at 3 and quit last in
    // File.
    const QJsonArray texts = menuBarTexts(*window.menuBar());
    QStringList titles;
    for (const QJsonValue& menuTexts : texts) titles << menuTexts.toArray().first().toString();
    EXPECT_EQ(titles, c.titles) << c.language;
    const QJsonArray file = texts.first().toArray();
    EXPECT_EQ(file.at(2).toString(), QString::fromUtf8(c.open)) << c.language;
    EXPECT_EQ(file.last().toString(), QString::fromUtf8(c.quit)) << c.language;
    // The recent submenu: its title translated, the project's name as it is.
    const QJsonArray recent = file.at(3).toArray();
    EXPECT_EQ(recent.at(1).toString(), QStringLiteral("实验 A")) << c.language;
  }
}

}  // namespace
}  // namespace quarn
