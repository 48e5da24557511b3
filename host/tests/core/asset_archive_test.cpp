/*
 * Tests the asset archive end to end: pack_directory or write_asset_archive make the bytes,
 * AssetArchive::open checks them, and read, compressed and uncompressed_size answer per key. Keys
 * start with "/" and match exactly. Truncation at every length, every single-bit flip and chosen
 * index values check that damaged input is either refused or read only within the buffer.
 */
#include "asset_archive.h"

#include <gtest/gtest.h>

#include <random>

#include "asset_archive_format.h"
#include "asset_pack.h"
#include "byte_order.h"
#include "test_support.h"

namespace ovra {
namespace {

using testing::as_bytes;
using testing::build_archive;
using testing::TempDir;
using testing::write_file;

std::string random_bytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  // Only the low byte of each 32-bit draw is kept; a fixed seed makes the bytes repeatable.
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

std::string every_byte_value() {
  std::string out;
  for (int i = 0; i < 256; ++i) out.push_back(static_cast<char>(i));
  return out;
}

std::string text_of(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(AssetArchive, PackedFolderReadsBackByteForByte) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"/index.html", "<!doctype html><title>Ovra</title>"},
      {"/library/index.html", std::string(5000, 'x')},
      {"/static/deep/nested/chunk-1a2b.js", "export const a = 1;\n"},
      {"/static/binary.bin", every_byte_value()},
      {"/static/noise.dat", random_bytes(300 * 1024, 7)},
      {"/empty.txt", ""},
      {"/with space.txt", "spaced"},
  };
  // The leading "/" is dropped so that the key becomes a path under the temporary folder.
  for (const auto& [key, contents] : files) write_file(dir.path() / key.substr(1), contents);

  auto packed = pack_directory(dir.path());
  ASSERT_TRUE(packed.ok()) << packed.error().message;
  auto archive = AssetArchive::open(packed.value());
  ASSERT_TRUE(archive.ok()) << archive.error().message;

  EXPECT_EQ(archive.value().size(), files.size());
  std::vector<std::string> expected_keys;
  for (const auto& [key, contents] : files) {
    SCOPED_TRACE(key);
    expected_keys.push_back(key);
    auto read = archive.value().read(key);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value(), contents);
    EXPECT_EQ(archive.value().uncompressed_size(key), contents.size());
    auto compressed = archive.value().compressed(key);
    ASSERT_TRUE(compressed.has_value());
    // The stored bytes alone must decode as Brotli to exactly the original contents.
    EXPECT_EQ(brotli_decode_exact(*compressed, contents.size()).value(), contents);
  }
  // keys() must come back sorted, whatever order the folder was walked in.
  std::sort(expected_keys.begin(), expected_keys.end());
  EXPECT_EQ(archive.value().keys(), expected_keys);

  // Lookups are exact: no trailing slash, case change, missing leading slash, folder name or
  // trailing NUL reaches a key; the 12-byte view keeps its \0.
  for (std::string_view absent : std::initializer_list<std::string_view>{
           "/", "index.html", "/INDEX.HTML", "/static", "/empty.txt/", std::string_view("/index.html\0", 12)}) {
    EXPECT_FALSE(archive.value().compressed(absent).has_value()) << absent;
  }
  auto missing = archive.value().read("/nope.js");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
}

TEST(AssetArchive, PackingGivesTheSameBytesEveryTime) {
  TempDir dir;
  for (int i = 0; i < 40; ++i)
    write_file(dir.path() / ("d" + std::to_string(i % 4)) / ("f" + std::to_string(i)), random_bytes(2000 + i, i));
  auto single = pack_directory(dir.path(), 1);
  auto parallel = pack_directory(dir.path(), 4);
  ASSERT_TRUE(single.ok() && parallel.ok());
  // The pack made with 1 and the one made with 4 as second argument must be identical byte for
  // byte.
  EXPECT_EQ(single.value(), parallel.value());
}

TEST(AssetArchive, PackerRefusesAMissingFolder) {
  TempDir dir;
  auto packed = pack_directory(dir.path() / "absent");
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error().code, ErrorCode::NotFound);
}

TEST(AssetArchive, EmptyArchiveOpensAndFindsNothing) {
  auto bytes = write_asset_archive({}).value();
  auto archive = AssetArchive::open(bytes);
  ASSERT_TRUE(archive.ok()) << archive.error().message;
  EXPECT_EQ(archive.value().size(), 0u);
  EXPECT_FALSE(archive.value().compressed("/index.html").has_value());
  // A default-constructed AssetArchive must also refuse reads.
  EXPECT_FALSE(AssetArchive().read("/index.html").ok());
}

std::vector<std::byte> small_archive() {
  return build_archive({
      {"/index.html", "<!doctype html><p>hello</p>"},
      {"/a.js", "console.log(1)"},
      {"/b/c.css", "body{}"},
      {"/empty", ""},
  });
}

// Every key either reads back as the recorded length or fails; whichever,
// nothing may read outside the buffer (run under ASan to see that).
void read_everything(const AssetArchive& archive) {
  for (const auto& key : archive.keys()) {
    auto read = archive.read(key);
    if (read.ok()) {
      EXPECT_EQ(read.value().size(), archive.uncompressed_size(key));
    }
  }
}

TEST(AssetArchive, TruncatedArchivesAreRefused) {
  const auto bytes = small_archive();
  // Every length from 0 to one byte short of the whole must be refused by open.
  for (size_t len = 0; len < bytes.size(); ++len) {
    // A copy of exactly len bytes, so reading past it is a real overrun.
    std::vector<std::byte> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(len));
    EXPECT_FALSE(AssetArchive::open(cut).ok()) << len;
  }
}

TEST(AssetArchive, BitFlipsAreRefusedOrReadSafely) {
  const auto bytes = small_archive();
  for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    auto damaged = bytes;
    // bit / 8 picks the byte and 1 << (bit % 8) the bit: bit 13 flips 0x20 in byte 1.
    damaged[bit / 8] ^= std::byte{static_cast<unsigned char>(1u << (bit % 8))};
    auto archive = AssetArchive::open(damaged);
    // A flip that open accepts must still give reads that either fail or match the recorded size.
    if (archive.ok()) read_everything(archive.value());
  }
}

TEST(AssetArchive, HostileIndexValuesAreRefused) {
  namespace fmt = archive_format;
  const auto bytes = small_archive();
  const uint32_t n = load_le32(bytes, fmt::kOffEntryCount);
  const uint32_t buckets = load_le32(bytes, fmt::kOffBucketCount);
  // Offsets follow the layout as this test reads it: the header, 4 bytes per bucket, then 4 bytes
  // per entry, after which the first entry record starts at entry0.
  const size_t slots = fmt::kHeaderSize + 4 * size_t{buckets};
  const size_t entry0 = slots + 4 * size_t{n};
  struct Case {
    const char* name;
    size_t offset;
    uint32_t value;
  };
  const Case cases[] = {
      {"version", fmt::kOffVersion, 2},
      {"huge entry count", fmt::kOffEntryCount, 0xffffffffu},
      {"entry count off by one", fmt::kOffEntryCount, n + 1},
      {"more buckets than entries", fmt::kOffBucketCount, n + 1},
      {"no buckets", fmt::kOffBucketCount, 0},
      {"reserved", fmt::kOffReserved, 1},
      {"slot past the table", slots, n},
      {"key inside the header", entry0 + 0, 0},
      {"key length wraps", entry0 + 4, 0xffffffffu},
      {"empty key", entry0 + 4, 0},
      {"data offset wraps", entry0 + 8, 0xfffffff0u},
      {"data length past the end", entry0 + 12, 0xffffff00u},
      {"gigantic uncompressed length", entry0 + 16, 0xfffffff0u},
      {"unknown codec", entry0 + 20, 7},
  };
  for (const auto& c : cases) {
    auto damaged = bytes;
    // Each case overwrites one little-endian word, and open must refuse the result; entry fields
    // sit at steps of 4 from entry0.
    store_le32(damaged, c.offset, c.value);
    EXPECT_FALSE(AssetArchive::open(damaged).ok()) << c.name;
  }
}

TEST(AssetArchive, OutputIsCappedAtTheRecordedLength) {
  const std::string contents(10000, 'a');
  auto packed = brotli_compress(as_bytes(contents), 5).value();
  // None of 0, one short, one over or 1 << 29 (536870912) equals the 10000 bytes the stream
  // decodes to, so each read must fail.
  for (uint32_t recorded : {0u, 9999u, 10001u, 1u << 29}) {
    auto bytes = write_asset_archive({{"/x", packed, recorded}}).value();
    auto archive = AssetArchive::open(bytes);
    ASSERT_TRUE(archive.ok());
    auto read = archive.value().read("/x");
    EXPECT_FALSE(read.ok()) << recorded;
  }
}

TEST(AssetArchive, GarbageDataIsAnErrorNotACrash) {
  const std::string noise = random_bytes(4096, 3);
  std::vector<std::byte> data(as_bytes(noise).begin(), as_bytes(noise).end());
  // 4096 random bytes are stored as they are, with 100000 recorded as their decoded length.
  auto bytes = write_asset_archive({{"/x", data, 100000}}).value();
  auto archive = AssetArchive::open(bytes).value();
  EXPECT_FALSE(archive.read("/x").ok());
  // compressed() returns the stored bytes untouched even when they do not decode.
  EXPECT_EQ(text_of(*archive.compressed("/x")), noise);
}

}  // namespace
}  // namespace ovra
