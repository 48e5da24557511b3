/*
 * Table-driven checks that normalize_entry_path turns each raw header name into a relative path
 * with forward slashes, or into nullopt when nothing is left or the name holds a NUL or control
 * byte.
 */
#include "archive_entry_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ovra {
namespace {

struct PathCase {
  std::string raw;
  // nullopt means the entry is refused, not renamed.
  std::optional<std::string> expected;
};

TEST(ArchiveEntryPath, NormalisesNamesFromArchiveHeaders) {
  // Leading slashes go, and ".." pops a parent but stops at the root, so "a/..\..\..\b.png" ends
  // as b.png; a drive letter stays as a plain first segment.
  const PathCase cases[] = {
      {"pages/001.jpg", "pages/001.jpg"},
      {"pages\\001.jpg", "pages/001.jpg"},
      {"/etc/passwd", "etc/passwd"},
      {"\\\\server\\share\\1.png", "server/share/1.png"},
      {"./a//b/./c.png", "a/b/c.png"},
      {"a/b/../c.png", "a/c.png"},
      {"../../../home/user/.bashrc", "home/user/.bashrc"},
      {"a/..\\..\\..\\b.png", "b.png"},
      {"C:\\comics\\1.jpg", "C:/comics/1.jpg"},
      {"..", std::nullopt},
      {"a/..", std::nullopt},
      {"", std::nullopt},
      {"/", std::nullopt},
      {std::string("a\0b.jpg", 7), std::nullopt},
      {"a\nb.jpg", std::nullopt},
      {"a\x7f.jpg", std::nullopt},
      {"Sh\xC5\x8Dnen/\xE7\xAC\xAC"
       "1\xE8\xA9\xB1.jpg",
       "Sh\xC5\x8Dnen/\xE7\xAC\xAC"
       "1\xE8\xA9\xB1.jpg"},
      // Bytes that are not UTF-8 (Latin-1, an overlong slash, a surrogate)
      // are replaced, so the name can travel as JSON and never hides a "/".
      {"caf\xE9.jpg", "caf\xEF\xBF\xBD.jpg"},
      {"a\xC0\xAF..\xC0\xAF"
       "b.jpg",
       "a\xEF\xBF\xBD\xEF\xBF\xBD..\xEF\xBF\xBD\xEF\xBF\xBD"
       "b.jpg"},
      {"\xED\xA0\x80.png", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.png"},
      {std::string(kMaxEntryPathBytes, 'a'), std::string(kMaxEntryPathBytes, 'a')},
      {std::string(kMaxEntryPathBytes + 1, 'a'), std::nullopt},
      // Only the normalised length counts.
      {"./" + std::string(kMaxEntryPathBytes, 'a'), std::string(kMaxEntryPathBytes, 'a')},
  };
  for (const PathCase& c : cases) {
    // EXPECT_EQ rather than ASSERT, so one bad case still lets the rest run and report.
    EXPECT_EQ(normalize_entry_path(c.raw), c.expected) << "raw: " << c.raw;
  }
}

}  // namespace
}  // namespace ovra
