// Little-endian loads and stores for the archive format. Callers check
// bounds before loading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ovra {

inline uint32_t load_le32(std::span<const std::byte> bytes, size_t offset) {
  uint32_t v = 0;
  // Reads from the highest byte down, shifting each earlier one up; bytes 01 02 03 04 give
  // 0x04030201.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint32_t>(bytes[offset + i]);
  return v;
}

inline uint64_t load_le64(std::span<const std::byte> bytes, size_t offset) {
  // The low word comes first in memory, then the high word.
  return static_cast<uint64_t>(load_le32(bytes, offset)) | (static_cast<uint64_t>(load_le32(bytes, offset + 4)) << 32);
}

inline void store_le32(std::vector<std::byte>& out, size_t offset, uint32_t v) {
  // Byte i holds bits 8i to 8i+7 of v.
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::byte>((v >> (8 * i)) & 0xff);
}

inline void store_le64(std::vector<std::byte>& out, size_t offset, uint64_t v) {
  store_le32(out, offset, static_cast<uint32_t>(v));
  store_le32(out, offset + 4, static_cast<uint32_t>(v >> 32));
}

}  // namespace ovra
