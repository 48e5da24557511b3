// Packs a folder of built web assets into an asset archive.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "result.h"

namespace ovra {

struct PackStats {
  size_t files = 0;
  size_t input_bytes = 0;
  size_t output_bytes = 0;
};

// The Brotli quality for a file. Measured on this project's 2-core build
// machine: quality 11 runs at about 0.2-0.4 MB/s, 10 at about 0.4-0.6, 9 at
// 1-2 and 7 at 2-5, and 10 or 11 save 5-10% over 9 while 9 saves under 1%
// over 7. So small files get the best, large ones the fast levels, and
// formats that are already compressed the fastest level that still gives a
// valid stream at no size cost.
int brotli_quality_for(std::string_view key, size_t size);

Result<std::vector<std::byte>> brotli_compress(std::span<const std::byte> input, int quality);

// Every regular file under root becomes an entry keyed "/" + its relative
// path with forward slashes. Files are compressed on `threads` threads (0:
// one per core); the output is the same bytes for the same folder.
Result<std::vector<std::byte>> pack_directory(const std::filesystem::path& root, unsigned threads = 0,
                                              PackStats* stats = nullptr);

}  // namespace ovra
