// Qt's own texts follow the interface language: Chinese from Qt's catalogues, English
// built in, and a missing catalogue changes nothing.
#include "native_language.hpp"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// Texts the file dialog and the message boxes show.
QString cancelText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
QString saveAsText() { return QCoreApplication::translate("QFileDialog", "Save As"); }

TEST(NativeLanguage, SwitchesQtsOwnTextsBetweenChineseAndEnglish) {
  NativeLanguage language;
  ASSERT_TRUE(language.use(QStringLiteral("zh-CN")));
  EXPECT_EQ(cancelText(), QStringLiteral("取消"));
  EXPECT_EQ(saveAsText(), QStringLiteral("另存为"));

  ASSERT_TRUE(language.use(QStringLiteral("zh-CN")));  // again: nothing doubles up
  EXPECT_EQ(cancelText(), QStringLiteral("取消"));

  ASSERT_TRUE(language.use(QStringLiteral("en")));
  EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
  EXPECT_EQ(saveAsText(), QStringLiteral("Save As"));
}

TEST(NativeLanguage, LeavesTheTextsAloneWhenItCannot) {
  QTemporaryDir empty;
  NativeLanguage missing(empty.path());
  EXPECT_FALSE(missing.use(QStringLiteral("zh-CN")));
  EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));

  NativeLanguage language;
  ASSERT_TRUE(language.use(QStringLiteral("zh-CN")));
  EXPECT_FALSE(language.use(QStringLiteral("tlh")));
  EXPECT_EQ(cancelText(), QStringLiteral("取消"));
  language.use(QStringLiteral("en"));
}

}  // namespace
}  // namespace quarn
