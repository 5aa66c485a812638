/*
 * Checks how MenuActions routes menu ids. The fixture wires fakes for the shell, the message box
 * and the page, and records each script statement the page is given; tests pick ids through
 * choose(). Website and about stay in the host. Help, reload and every remaining id become page
 * statements, and check-update only starts a background check whose result may reach the page as
 * an update state.
 */
#include "menu_actions.hpp"

#include "fakes/fake_platform.hpp"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using namespace quarn::testing;

class MenuActionsTest : public ::testing::Test {
 protected:
  MenuActionsTest()
      : page([this](const QString& s) {
          statements << s;
          return true;
        }),
        updates(state, page, launcher, shell, UpdatePlaces{}, [] {}),
        language(qtTexts),
        actions(shell, messages, page, updates, language, QStringLiteral("https://quarn.vantri.example")) {}

  void choose(const QString& id) {
    actions.handle(id);
    // Runs pending events after handle(), so work the action posted to the event loop has finished
    // before the checks.
    QCoreApplication::processEvents();
  }

  // Members are built in declaration order, so every fake and UpdateState exists before the
  // UpdateService, InterfaceLanguage and MenuActions that take them in the constructor. Moving
  // those three above them would hand them objects that are not yet built.
  FakeShell shell;
  FakeLauncher launcher;
  FakeMessageBox messages;
  QStringList statements;
  UpdateState state;
  PageCalls page;
  UpdateService updates;
  NativeLanguage qtTexts;
  InterfaceLanguage language;
  MenuActions actions;
};

TEST_F(MenuActionsTest, WebsiteOpensTheBrowserWithoutThePage) {
  choose("website");
  EXPECT_EQ(shell.opened, (QStringList{"https://quarn.vantri.example"}));
  EXPECT_TRUE(statements.isEmpty());
  shell.failure = QStringLiteral("refused");
  choose("website");  // a refusal is ignored
  EXPECT_TRUE(statements.isEmpty());
  EXPECT_TRUE(messages.shown.empty());
}

// The manual is embedded with the page: the page shows it, offline too.
TEST_F(MenuActionsTest, HelpAsksThePageForTheEmbeddedManual) {
  choose("help");
  EXPECT_EQ(statements, QStringList{"window.quarnMenu && window.quarnMenu(\"help\");"});
  EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(MenuActionsTest, AboutShowsTheVersionAndWebsiteInTheInterfaceLanguage) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"zh", "关于 Vantri Quarn", "Vantri Quarn v0.3.22\n\n官网：https://quarn.vantri.example\n\n© Vantri"},
      {"en", "About Vantri Quarn", "Vantri Quarn v0.3.22\n\nWebsite: https://quarn.vantri.example\n\n© Vantri"},
  };
  for (const auto& [lang, title, text] : cases) {
    ASSERT_TRUE(language.use(QString::fromLatin1(lang)));
    messages.shown.clear();
    choose("about");
    ASSERT_EQ(messages.shown.size(), 1u) << lang;
    EXPECT_EQ(messages.shown[0].first, QString::fromUtf8(title)) << lang;
    EXPECT_EQ(messages.shown[0].second, QString::fromUtf8(text)) << lang;
  }
  // Switches back to Chinese because Qt's installed translations are process-wide and later tests
  // start from them.
  language.use(QStringLiteral("zh"));
  EXPECT_TRUE(statements.isEmpty());
}

TEST_F(MenuActionsTest, ReloadReloadsThePage) {
  choose("reload");
  EXPECT_EQ(statements, QStringList{"location.reload();"});
}

TEST_F(MenuActionsTest, CheckUpdateStaysInTheHost) {
  choose("check-update");
  // The check itself runs in the background and may report its outcome to the page
  // as an update state (here it fails at once: there is no website); the menu action
  // never calls the page or the browser itself.
  for (int waited = 0; statements.isEmpty() && waited < 3000; waited += 10) {
    QThread::msleep(10);
    QCoreApplication::processEvents();
  }
  for (const QString& statement : statements)
    EXPECT_TRUE(statement.startsWith(QStringLiteral("window.quarnUpdate && window.quarnUpdate("))) << statement.toStdString();
  EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(MenuActionsTest, EveryOtherIdGoesToThePageUnchanged) {
  const QStringList forwarded = {"new-chart", "open", "recent-0", "recent-4", "my-projects", "save", "save-as",
                                 "delete-project", "import-csv", "export-png", "export-svg", "export-pdf",
                                 "export-tiff", "export-pdf-raster",
                                 "toggle-inspector", "lang-zh", "lang-en", "theme-light", "theme-dark", "support"};
  for (const QString& id : forwarded) choose(id);
  QStringList expected;
  // The expected text comes from menuActionStatement itself, so this checks routing and order, not
  // the statement format. Website, about, help, reload and check-update are left out because they
  // are handled differently.
  for (const QString& id : forwarded) expected << menuActionStatement(id);
  EXPECT_EQ(statements, expected);
  EXPECT_TRUE(shell.opened.isEmpty());
}

}  // namespace
}  // namespace quarn
