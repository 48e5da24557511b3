#include "url_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace ovra {
namespace {

BuildSettings settings(std::string api_base = "http://127.0.0.1:8787") {
  return BuildSettings{api_base, "http://127.0.0.1:54321", ".r2.cloudflarestorage.com", "abuse@ovra.app"};
}

TEST(UrlRules, ParsesTheFieldsAnAllowListNeeds) {
  auto url = parse_http_url("HTTPS://Bucket.Example.COM:8443/a/b?x=1#frag");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->host, "bucket.example.com");
  EXPECT_EQ(url->port, 8443);
  EXPECT_EQ(url->path, "/a/b");
  EXPECT_EQ(url->query, "x=1");
  EXPECT_EQ(url->origin(), "https://bucket.example.com:8443");

  auto bare = parse_http_url("http://example.com");
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->port, 80);
  EXPECT_EQ(bare->path, "/");
  EXPECT_EQ(bare->origin(), "http://example.com");
  EXPECT_EQ(parse_http_url("http://[::1]:9000/x")->host, "[::1]");
}

TEST(UrlRules, ParserRefusesAmbiguousUrls) {
  for (std::string_view url : {
           "",
           "example.com/path",
           "ftp://example.com/",
           "http:example.com",
           "http:/example.com",
           "http://",
           "http://user@example.com/",
           "http://user:pass@example.com/",
           "http://example.com@evil.com/",
           "http://exa mple.com/",
           " http://example.com/",
           "http://example.com/\n",
           "http://example.com\t/",
           "http://exa\x01mple.com/",
           "http:\\\\example.com\\",
           "http://example.com\\@evil.com/",
           "http://ex%61mple.com/",
           "http://exämple.com/",
           "http://example..com/",
           "http://.example.com/",
           "http://example.com:0/",
           "http://example.com:65536/",
           "http://example.com:80a/",
           "http://example.com:-1/",
           "http://[::1/",
           "http://[zz::1]/",
       }) {
    EXPECT_FALSE(parse_http_url(url).has_value()) << url;
  }
}

TEST(UrlRules, HttpClientReachesOnlyTheServiceAndStorageSubdomains) {
  struct Case {
    std::string_view url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8787/api/translate", true},
      {"http://127.0.0.1:8787", true},
      {"HTTP://127.0.0.1:8787/sync/replicas?since=1", true},
      {"https://127.0.0.1:8787/api/x", false},
      {"http://127.0.0.1:8788/api/x", false},
      {"http://127.0.0.1/api/x", false},
      {"http://localhost:8787/api/x", false},
      {"http://127.0.0.1:8787@evil.com/", false},
      {"http://evil.com/?http://127.0.0.1:8787", false},
      {"https://acct.r2.cloudflarestorage.com/bucket/key", true},
      {"https://a.b.R2.CloudflareStorage.com/x", true},
      {"https://acct.r2.cloudflarestorage.com:443/x", true},
      {"http://acct.r2.cloudflarestorage.com/x", false},
      {"https://r2.cloudflarestorage.com/x", false},
      {"https://.r2.cloudflarestorage.com/x", false},
      {"https://evilr2.cloudflarestorage.com/x", false},
      {"https://evilr2.cloudflarestorage.com.attacker.com/x", false},
      {"https://acct.r2.cloudflarestorage.com.attacker.com/x", false},
      {"https://attacker.com/acct.r2.cloudflarestorage.com", false},
      {"https://acct.r2.cloudflarestorage.com%2f.attacker.com/", false},
      {"https://x@acct.r2.cloudflarestorage.com/", false},
      {"file:///etc/passwd", false},
      {"ovra-app://localhost/index.html", false},
  };
  const auto s = settings();
  for (const auto& c : cases) EXPECT_EQ(http_url_allowed(s, c.url), c.allowed) << c.url;
}

TEST(UrlRules, ServiceOriginComparesTheDefaultPortAsWritten) {
  const auto s = settings("https://api.ovra.app");
  EXPECT_TRUE(http_url_allowed(s, "https://api.ovra.app/api/x"));
  EXPECT_TRUE(http_url_allowed(s, "https://api.ovra.app:443/api/x"));
  EXPECT_FALSE(http_url_allowed(s, "http://api.ovra.app/api/x"));
  EXPECT_FALSE(http_url_allowed(s, "https://api.ovra.app.evil.com/api/x"));
  EXPECT_FALSE(http_url_allowed(s, "https://evil-api.ovra.app/api/x"));
}

TEST(UrlRules, OpenerAcceptsOnlyMailTelAndWeb) {
  struct Case {
    std::string_view url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.com/page", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"mailto:abuse@ovra.app", true},
      {"MailTo:someone@example.com?subject=Hi%20there", true},
      {"tel:+15551234567", true},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"FILE:///home/user/.ssh/id_rsa", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"ovra-app://localhost/index.html", false},
      {"ovra://auth-callback?code=1", false},
      {"smb://server/share", false},
      {"/etc/passwd", false},
      {"https://user@example.com/", false},
      {"https:///example.com", false},
      {"mailto:a@b.c\nBcc:x@y.z", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(opener_url_allowed(c.url), c.allowed) << c.url;
}

TEST(UrlRules, AppOriginMatchesOnlyTheInternalScheme) {
  struct Case {
    std::string_view value;
    bool app;
  };
  const Case cases[] = {
      {"ovra-app://localhost", true},
      {"ovra-app://localhost/index.html", true},
      {"OVRA-APP://LOCALHOST/library?x=1", true},
      {"ovra-app://localhost#top", true},
      {"ovra-app://localhost:8080", false},
      {"ovra-app://localhost.evil.com", false},
      {"ovra-app://localhostx/", false},
      {"ovra-app://evil", false},
      {"ovra://localhost", false},
      {"null", false},
      {"http://localhost", false},
      {"ovra-app://localhost/\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_origin(c.value), c.app) << c.value;
}

TEST(BuildSettings, ResolvesTheSettingsFileAndFallsBackOnBadValues) {
  auto good = resolve_build_settings(R"({"apiBase":"https://API.ovra.app/","supabaseUrl":"https://x.supabase.co",
    "storageHostSuffix":".R2.Example.com","abuseEmail":"help@ovra.app","extra":1})");
  EXPECT_EQ(good.api_base, "https://api.ovra.app");
  EXPECT_EQ(good.supabase_url, "https://x.supabase.co");
  EXPECT_EQ(good.storage_host_suffix, ".r2.example.com");
  EXPECT_EQ(good.abuse_email, "help@ovra.app");

  for (std::string_view bad :
       {"", "not json", "[]", R"j({"apiBase":"javascript:alert(1)","storageHostSuffix":"example.com"})j",
        R"j({"apiBase":42,"storageHostSuffix":".a..b","abuseEmail":"no at sign"})j"}) {
    auto s = resolve_build_settings(bad);
    EXPECT_EQ(s.api_base, "http://127.0.0.1:8787") << bad;
    EXPECT_EQ(s.storage_host_suffix, ".r2.cloudflarestorage.com") << bad;
    EXPECT_EQ(s.abuse_email, "abuse@ovra.app") << bad;
  }
}

}  // namespace
}  // namespace ovra

namespace ovra {
namespace {

// OVRA_TEST_BUILD_SETTINGS is the file the build was configured with (empty
// for the defaults); the compiled-in settings must be the resolved file.
TEST(BuildSettings, CompiledInSettingsComeFromTheConfiguredFile) {
  std::string path = OVRA_TEST_BUILD_SETTINGS;
  std::string text = "{}";
  if (!path.empty()) {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto expected = resolve_build_settings(text);
  const auto& actual = build_settings();
  EXPECT_EQ(actual.api_base, expected.api_base);
  EXPECT_EQ(actual.supabase_url, expected.supabase_url);
  EXPECT_EQ(actual.storage_host_suffix, expected.storage_host_suffix);
  EXPECT_EQ(actual.abuse_email, expected.abuse_email);
}

}  // namespace
}  // namespace ovra
