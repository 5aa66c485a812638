// The host's own texts follow the page's language choice: English rows from the
// page's dictionary, Qt's texts from its catalogues, anything else refused.
#include "interface_language.hpp"
#include "localized_dialogs.hpp"

#include "fakes/fake_platform.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

// Asks Qt's translation system for the platform theme's Cancel text, so each case checks which of
// Qt's own catalogues is active after use(), not only the host's dictionary.
QString qtCancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

TEST(InterfaceLanguage, SwitchesTheHostsAndQtsTextsAndRefusesOtherValues) {
  // InterfaceLanguage is handed qtTexts and a one-row dictionary, so "Save Project" can only
  // appear while English is in use.
  NativeLanguage qtTexts;
  const QHash<QString, QString> dictionary{{QStringLiteral("保存项目"), QStringLiteral("Save Project")}};
  InterfaceLanguage language(qtTexts, dictionary);
  struct Case {
    const char* value;
    bool accepted;
    const char* current;
    const char* saveText;  // of "保存项目", which has a row
    const char* qtCancel;
  };
  // Cases run in order and share one InterfaceLanguage, and a refused value keeps the language
  // that was current. After "zh" is accepted, the upper-case "EN", the region form "zh-CN" and the
  // empty string all leave "zh" in place, with Chinese texts and Qt's Chinese Cancel.
  const Case cases[] = {
      {"en", true, "en", "Save Project", "Cancel"},
      {"fr", false, "en", "Save Project", "Cancel"},
      {"zh", true, "zh", "保存项目", "取消"},
      {"EN", false, "zh", "保存项目", "取消"},
      {"zh-CN", false, "zh", "保存项目", "取消"},
      {"", false, "zh", "保存项目", "取消"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language.use(QString::fromLatin1(c.value)), c.accepted) << c.value;
    EXPECT_EQ(language.current(), QString::fromLatin1(c.current)) << c.value;
    EXPECT_EQ(language.text(QStringLiteral("保存项目")), QString::fromUtf8(c.saveText)) << c.value;
    EXPECT_EQ(qtCancel(), QString::fromUtf8(c.qtCancel)) << c.value;
  }
  // Under English, a Chinese text with no dictionary row falls back to itself rather than to an
  // empty string.
  ASSERT_TRUE(language.use(QStringLiteral("en")));
  EXPECT_EQ(language.text(QStringLiteral("没有这一行")), QStringLiteral("没有这一行")) << "a missing row keeps the Chinese";
  // Switches back to Chinese because Qt's installed translations are process-wide, so tests that
  // run afterwards start from the Chinese texts.
  language.use(QStringLiteral("zh"));
}

// Reads interfaceDictionary() directly, without an InterfaceLanguage. The lower bound on its size
// catches an empty or cut-short table.
TEST(InterfaceLanguage, TheCompiledDictionaryIsThePagesOwn) {
  // Rows the page shows and the host uses, read back from the generated table; the
  // menu's own reading of "复制" (the page's button duplicates) wins there.
  const std::pair<const char*, const char*> rows[] = {{"新建项目", "New project"},
                                                      {"退出", "Quit"},
                                                      {"文件", "File"},
                                                      {"保存 Quarn 项目", "Save Quarn Project"},
                                                      {"复制", "Copy"}};
  for (const auto& [chinese, english] : rows)
    EXPECT_EQ(interfaceDictionary().value(QString::fromUtf8(chinese)), QString::fromUtf8(english)) << chinese;
  EXPECT_GT(interfaceDictionary().size(), 400);
}

TEST(LocalizedDialogs, TitleAndFilterNameInTheInterfaceLanguageTheRestUntouched) {
  NativeLanguage qtTexts;
  // Built without a dictionary argument, yet under English the title becomes the compiled table's
  // "Save Quarn Project".
  InterfaceLanguage language(qtTexts);
  FakeDialogs dialogs;
  LocalizedDialogs localized(dialogs, language);
  const FileFilter filter{QStringLiteral("Quarn 项目"), {QStringLiteral("quarn"), QStringLiteral("json")}};
  struct Case {
    const char* language;
    const char* title;
    const char* filterName;
  };
  const Case cases[] = {{"zh", "保存 Quarn 项目", "Quarn 项目"}, {"en", "Save Quarn Project", "Quarn projects"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(language.use(QString::fromLatin1(c.language)));
    // The fake keeps every call, so it is emptied for each case. Only the save is answered with
    // the path; the open that follows comes back empty.
    dialogs.calls.clear();
    dialogs.willAnswer(QStringLiteral("/p/实验.quarn"));
    EXPECT_EQ(localized.saveFile(QStringLiteral("保存 Quarn 项目"), filter, QStringLiteral("实验.quarn")),
              std::optional<QString>(QStringLiteral("/p/实验.quarn")));
    EXPECT_EQ(localized.openFile(QStringLiteral("保存 Quarn 项目"), filter), std::nullopt) << "a cancel stays a cancel";
    // Only the title and the filter name are translated; the extensions and the suggested file
    // name pass through as given.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    for (const DialogCall& call : dialogs.calls) {
      EXPECT_EQ(call.title, QString::fromUtf8(c.title)) << c.language;
      EXPECT_EQ(call.filter.name, QString::fromUtf8(c.filterName)) << c.language;
      EXPECT_EQ(call.filter.extensions, filter.extensions) << c.language;
    }
    EXPECT_EQ(dialogs.calls[0].suggestedName, QStringLiteral("实验.quarn")) << "the file name is the user's";
  }
  language.use(QStringLiteral("zh"));
}

}  // namespace
}  // namespace quarn
