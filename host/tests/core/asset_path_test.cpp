/*
 * Tests resolve_asset_key and normalize_asset_path against a small archive that each test builds
 * in its fixture. A request path is decoded once, stripped of its query and fragment, and
 * normalised with ".." clamped at the root. It is then looked up as a file or as a folder's
 * index.html, and a path that misses or is refused resolves to /index.html.
 */
#include "asset_path.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace ovra {
namespace {

class AssetPath : public ::testing::Test {
 protected:
  AssetPath()
      : bytes_(testing::build_archive({
            {"/index.html", "root"},
            {"/library/index.html", "library"},
            {"/settings/srs/index.html", "srs"},
            {"/static/app.js", "js"},
            {"/static/a b.css", "spaced"},
            {"/reader/index.txt", "payload"},
        })),
        archive_(AssetArchive::open(bytes_).value()) {}

  // Declared before archive_, so the buffer is built first and archive_ can be opened from it in
  // the initializer list.
  std::vector<std::byte> bytes_;
  AssetArchive archive_;
};

TEST_F(AssetPath, ResolvesRoutesFilesAndFallsBack) {
  struct Case {
    std::string_view path;
    std::string_view key;
    bool fell_back;
  };
  // /settings itself has no index.html, only /settings/srs does, so it falls back, as does a file
  // with a trailing slash.
  const Case cases[] = {
      {"", "/index.html", false},
      {"/", "/index.html", false},
      {"/index.html", "/index.html", false},
      {"/library", "/library/index.html", false},
      {"/library/", "/library/index.html", false},
      {"/settings/srs", "/settings/srs/index.html", false},
      {"/settings/srs/", "/settings/srs/index.html", false},
      {"/static/app.js", "/static/app.js", false},
      {"/static/a%20b.css", "/static/a b.css", false},
      {"/reader/index.txt?v=3#top", "/reader/index.txt", false},
      {"/static/app.js/", "/index.html", true},
      {"/nothing/here", "/index.html", true},
      {"/settings", "/index.html", true},
      {"/STATIC/APP.JS", "/index.html", true},
  };
  for (const auto& c : cases) {
    auto lookup = resolve_asset_key(archive_, c.path);
    EXPECT_EQ(lookup.key, c.key) << c.path;
    EXPECT_EQ(lookup.fell_back, c.fell_back) << c.path;
  }
}

TEST_F(AssetPath, HostilePathsStayInsideTheKeySpace) {
  struct Case {
    std::string_view path;
    std::string_view key;
  };
  // Escapes are decoded before the path is split, so %2f acts as a slash: "/static/..%2fapp.js"
  // becomes /app.js, which is absent.
  const Case cases[] = {
      // Traversal is clamped at the root, in every spelling.
      {"/../../etc/passwd", "/index.html"},
      {"/static/../../../static/app.js", "/static/app.js"},
      {"/%2e%2e/%2E%2E/static/app.js", "/static/app.js"},
      {"/static/..%2fapp.js", "/index.html"},
      {"/static/%2e%2e%2fstatic%2fapp.js", "/static/app.js"},
      {"/..\\..\\static\\app.js", "/static/app.js"},
      {"//static//./app.js", "/static/app.js"},
      {"/library/.", "/library/index.html"},
      {"/library/..", "/index.html"},
      // Double encoding decodes once only.
      {"/%252e%252e/static/app.js", "/index.html"},
      // NUL, control characters and bad escapes are refused outright.
      {std::string_view("/static/app.js\0.png", 19), "/index.html"},
      {"/static/app.js%00", "/index.html"},
      {"/static/app.js%0a", "/index.html"},
      {"/static/%zzapp.js", "/index.html"},
      {"/static/app.js%", "/index.html"},
      {"/static/app.js%4", "/index.html"},
  };
  for (const auto& c : cases) {
    auto lookup = resolve_asset_key(archive_, c.path);
    EXPECT_EQ(lookup.key, c.key) << c.path;
  }
}

TEST(AssetPathNormalize, NeverLeavesTheRootAndRefusesOversizedPaths) {
  // 10000 slashes collapse to the empty path.
  EXPECT_EQ(normalize_asset_path(std::string(10000, '/')), "");
  std::string deep;
  for (int i = 0; i < 500; ++i) deep += "/..";
  // Each of the 500 ".." segments pops nothing at the root, leaving only /x.
  EXPECT_EQ(normalize_asset_path(deep + "/x"), "/x");
  for (std::string_view path : {"/a/b/../../..", "/%2e%2e", "\\..\\", "/./././"}) {
    // Paths that climb to or stay at the root give /index.html here, unlike a run of bare slashes.
    EXPECT_EQ(normalize_asset_path(path), "/index.html") << path;
  }
}

}  // namespace
}  // namespace ovra
