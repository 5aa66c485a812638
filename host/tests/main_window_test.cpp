/*
 * Checks the main window's fixed object name, title and sizes, and its close handling. An ordinary
 * close is refused, the window stays visible and closeRequested is emitted for the page. While
 * UpdateState says an update is installing, close goes through without a signal.
 */
#include "main_window.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(MainWindowTest, IsTheTitledMainWindow) {
  UpdateState updates;
  MainWindow window(updates);
  EXPECT_EQ(window.objectName(), QStringLiteral("main"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantri Quarn v0.3.22"));
  EXPECT_EQ(window.minimumSize(), QSize(900, 600));
  EXPECT_EQ(window.size(), QSize(1280, 800));
}

TEST(MainWindowTest, CloseRequestGoesToThePageAndTheWindowStays) {
  UpdateState updates;
  MainWindow window(updates);
  int requests = 0;
  QObject::connect(&window, &MainWindow::closeRequested, [&] { ++requests; });
  window.show();
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(requests, 2);  // every request asks again
}

TEST(MainWindowTest, ClosesWithoutAskingWhileInstalling) {
  UpdateState updates;
  MainWindow window(updates);
  int requests = 0;
  QObject::connect(&window, &MainWindow::closeRequested, [&] { ++requests; });
  window.show();
  // The window reads this flag from the UpdateState it was built with at the moment close is
  // called.
  updates.installing = true;
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace quarn
