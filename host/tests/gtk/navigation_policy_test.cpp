#include "navigation_policy.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(NavigationPolicy, KeepsViewsOnTheAppAndSendsLinksOutside) {
  struct Case {
    const char* uri;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"ovra-app://localhost/index.html", NavigationVerdict::Allow},
      {"ovra-app://localhost/library?x=1#top", NavigationVerdict::Allow},
      {"about:blank", NavigationVerdict::Allow},
      {"about:srcdoc", NavigationVerdict::Allow},
      {"blob:ovra-app://localhost/6f1c2e9a-0000-4000-8000-000000000000", NavigationVerdict::Allow},
      {"data:text/html,<p>x</p>", NavigationVerdict::Allow},
      {"https://example.com/page", NavigationVerdict::OpenExternally},
      {"http://example.com/", NavigationVerdict::OpenExternally},
      {"mailto:someone@example.com", NavigationVerdict::OpenExternally},
      {"tel:+123456", NavigationVerdict::OpenExternally},
      // Look-alikes of the app origin are other origins.
      {"ovra-app://localhost.evil.example/index.html", NavigationVerdict::Refuse},
      {"ovra-app://other/index.html", NavigationVerdict::Refuse},
      {"ovra://auth-callback?code=abc", NavigationVerdict::Refuse},
      {"file:///etc/passwd", NavigationVerdict::Refuse},
      {"javascript:alert(1)", NavigationVerdict::Refuse},
      {"ftp://example.com/", NavigationVerdict::Refuse},
      {"aboutblank", NavigationVerdict::Refuse},
      {"", NavigationVerdict::Refuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navigation_verdict(c.uri), c.verdict) << c.uri;
  }
}

}  // namespace
}  // namespace ovra
