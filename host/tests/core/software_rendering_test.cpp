#include "software_rendering.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace ovra {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(SoftwareRendering, OnlyARenderNodeCountsAsAGpu) {
  struct Case {
    const char* name;
    std::vector<const char*> entries;
    bool gpu;
  };
  const Case cases[] = {
      {"render node", {"card0", "renderD128"}, true},
      {"second render node only", {"renderD129"}, true},
      // A display controller without a render node is a framebuffer, not a GPU.
      {"card only", {"card0"}, false},
      {"by-path folder", {"by-path"}, false},
      {"empty folder", {}, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const char* entry : c.entries) write_file(dir.path() / entry, "");
    EXPECT_EQ(has_render_node(dir.path()), c.gpu) << c.name;
  }
  TempDir dir;
  EXPECT_FALSE(has_render_node(dir.path() / "missing"));
}

}  // namespace
}  // namespace ovra
