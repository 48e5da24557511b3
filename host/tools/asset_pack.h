// Packs a folder of built web assets into an asset archive.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "result.h"

namespace ovra {

struct PackStats {
  size_t files = 0;
  size_t input_bytes = 0;
  size_t output_bytes = 0;
};

// The Brotli quality for a file of this size: the best for small files,
// lower for large ones, where quality 11 costs seconds per megabyte for a
// percent or two of size.
int brotli_quality_for(size_t size);

Result<std::vector<std::byte>> brotli_compress(std::span<const std::byte> input, int quality);

// Every regular file under root becomes an entry keyed "/" + its relative
// path with forward slashes. Files are compressed on `threads` threads (0:
// one per core); the output is the same bytes for the same folder.
Result<std::vector<std::byte>> pack_directory(const std::filesystem::path& root, unsigned threads = 0,
                                              PackStats* stats = nullptr);

}  // namespace ovra
