// Links ovra_test_assets, a fixture folder packed and embedded exactly as
// the executable embeds the web application.
#include <gtest/gtest.h>

#include "asset_archive.h"
#include "asset_path.h"
#include "mime.h"
#include "test_support.h"

namespace ovra {
namespace {

TEST(EmbeddedAssets, LinkedArchiveServesTheFixtureFolder) {
  const AssetArchive& archive = AssetArchive::embedded();
  // The fixture packs exactly three files, and keys() must return them in this order.
  EXPECT_EQ(archive.keys(), (std::vector<std::string>{"/index.html", "/settings/srs/index.html", "/static/app.js"}));

  struct Case {
    std::string_view path;
    std::string_view key;
    std::string_view body_contains;
    std::string_view mime;
  };
  // "/" and a folder path resolve to that folder's index.html, and an unknown route falls back to
  // the root index.html. The MIME type is taken from the resolved key, not from the request path.
  const Case cases[] = {
      {"/", "/index.html", "fixture root", "text/html; charset=utf-8"},
      {"/settings/srs", "/settings/srs/index.html", "fixture srs", "text/html; charset=utf-8"},
      {"/static/app.js", "/static/app.js", "fixture = true", "text/javascript; charset=utf-8"},
      {"/missing/route", "/index.html", "fixture root", "text/html; charset=utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto lookup = resolve_asset_key(archive, c.path);
    EXPECT_EQ(lookup.key, c.key);
    auto body = archive.read(lookup.key);
    // ASSERT ends the case here so body.value() is never read from a failed read.
    ASSERT_TRUE(body.ok()) << body.error().message;
    EXPECT_NE(body.value().find(c.body_contains), std::string::npos);
    EXPECT_EQ(mime_type_for(lookup.key, testing::as_bytes(body.value())), c.mime);
  }
}

}  // namespace
}  // namespace ovra
