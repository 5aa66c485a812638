/*
 * Checks how calls into the page are built and delivered. menuActionStatement and
 * updateStateStatement each turn an action or a JSON object into a single JavaScript statement,
 * guarded so that it does nothing when the page lacks the function. PageCalls hands such
 * statements to a callback whose boolean result reports whether the call landed. Nothing is
 * delivered until processEvents runs, so delivery goes through the GUI thread's event loop.
 */
#include "page_calls.hpp"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(PageStatements, MenuActionIsInsertedAsIs) {
  // The part before && makes the statement a no-op when the page has not defined quarnMenu.
  EXPECT_EQ(menuActionStatement("recent-3"), QStringLiteral("window.quarnMenu && window.quarnMenu(\"recent-3\");"));
  EXPECT_EQ(menuActionStatement("export-png"), QStringLiteral("window.quarnMenu && window.quarnMenu(\"export-png\");"));
}

TEST(PageStatements, UpdateStateIsCompactJson) {
  EXPECT_EQ(updateStateStatement({{"state", "confirm-close"}}),
            QStringLiteral("window.quarnUpdate && window.quarnUpdate({\"state\":\"confirm-close\"});"));
  const QString available = updateStateStatement(
      {{"state", "available"}, {"current", "0.3.22"}, {"version", "0.3.23"}, {"notes", "引号\"与\n换行"}, {"manual", true}});
  EXPECT_TRUE(available.startsWith("window.quarnUpdate && window.quarnUpdate({"));
  EXPECT_TRUE(available.endsWith("});"));
  EXPECT_FALSE(available.contains('\n'));
  // The quote and newline in the notes arrive as JSON escapes, which is why the whole statement
  // stays on one line.
  EXPECT_TRUE(available.contains(QStringLiteral("\"notes\":\"引号\\\"与\\n换行\"")));
  EXPECT_TRUE(available.contains("\"manual\":true"));
}

TEST(PageCallsTest, CallsAreSkippedWhenTheWindowIsGone) {
  QStringList attempted;
  PageCalls calls([&](const QString& s) {
    attempted << s;
    return false;
  });
  // The callback's false answer counts as the window being gone, so a second event pass adds no
  // attempt.
  calls.menuAction("save");
  QCoreApplication::processEvents();
  EXPECT_EQ(attempted.size(), 1);  // asked once, not retried
  QCoreApplication::processEvents();
  EXPECT_EQ(attempted.size(), 1);
}

TEST(PageCallsTest, CallsFromAnotherThreadArriveInOrderOnTheGuiThread) {
  QStringList seen;
  bool onGuiThread = true;
  PageCalls calls([&](const QString& s) {
    onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    seen << s;
    return true;
  });
  QThread* worker = QThread::create([&] {
    // All fifty updates are queued from the worker before the GUI thread processes any of them,
    // and one processEvents pass then delivers them in order.
    for (int i = 0; i < 50; ++i) calls.updateState({{"state", "progress"}, {"received", i}, {"total", 50}});
  });
  worker->start();
  worker->wait();
  delete worker;
  QCoreApplication::processEvents();
  ASSERT_EQ(seen.size(), 50);
  // QJsonObject writes keys sorted, so "received" is followed by "state". The comma keeps
  // "received":1 from also matching "received":10.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(seen[i].contains(QStringLiteral("\"received\":%1,").arg(i))) << i;
  EXPECT_TRUE(onGuiThread);
}

}  // namespace
}  // namespace quarn
