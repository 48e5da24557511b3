// Read-only access to an asset archive: Brotli-compressed files keyed by
// their absolute path ("/index.html"), found through a perfect hash.
// Opening validates the whole index, so a damaged archive is refused up
// front and no later lookup can read outside the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace ovra {

class AssetArchive {
 public:
  // An empty archive.
  AssetArchive() = default;

  // Validates and wraps the bytes, which must outlive the archive.
  static Result<AssetArchive> open(std::span<const std::byte> bytes);

  // The archive linked into the executable (see embedded_archive.cpp, built
  // into the ovra_assets target). Empty if the blob is damaged.
  static const AssetArchive& embedded();

  // The compressed bytes stored for a key, if present.
  std::optional<std::span<const std::byte>> compressed(std::string_view key) const;

  // The recorded uncompressed length of a key, if present.
  std::optional<size_t> uncompressed_size(std::string_view key) const;

  // The decompressed contents of a key. Output is capped at the recorded
  // length; data that decodes to more or less is an error.
  Result<std::string> read(std::string_view key) const;

  size_t size() const { return entry_count_; }

  // All keys in sorted order.
  std::vector<std::string> keys() const;

 private:
  std::optional<uint32_t> find(std::string_view key) const;
  std::string_view key_at(uint32_t entry) const;
  uint32_t entry_field(uint32_t entry, size_t field) const;

  std::span<const std::byte> bytes_;
  uint32_t entry_count_ = 0;
  uint32_t bucket_count_ = 0;
  uint64_t seed_ = 0;
  size_t displacements_offset_ = 0;
  size_t slots_offset_ = 0;
  size_t entries_offset_ = 0;
};

// Decodes a Brotli stream whose decoded size must be exactly expected_size.
Result<std::string> brotli_decode_exact(std::span<const std::byte> compressed, size_t expected_size);

}  // namespace ovra
