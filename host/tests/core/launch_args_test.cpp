/*
 * Tests how start-up arguments are sorted. launch_arg_kind labels each one a deep link, a file, or
 * ignored. classify_launch_args makes files absolute against the start's directory and caps their
 * number. file_uri_path decodes a local file URI into a path or rejects it.
 */
#include "launch_args.h"

#include <gtest/gtest.h>

#include <array>

#include "identity.h"

namespace ovra {
namespace {

constexpr std::array<std::string_view, 1> kSchemes = {kDeepLinkScheme};

TEST(LaunchArgs, TellsDeepLinksFilesAndEverythingElseApart) {
  struct Case {
    std::string_view arg;
    LaunchArgKind kind;
  };
  // A single letter before the colon is not a scheme, so c:book.epub is a relative file, while
  // notes:1.txt is ignored as an unregistered scheme. File URIs count only with an empty or
  // localhost host and a clean path, and empty, flag-like or newline-bearing arguments are
  // ignored.
  const Case cases[] = {
      {"ovra://auth-callback?code=abc", LaunchArgKind::DeepLink},
      {"OVRA:opaque", LaunchArgKind::DeepLink},
      {"book.epub", LaunchArgKind::File},
      {"../shelf/My Book.pdf", LaunchArgKind::File},
      {"/home/u/book.epub", LaunchArgKind::File},
      {"./notes:1.txt", LaunchArgKind::File},
      {"c:book.epub", LaunchArgKind::File},  // one letter is no scheme
      {"file:///home/u/book.epub", LaunchArgKind::File},
      {"FILE://localhost/home/u/book.epub", LaunchArgKind::File},
      {"file://server/share/book.epub", LaunchArgKind::Ignored},
      {"file:book.epub", LaunchArgKind::Ignored},
      {"file:///home/u/book%00.epub", LaunchArgKind::Ignored},
      {"https://example.com/book.epub", LaunchArgKind::Ignored},
      {"ovra-app://localhost/index.html", LaunchArgKind::Ignored},
      {"notes:1.txt", LaunchArgKind::Ignored},
      {"ovra:", LaunchArgKind::Ignored},
      {"--automation", LaunchArgKind::Ignored},
      {"-", LaunchArgKind::Ignored},
      {"", LaunchArgKind::Ignored},
      {"book\n.epub", LaunchArgKind::Ignored},
  };
  for (const auto& c : cases) EXPECT_EQ(launch_arg_kind(c.arg, kSchemes), c.kind) << c.arg;
}

TEST(LaunchArgs, FilesBecomeAbsolutePathsAgainstTheStartsDirectory) {
  // Relative paths are joined to the directory without normalising, so ../b.pdf keeps its segment.
  // The file URI is decoded, and the https link and the flag drop out.
  auto sorted = classify_launch_args({"book.epub", "ovra://open", "../b.pdf", "file:///srv/My%20Book.epub",
                                      "/abs/c.cbz", "https://x/y.epub", "--flag"},
                                     "/home/u/shelf", kSchemes);
  EXPECT_EQ(sorted.deep_links, std::vector<std::string>{"ovra://open"});
  EXPECT_EQ(sorted.files, (std::vector<std::string>{"/home/u/shelf/book.epub", "/home/u/shelf/../b.pdf",
                                                    "/srv/My Book.epub", "/abs/c.cbz"}));
  // A forwarded start whose directory is unknown keeps only absolute paths.
  EXPECT_EQ(classify_launch_args({"book.epub", "/abs/c.cbz"}, "", kSchemes).files,
            std::vector<std::string>{"/abs/c.cbz"});
  // A relative start directory is treated like an unknown one, so relative files are dropped.
  EXPECT_EQ(classify_launch_args({"book.epub"}, "relative/dir", kSchemes).files, std::vector<std::string>{});
}

TEST(LaunchArgs, CapsTheNumberOfFiles) {
  std::vector<std::string> args(100, "/b.epub");
  EXPECT_EQ(classify_launch_args(args, "/", kSchemes).files.size(), kMaxLaunchFiles);
}

TEST(LaunchArgs, DecodesFileUris) {
  struct Case {
    std::string_view uri;
    std::optional<std::string> path;
  };
  // Decoding accepts either hex case and encoded dots. It fails on a malformed or truncated
  // escape, an encoded NUL, a query, a remote host or a missing path.
  const Case cases[] = {
      {"file:///a/b.epub", "/a/b.epub"},
      {"file:///a/%E4%B8%89%E4%BD%93.txt", "/a/\xE4\xB8\x89\xE4\xBD\x93.txt"},
      {"file:///a/100%25.epub", "/a/100%.epub"},
      {"file://localhost/a.epub", "/a.epub"},
      {"file:///a/%2e%2E/b.epub", "/a/../b.epub"},
      {"file:///a/%zz.epub", std::nullopt},
      {"file:///a/%4", std::nullopt},
      {"file:///a/%00", std::nullopt},
      {"file:///a.epub?x=1", std::nullopt},
      {"file://example.com/a.epub", std::nullopt},
      {"file://", std::nullopt},
      {"http:///a.epub", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(file_uri_path(c.uri), c.path) << c.uri;
}

}  // namespace
}  // namespace ovra
