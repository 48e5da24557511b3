/*
 * Tests filter_deep_links, which keeps only the arguments whose scheme is registered, in their
 * original order, and bounds both how many links it returns and how long each may be.
 */
#include "deep_link.h"

#include <gtest/gtest.h>

#include <array>

#include "identity.h"

namespace ovra {
namespace {

constexpr std::array<std::string_view, 1> kSchemes = {kDeepLinkScheme};

TEST(DeepLink, KeepsRegisteredSchemeUrlsInOrder) {
  const std::vector<std::string> args = {
      "/usr/bin/ovra",
      "--automation",
      "ovra://auth-callback?code=abc123",
      "OVRA://open?book=1",
      "ovra:",
      "ovra",
      "ovra-app://localhost/index.html",
      "ovrax://nope",
      "https://example.com/",
      "file:///home/u/book.epub",
      "/home/u/ovra:notes.txt",
      "ovra://with space",
      "ovra://line\nbreak",
      ":ovra",
      "",
      "ovra:opaque-form",
  };
  // Three survive. The scheme match ignores case but must be exact, so a longer scheme with the
  // same start is dropped. A link with nothing after the colon is dropped, and so is any link
  // containing a space or a newline.
  EXPECT_EQ(filter_deep_links(args, kSchemes),
            (std::vector<std::string>{"ovra://auth-callback?code=abc123", "OVRA://open?book=1", "ovra:opaque-form"}));
}

TEST(DeepLink, CapsCountAndLength) {
  std::vector<std::string> args(100, "ovra://x");
  args.insert(args.begin(), "ovra://" + std::string(kMaxDeepLinkLength, 'a'));
  // The seven prefix characters plus kMaxDeepLinkLength make the first link one too long, so it is
  // dropped. This one totals exactly kMaxDeepLinkLength and becomes the first link kept, so the
  // length bound is inclusive.
  args.insert(args.begin() + 1, "ovra://" + std::string(kMaxDeepLinkLength - 7, 'b'));
  auto links = filter_deep_links(args, kSchemes);
  ASSERT_EQ(links.size(), kMaxDeepLinks);
  EXPECT_EQ(links.front().size(), kMaxDeepLinkLength);
  EXPECT_EQ(links.back(), "ovra://x");
}

TEST(DeepLink, NoRegisteredSchemesKeepsNothing) { EXPECT_TRUE(filter_deep_links({"ovra://x"}, {}).empty()); }

}  // namespace
}  // namespace ovra
