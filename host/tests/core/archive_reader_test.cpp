/*
 * Tests ArchiveReader on a committed RAR comic, on 7z and ZIP archives made at run time by the
 * system's 7z, and on RARs built in memory by build_rar. The tests cover the listing and its
 * paths, reads in any order, password protection, each ArchiveLimits cap, cancellation and refusal
 * of unreadable bytes. Most cases come down to one error code through first_failure.
 */
#include "archive_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rar_builder.h"
#include "test_support.h"

namespace ovra {
namespace {

using testing::build_rar;
using testing::RarEntry;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::filesystem::path kFixtures = OVRA_ARCHIVE_FIXTURES;

// open takes the bytes as a shared pointer to const.
std::shared_ptr<const std::string> shared(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

// Builds a 7z (or, with -tzip, a ZIP) archive with the system's 7z from the
// files given, returning its bytes.
std::string seven_zip(const std::vector<std::pair<std::string, std::string>>& files, const std::string& options = "") {
  TempDir dir;
  // Files go under in/ and 7z runs there on ".", so stored names are relative to that folder; the
  // archive is written beside it.
  for (const auto& [name, contents] : files) write_file(dir.path() / "in" / name, contents);
  std::string command =
      "cd '" + (dir.path() / "in").string() + "' && 7z a -bd -y " + options + " ../out.archive . >/dev/null";
  // The helper records the failure and returns empty bytes, so the caller's own checks fail as
  // well.
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "7z failed (it comes with p7zip-full): " << command;
    return {};
  }
  return read_file(dir.path() / "out.archive");
}

// Bytes that do not compress, so a 7z entry spans several decoder blocks.
std::string noise(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // One linear congruential step per byte, keeping the top 8 bits of the 32-bit state; the same
    // size and seed always give the same bytes.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

std::vector<std::string> paths(const ArchiveListing& listing) {
  std::vector<std::string> out;
  for (const auto& entry : listing.entries) out.push_back(entry.path);
  return out;
}

// The first error met opening the archive and reading every listed file in
// order, or nullopt when all of it reads.
std::optional<ErrorCode> first_failure(std::string bytes, ArchiveLimits limits = {}) {
  // A failed open ends the check; otherwise each entry is read by entry.index, the archive's own
  // numbering, not its place in the listing.
  auto reader = ArchiveReader::open(shared(std::move(bytes)), limits);
  if (!reader.ok()) return reader.error().code;
  for (const auto& entry : reader.value()->listing().entries) {
    auto read = reader.value()->read(entry.index);
    if (!read.ok()) return read.error().code;
  }
  return std::nullopt;
}

TEST(ArchiveReader, ListsAndReadsTheCommittedComic) {
  auto reader = ArchiveReader::open(shared(read_file(kFixtures / "pages.cbr")));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  const ArchiveListing& listing = reader.value()->listing();
  EXPECT_FALSE(listing.encrypted);
  // The folder is left out; indices stay the archive's own.
  ASSERT_EQ(paths(listing),
            (std::vector<std::string>{"10.JPG", "2.jpg", "1.jpg", "ComicInfo.xml", "extras/credits.txt"}));
  // Index 4 is the folder, so the fifth listed entry keeps index 5 instead of being renumbered.
  EXPECT_EQ(listing.entries[4].index, 5u);
  for (const auto& entry : listing.entries) {
    auto bytes = reader.value()->read(entry.index);
    ASSERT_TRUE(bytes.ok()) << entry.path << ": " << bytes.error().message;
    // An entry with no size compares against ~0ull, which no read can match, so a missing size
    // fails here.
    EXPECT_EQ(bytes.value().size(), entry.size.value_or(~0ull)) << entry.path;
    if (entry.path.ends_with("jpg") || entry.path.ends_with("JPG")) {
      EXPECT_EQ(bytes.value().substr(0, 3), "\xFF\xD8\xFF") << entry.path;
    }
  }
  EXPECT_EQ(reader.value()->read(5).value(), "Drawn for the archive reader's tests.\n");
  EXPECT_EQ(reader.value()->read(4).error().code, ErrorCode::NotFound);  // the folder
  EXPECT_EQ(reader.value()->read(99).error().code, ErrorCode::NotFound);
}

TEST(ArchiveReader, ReadsSolidSevenZipInAnyOrder) {
  std::string big = noise(3 << 20, 7);
  // -ms=on makes the archive solid: all three files share one compressed stream, so going back to
  // an earlier entry needs a new pass from the start.
  std::string archive = seven_zip({{"b/2.png", "second"}, {"a/1.png", big}, {"c/3.png", "third"}}, "-ms=on");
  auto reader = ArchiveReader::open(shared(archive));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  std::map<std::string, size_t> index;
  for (const auto& entry : reader.value()->listing().entries) index[entry.path] = entry.index;
  ASSERT_EQ(index.size(), 3u);  // the folders a, b and c are not listed

  // Forward, then back to the start (a new pass), then forward again.
  EXPECT_EQ(reader.value()->read(index["a/1.png"]).value(), big);
  EXPECT_EQ(reader.value()->read(index["c/3.png"]).value(), "third");
  EXPECT_EQ(reader.value()->read(index["b/2.png"]).value(), "second");
  EXPECT_EQ(reader.value()->read(index["a/1.png"]).value(), big);
  // Every read counts, rereads included: big is 3 MiB read twice, plus 5 bytes of "third" and 6 of
  // "second", so 2 * 3145728 + 11 = 6291467.
  EXPECT_EQ(reader.value()->extracted_bytes(), 2 * big.size() + 11);
}

TEST(ArchiveReader, ReadsAZipUnderAnotherName) {
  // The reader is given no format, so it must tell ZIP from the bytes alone.
  auto reader = ArchiveReader::open(shared(seven_zip({{"1.jpg", "one"}}, "-tzip")));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  ASSERT_EQ(paths(reader.value()->listing()), (std::vector<std::string>{"1.jpg"}));
  EXPECT_EQ(reader.value()->read(reader.value()->listing().entries[0].index).value(), "one");
}

TEST(ArchiveReader, ListsOnlyRegularFilesUnderSafePaths) {
  std::string archive = build_rar({
      {"pages", "", true},
      {"pages\\2.jpg", "two"},
      {"../../1.jpg", "one"},
      {"/abs/3.jpg", "three"},
      {"pages/../1.jpg", "a second 1.jpg"},
      {"bad\x01name.jpg", "control"},
  });
  auto reader = ArchiveReader::open(shared(archive));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  // Leading "../" and "/" are stripped as in normalize_entry_path, the name with a control byte is
  // dropped, and the "pages" entry at index 0 is not listed.
  EXPECT_EQ(paths(reader.value()->listing()), (std::vector<std::string>{"pages/2.jpg", "1.jpg", "abs/3.jpg"}));
  // A path met twice keeps its first entry.
  EXPECT_EQ(reader.value()->read(2).value(), "one");
  // Index 4 also normalises to 1.jpg, so it lost to index 2 and reads as not found.
  EXPECT_EQ(reader.value()->read(4).error().code, ErrorCode::NotFound);
}

TEST(ArchiveReader, ReportsPasswordProtectionAsItsOwnError) {
  struct Case {
    const char* name;
    std::string archive;
  };
  const std::vector<std::pair<std::string, std::string>> files = {{"1.jpg", "one"}, {"2.jpg", noise(1000, 3)}};
  // In 7z, -p sets a password and -mhe=on also encrypts the headers; every case must give
  // Encrypted.
  const Case cases[] = {
      {"RAR with encrypted headers", build_rar({{"1.jpg", "one"}}, {.encrypted_headers = true})},
      {"RAR with an encrypted file", build_rar({{"1.jpg", "one"}, {"2.jpg", "two", false, true}})},
      {"7z with encrypted data", seven_zip(files, "-pSecret")},
      {"7z with encrypted headers", seven_zip(files, "-pSecret -mhe=on")},
      {"ZIP with encrypted files", seven_zip(files, "-tzip -pSecret")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_failure(c.archive), ErrorCode::Encrypted) << c.name;
  }

  // When only some files are protected, the listing says which, and the
  // others still read.
  auto reader = ArchiveReader::open(shared(cases[1].archive));
  ASSERT_TRUE(reader.ok()) << reader.error().message;
  const ArchiveListing& listing = reader.value()->listing();
  // The archive-wide flag is set even though only one of its two entries is encrypted.
  EXPECT_TRUE(listing.encrypted);
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_FALSE(listing.entries[0].encrypted);
  EXPECT_TRUE(listing.entries[1].encrypted);
  EXPECT_EQ(reader.value()->read(1).error().code, ErrorCode::Encrypted);
  EXPECT_EQ(reader.value()->read(0).value(), "one");
}

TEST(ArchiveReader, StopsAtEachLimit) {
  // Three entries of 10 bytes and one of 11 make 41 in all, so each limit below sits exactly at,
  // or one under, what reading everything needs.
  std::string four = build_rar({{"1", "0123456789"}, {"2", "0123456789"}, {"3", "0123456789"}, {"4", "01234567890"}});
  struct Case {
    const char* name;
    ArchiveLimits limits;
    std::optional<ErrorCode> expected;
  };
  // A negative max_pass_time is already exceeded by any pass, which first_failure reports as
  // TooLarge.
  const Case cases[] = {
      {"no limit reached", {}, std::nullopt},
      {"exactly the entries allowed", {.max_entries = 4}, std::nullopt},
      {"more entries than allowed", {.max_entries = 3}, ErrorCode::TooLarge},
      {"exactly the largest entry", {.max_entry_bytes = 11}, std::nullopt},
      {"an entry one byte too large", {.max_entry_bytes = 10}, ErrorCode::TooLarge},
      {"exactly the total", {.max_extracted_bytes = 41}, std::nullopt},
      {"one byte more than the total", {.max_extracted_bytes = 40}, ErrorCode::TooLarge},
      {"a pass out of time", {.max_pass_time = std::chrono::nanoseconds(-1)}, ErrorCode::TooLarge},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_failure(four, c.limits), c.expected) << c.name;
  }

  // Reading a file again counts again.
  auto reader = ArchiveReader::open(shared(four), {.max_extracted_bytes = 25});
  ASSERT_TRUE(reader.ok());
  // Entry 0 holds 10 bytes: two reads make 20, within the cap of 25, and a third would make 30.
  EXPECT_TRUE(reader.value()->read(0).ok());
  EXPECT_TRUE(reader.value()->read(0).ok());
  EXPECT_EQ(reader.value()->read(0).error().code, ErrorCode::TooLarge);
}

TEST(ArchiveReader, StopsWhenCancelled) {
  std::atomic<bool> cancel{true};
  // The flag is set before open, so open itself must stop with Cancelled.
  auto reader = ArchiveReader::open(shared(read_file(kFixtures / "pages.cbr")), {}, &cancel);
  ASSERT_FALSE(reader.ok());
  EXPECT_EQ(reader.error().code, ErrorCode::Cancelled);
}

TEST(ArchiveReader, RefusesWhatIsNotAReadableArchive) {
  std::string comic = read_file(kFixtures / "pages.cbr");
  std::string damaged = comic;
  damaged[comic.find("2.jpg")] ^= 0x55;  // a header's name: its CRC no longer matches
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "These are not the pages you are looking for."},
      {"gzip, not an accepted format",
       std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20)},
      {"a RAR cut short", comic.substr(0, comic.size() / 2)},
      {"a RAR with a damaged header", damaged},
  };
  // Empty, foreign, cut short or damaged, each must end as InvalidArgument, whether at open or on
  // a later read.
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(first_failure(bytes), ErrorCode::InvalidArgument) << name;
  }
}

}  // namespace
}  // namespace ovra
