/*
 * Checks the plain menu model that menuBarModel builds from a list of recent paths. flatten()
 * writes each item as one text line carrying its menu path, so the whole bar compares against a
 * single expected list. A parameter table checks recentProjectItems on its own and inside the full
 * bar.
 */
#include "menu_model.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// One line per item: "menu/submenu: label [id] accelerator", predefined items by kind.
void flatten(const std::vector<MenuItem>& items, const QString& prefix, QStringList& out) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Submenu:
        // A submenu adds its label and a slash to the prefix and recurses, so nesting shows as a
        // path of labels.
        flatten(item.items, prefix + item.label + QLatin1Char('/'), out);
        break;
      case MenuItem::Kind::Command:
        // The accelerator and the " disabled" mark are appended only when they apply, so an
        // enabled item without keys ends right after its id.
        out << prefix + item.label + QStringLiteral(" [") + item.id + QLatin1Char(']') +
                   (item.accelerator.isEmpty() ? QString() : QLatin1Char(' ') + item.accelerator) +
                   (item.enabled ? QString() : QStringLiteral(" disabled"));
        break;
      case MenuItem::Kind::Predefined:
        // Separators print as "---" and other predefined items as their label in parentheses;
        // their kind is not printed, so the next test checks it.
        out << prefix + (item.predefined == Predefined::Separator ? QStringLiteral("---")
                                                                  : QStringLiteral("(") + item.label + QLatin1Char(')'));
        break;
    }
  }
}

QStringList lines(const QStringList& recent) {
  QStringList out;
  flatten(menuBarModel(recent), QString(), out);
  return out;
}

TEST(MenuModel, HoldsTheFourMenusInOrder) {
  const QStringList expected = {
      "文件/新建项目 [new-chart] CmdOrCtrl+N",
      "文件/打开项目... [open] CmdOrCtrl+O",
      "文件/最近打开/暂无记录 [recent-none] disabled",
      "文件/全部项目... [my-projects]",
      "文件/---",
      "文件/保存项目 [save] CmdOrCtrl+S",
      "文件/另存为... [save-as] CmdOrCtrl+Shift+S",
      "文件/删除当前项目... [delete-project]",
      "文件/导入 CSV / TSV... [import-csv]",
      "文件/---",
      "文件/导出 PNG 图片 [export-png]",
      "文件/导出 SVG 矢量图 [export-svg]",
      "文件/导出 PDF 文档 [export-pdf]",
      "文件/导出 PDF（位图） [export-pdf-raster]",
      "文件/导出 TIFF 图片 [export-tiff]",
      "文件/---",
      "文件/(退出)",
      "编辑/(撤销)",
      "编辑/(重做)",
      "编辑/---",
      "编辑/(剪切)",
      "编辑/(复制)",
      "编辑/(粘贴)",
      "编辑/(全选)",
      "视图/样式面板 [toggle-inspector] CmdOrCtrl+I",
      "视图/---",
      "视图/界面语言/简体中文 [lang-zh]",
      "视图/界面语言/English [lang-en]",
      "视图/背景/浅色 [theme-light]",
      "视图/背景/深色 [theme-dark]",
      "视图/---",
      "视图/(全屏)",
      "视图/---",
      "视图/刷新 [reload] CmdOrCtrl+R",
      "帮助/产品手册 [help]",
      "帮助/检测更新... [check-update] CmdOrCtrl+U",
      "帮助/在线客服 [support]",
      "帮助/访问官网 [website]",
      "帮助/---",
      "帮助/关于 Vantri Quarn [about]",
  };
  // Accelerators stay in the platform-neutral CmdOrCtrl form at this level; the builder turns them
  // into Ctrl keys.
  EXPECT_EQ(lines({}), expected);
}

TEST(MenuModel, PredefinedItemsAreTheRightKinds) {
  const auto bar = menuBarModel({});
  // Indexes 0, 1 and 2 are File, Edit and View. Edit must hold exactly these seven items,
  // separator included, and View's sixth item must be full screen.
  EXPECT_EQ(bar[0].items.back().predefined, Predefined::CloseWindow);
  const std::vector<Predefined> edit = {Predefined::Undo, Predefined::Redo, Predefined::Separator, Predefined::Cut,
                                        Predefined::Copy, Predefined::Paste, Predefined::SelectAll};
  ASSERT_EQ(bar[1].items.size(), edit.size());
  for (std::size_t i = 0; i < edit.size(); ++i) EXPECT_EQ(bar[1].items[i].predefined, edit[i]) << i;
  EXPECT_EQ(bar[2].items[5].predefined, Predefined::FullScreen);
}

// The name also becomes the test's suffix through the lambda at the end of the instantiation.
struct RecentCase {
  const char* name;
  QStringList paths;
  QStringList expected;  // lines of the "最近打开" submenu
};

class RecentSubmenu : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentSubmenu, ShowsAtMostFiveStems) {
  const RecentCase& c = GetParam();
  QStringList out;
  flatten(recentProjectItems(c.paths), QString(), out);
  EXPECT_EQ(out, c.expected);
  QStringList whole;
  flatten(menuBarModel(c.paths), QString(), whole);
  // The full bar must hold as many lines under the recent submenu as recentProjectItems gave on
  // its own.
  EXPECT_EQ(whole.filter(QStringLiteral("文件/最近打开/")).size(), c.expected.size());
}

// Rows of the table: duplicates keep their order, only the last suffix is cut ("d.v2"), a name
// that is only the extension stays whole, and paths past the fifth are dropped. "/" has no last
// component and becomes its own label. A single & is a mnemonic marker in Qt, so each one is
// doubled, and "&&" becomes "&&&&". Bidirectional control characters are removed, so a reordering
// mark cannot disguise the shown name.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentSubmenu,
    ::testing::Values(
        RecentCase{"None", {}, {"暂无记录 [recent-none] disabled"}},
        RecentCase{"One", {"/home/ana/实验 A.quarn"}, {"实验 A [recent-0]"}},
        RecentCase{"Seven",
                   {"/p/a.quarn", "/p/b.quarn", "/p/a.quarn", "/p/d.v2.quarn", "/p/.quarn", "/p/f.quarn", "/p/g.quarn"},
                   {"a [recent-0]", "b [recent-1]", "a [recent-2]", "d.v2 [recent-3]", ".quarn [recent-4]"}},
        RecentCase{"NoLastComponent", {"/"}, {"/ [recent-0]"}},
        RecentCase{"AmpersandShownAsItself", {"/p/R&D results.quarn", "/p/&&.quarn"}, {"R&&D results [recent-0]", "&&&& [recent-1]"}},
        RecentCase{"BidiControlsDropped",
                   {QString::fromUtf8("/p/\u202Eabc.exe\u202C.quarn"), QString::fromUtf8("/p/a\u200Fb\u2066c\u2069\u061Cd.quarn")},
                   {"abc.exe [recent-0]", "abcd [recent-1]"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarn
