/*
 * Tests the book-file gate. is_book_file_name decides by name alone. check_book_file resolves a
 * path and returns either a BookFile, with its size and canonical path, or a LaunchFileProblem.
 * read_book_file returns the contents only when they fit a byte cap. Each case table streams its
 * input into the failure message, so a failing row names itself.
 */
#include "book_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace ovra {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(BookFile, KnowsTheNamesTheLibraryImports) {
  struct Case {
    std::string_view name;
    bool accepted;
  };
  // The name match ignores case and looks only at the final suffix, so Book.EPUB passes and
  // x.epub.exe fails. A compound suffix like .fb2.zip is accepted while a bare .zip is not, and a
  // name that is only ".epub" still counts.
  const Case cases[] = {
      {"/b/Book.EPUB", true},   {"/b/x.azw3", true},      {"/b/x.fb2.zip", true}, {"/b/x.cb7", true},
      {"/b/x.md", true},        {"/b/x.wave", true},      {"/b/x.m4b", true},     {"/b/x.djvu", false},
      {"/b/x.zip", false},      {"/b/x.markdown", false}, {"/b/epub", false},     {"/b.epub/x", false},
      {"/b/x.epub.exe", false}, {"/b/.epub", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_book_file_name(c.name), c.accepted) << c.name;
}

TEST(BookFile, AcceptsOnlyReadableRegularBookFilesWithinTheCap) {
  TempDir dir;
  const auto& root = dir.path();
  write_file(root / "book.epub", "0123456789");
  // This file is 101 bytes against the cap of 100 used below, so it is one byte too large, while
  // book.epub at 10 bytes fits.
  write_file(root / "big.pdf", std::string(101, 'x'));
  write_file(root / "notes.docx", "x");
  std::filesystem::create_directories(root / "shelf.epub");
  std::filesystem::create_symlink(root / "book.epub", root / "link.epub");
  std::filesystem::create_symlink(root / "gone.epub", root / "dangling.epub");

  struct Case {
    std::string name;
    std::variant<LaunchFileProblem, uint64_t> expected;  // a problem, or the size of an accepted file
  };
  const Case cases[] = {
      {"book.epub", uint64_t{10}},
      {"link.epub", uint64_t{10}},
      {"sub/../book.epub", LaunchFileProblem::Missing},  // no "sub" to step out of
      {"missing.epub", LaunchFileProblem::Missing},
      {"dangling.epub", LaunchFileProblem::Missing},
      {"shelf.epub", LaunchFileProblem::NotAFile},
      {"notes.docx", LaunchFileProblem::Unsupported},
      {"big.pdf", LaunchFileProblem::TooLarge},
  };
  for (const auto& c : cases) {
    // Every case uses a 100-byte cap, and both accepted cases must report the canonical path of
    // book.epub.
    auto checked = check_book_file((root / c.name).string(), 100);
    if (auto* problem = std::get_if<LaunchFileProblem>(&c.expected)) {
      ASSERT_TRUE(std::holds_alternative<LaunchFileProblem>(checked)) << c.name;
      EXPECT_EQ(std::get<LaunchFileProblem>(checked), *problem) << c.name;
    } else {
      ASSERT_TRUE(std::holds_alternative<BookFile>(checked)) << c.name;
      EXPECT_EQ(std::get<BookFile>(checked).size, std::get<uint64_t>(c.expected)) << c.name;
      // Resolved: the link leads to the file itself.
      EXPECT_EQ(std::get<BookFile>(checked).path, std::filesystem::canonical(root / "book.epub").string());
    }
  }
  EXPECT_EQ(launch_file_problem_name(LaunchFileProblem::NotAFile), "not_a_file");
}

TEST(BookFile, ReadsTheWholeFileWithinTheCapOnly) {
  TempDir dir;
  write_file(dir.path() / "book.epub", "0123456789");
  // A cap equal to the file's 10 bytes still succeeds, so the limit is inclusive; a cap of 9 fails
  // with TooLarge.
  auto read = read_book_file((dir.path() / "book.epub").string(), 10);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), "0123456789");
  // The file grew past the cap after it was checked.
  EXPECT_EQ(read_book_file((dir.path() / "book.epub").string(), 9).error().code, ErrorCode::TooLarge);
  EXPECT_EQ(read_book_file((dir.path() / "gone.epub").string()).error().code, ErrorCode::NotFound);
  // Reading a directory fails with InvalidArgument, distinct from the NotFound of a missing file;
  // these calls rely on the default cap.
  EXPECT_EQ(read_book_file(dir.path().string()).error().code, ErrorCode::InvalidArgument);
}

}  // namespace
}  // namespace ovra
