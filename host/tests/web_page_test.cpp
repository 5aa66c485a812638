#include "web_page.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(LinkPolicy, OnlyTheProgramsOriginIsTheApp) {
  const std::pair<const char*, bool> cases[] = {
      {"quarn://app/app/index.html", true}, {"quarn://app/manual/index.html?x=1", true},
      {"quarn://other/app/index.html", false}, {"https://app/app/index.html", false},
      {"file:///app/index.html", false}, {"about:blank", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(isAppUrl(QUrl(url)), expected) << url;
}

TEST(LinkPolicy, SystemBrowserTakesWebMailAndPhoneAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://quarn.vantri.example/manual/", true}, {"http://example.invalid", true},
      {"mailto:help@vantri.example", true}, {"tel:+861012345678", true},
      {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"quarn://app/", false},
      {"data:text/html,hi", false}, {"ftp://example.invalid", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(opensInSystemBrowser(QUrl(url)), expected) << url;
}

}  // namespace
}  // namespace quarn
