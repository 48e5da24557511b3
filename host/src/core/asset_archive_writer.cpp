/*
 * Builds a whole archive in a single buffer. The entries are sorted by key and checked against the
 * limits the reader enforces, a perfect hash is built over the sorted keys, and the offset of
 * every section is computed before anything is written. Each entry record points at its key and
 * its data, which are laid out in entry order after the index.
 */
#include "asset_archive_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "asset_archive_format.h"
#include "byte_order.h"
#include "perfect_hash.h"

namespace ovra {
namespace fmt = archive_format;

Result<std::vector<std::byte>> write_asset_archive(std::vector<ArchiveEntry> entries) {
  // The reader requires keys in ascending order and treats entry i as the i-th key, so sorting
  // must come before hashing and writing.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  if (entries.size() > fmt::kMaxEntries) return make_error(ErrorCode::InvalidArgument, "too many assets");
  for (const auto& e : entries) {
    if (e.key.empty() || e.key.front() != '/' || e.key.size() > fmt::kMaxKeyLength ||
        e.key.find('\0') != std::string::npos) {
      return make_error(ErrorCode::InvalidArgument, "invalid asset key: " + e.key);
    }
    if (e.uncompressed_size > fmt::kMaxUncompressedLength) {
      return make_error(ErrorCode::InvalidArgument, "asset too large: " + e.key);
    }
  }

  std::vector<std::string_view> keys;
  keys.reserve(entries.size());
  for (const auto& e : entries) keys.push_back(e.key);
  // The hash's slots refer to positions in keys, which match entry indices because keys follows
  // the sorted entries.
  auto hash = build_perfect_hash(keys);
  if (!hash) return hash.error();
  const PerfectHashTable& table = hash.value();

  const size_t n = entries.size();
  const size_t buckets = table.displacements.size();
  const size_t slots_offset = fmt::kHeaderSize + 4 * buckets;
  const size_t entries_offset = slots_offset + 4 * n;
  size_t keys_offset = entries_offset + fmt::kEntrySize * n;
  size_t total = keys_offset;
  for (const auto& e : entries) total += e.key.size();
  size_t data_offset = total;
  for (const auto& e : entries) total += e.compressed.size();
  // Every offset and length is stored as a u32; keeping the total within that range makes each
  // narrowing cast below exact.
  if (total > std::numeric_limits<uint32_t>::max()) {
    return make_error(ErrorCode::InvalidArgument, "asset archive would exceed 4 GiB");
  }

  std::vector<std::byte> out(total);
  std::memcpy(out.data(), fmt::kMagic.data(), fmt::kMagic.size());
  store_le32(out, fmt::kOffVersion, fmt::kVersion);
  store_le32(out, fmt::kOffEntryCount, static_cast<uint32_t>(n));
  store_le64(out, fmt::kOffSeed, table.seed);
  store_le32(out, fmt::kOffBucketCount, static_cast<uint32_t>(buckets));
  store_le32(out, fmt::kOffReserved, 0);
  // The reader refuses the archive unless this equals its length.
  store_le64(out, fmt::kOffTotalSize, total);
  for (size_t b = 0; b < buckets; ++b) store_le32(out, fmt::kHeaderSize + 4 * b, table.displacements[b]);
  for (size_t s = 0; s < n; ++s) store_le32(out, slots_offset + 4 * s, table.slots[s]);

  for (size_t i = 0; i < n; ++i) {
    const auto& e = entries[i];
    const size_t at = entries_offset + fmt::kEntrySize * i;
    // keys_offset and data_offset act as cursors that advance through the key and data areas as
    // entries are written.
    store_le32(out, at + 0, static_cast<uint32_t>(keys_offset));
    store_le32(out, at + 4, static_cast<uint32_t>(e.key.size()));
    store_le32(out, at + 8, static_cast<uint32_t>(data_offset));
    store_le32(out, at + 12, static_cast<uint32_t>(e.compressed.size()));
    store_le32(out, at + 16, e.uncompressed_size);
    store_le32(out, at + 20, fmt::kCodecBrotli);
    std::memcpy(out.data() + keys_offset, e.key.data(), e.key.size());
    // Skipped for empty data, since an empty vector's data() may be null and memcpy with a null
    // pointer is undefined.
    if (!e.compressed.empty()) std::memcpy(out.data() + data_offset, e.compressed.data(), e.compressed.size());
    keys_offset += e.key.size();
    data_offset += e.compressed.size();
  }
  return out;
}

}  // namespace ovra
