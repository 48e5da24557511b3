// Serialises already-compressed entries into the asset archive layout.
// The output depends only on the entries (sorted by key here), so the same
// input always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "result.h"

namespace ovra {

struct ArchiveEntry {
  std::string key;                    // absolute path, starts with "/"
  std::vector<std::byte> compressed;  // Brotli stream
  uint32_t uncompressed_size = 0;
};

Result<std::vector<std::byte>> write_asset_archive(std::vector<ArchiveEntry> entries);

}  // namespace ovra
