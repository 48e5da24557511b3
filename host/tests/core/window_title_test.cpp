#include "window_title.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(WindowTitle, FollowsThePageAndFallsBackToTheAppName) {
  struct Case {
    std::string page;
    std::string window;
  };
  const std::string long_ascii(300, 'a');
  // 85 three-byte characters are 255 bytes; the 86th would cross the limit.
  std::string long_cjk;
  for (int i = 0; i < 100; ++i) long_cjk += "\xE4\xB8\x89";
  const Case cases[] = {
      {"The Mill Book", "The Mill Book"},
      {"  \t Moby Dick \n", "Moby Dick"},
      {"", "Ovra"},
      {" \n ", "Ovra"},
      {long_ascii, long_ascii.substr(0, kMaxWindowTitleBytes)},
      {long_cjk, long_cjk.substr(0, 255)},
  };
  for (const auto& c : cases) EXPECT_EQ(window_title_for(c.page), c.window) << c.page;
}

}  // namespace
}  // namespace ovra
