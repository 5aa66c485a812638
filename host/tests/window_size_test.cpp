/*
 * Checks the window size computed from a monitor's physical pixels and scale, and its placement
 * centred on the monitor's geometry with the window's minimum size applied. Monitors come from a
 * fake.
 */
#include "window_size.hpp"

#include "fakes/fake_platform.hpp"

#include <QWidget>

#include <gtest/gtest.h>

namespace quarn {
namespace {

struct SizeCase {
  QSize physical;
  double scale;
  double width;
  double height;
};

TEST(WindowSize, FollowsTheMonitor) {
  // 1920 × 1080 at scale 1.5 is 1280 × 720 logical, and the expected 1177.6 × 633.6 equals 92% and
  // 88% of that. At scale 1, 92% and 88% of 1920 × 1080 exceed 1360 × 860, so 1360 × 860 is
  // expected. For 800 × 560 the same shares, 736 × 492.8, are below 760 × 520, so 760 × 520 is
  // expected.
  const SizeCase cases[] = {
      {{1920, 1080}, 1.0, 1360, 860},
      {{1920, 1080}, 1.5, 1177.6, 633.6},
      {{1024, 600}, 1.0, 942.08, 528},
      {{3840, 2160}, 2.0, 1360, 860},
      {{700, 480}, 1.0, 700, 480},  // smaller than 760 × 520: the whole monitor
      {{800, 560}, 1.0, 760, 520},
  };
  for (const SizeCase& c : cases) {
    const QSizeF size = windowSizeFor(c.physical, c.scale);
    EXPECT_NEAR(size.width(), c.width, 1e-9) << c.physical.width() << "@" << c.scale;
    EXPECT_NEAR(size.height(), c.height, 1e-9) << c.physical.height() << "@" << c.scale;
  }
}

struct PlaceCase {
  Monitor monitor;
  QRect expected;
};

TEST(WindowPlacement, SizedAndCentredOnItsMonitor) {
  // Positions centre the window. For example, (1920 − 1360) / 2 = 280 and (1080 − 860) / 2 = 110.
  // In the third case 1177.6 × 633.6 becomes 1178 × 634 at (51, 43). The second monitor's x offset
  // of 1920 is added.
  const PlaceCase cases[] = {
      {{{1920, 1080}, 1.0, {0, 0, 1920, 1080}}, {280, 110, 1360, 860}},
      {{{3840, 2160}, 2.0, {1920, 0, 1920, 1080}}, {1920 + 280, 110, 1360, 860}},
      {{{1920, 1080}, 1.5, {0, 0, 1280, 720}}, {51, 43, 1178, 634}},
      // the window's minimum of 900 × 600 wins over the computed 942 × 528
      {{{1024, 600}, 1.0, {0, 0, 1024, 600}}, {41, 0, 942, 600}},
  };
  for (const PlaceCase& c : cases) {
    QWidget window;
    window.setMinimumSize(minimumWindowSize);
    window.resize(initialWindowSize);
    testing::FakeMonitors monitors;
    monitors.monitor = c.monitor;
    placeOnMonitor(window, monitors);
    EXPECT_EQ(window.size(), c.expected.size()) << c.monitor.physicalSize.width();
    EXPECT_EQ(window.pos(), c.expected.topLeft()) << c.monitor.physicalSize.width();
  }
}

TEST(WindowPlacement, UnknownMonitorKeepsTheInitialSize) {
  QWidget window;
  window.resize(initialWindowSize);
  testing::FakeMonitors monitors;
  // With no monitor set on the fake, the window keeps the size it was given.
  placeOnMonitor(window, monitors);
  EXPECT_EQ(window.size(), initialWindowSize);
}

}  // namespace
}  // namespace quarn
