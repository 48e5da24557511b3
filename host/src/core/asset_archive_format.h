// The asset archive's binary layout, shared by the writer and the reader.
// Everything is little-endian; offsets are from the start of the archive.
//
//   header        kHeaderSize bytes (below)
//   displacements bucket_count x u32 (the perfect hash's buckets)
//   slots         entry_count x u32 (slot -> entry index)
//   entries       entry_count x kEntrySize bytes, sorted by key:
//                   u32 key_offset, u32 key_length,
//                   u32 data_offset, u32 data_length,
//                   u32 uncompressed_length, u32 codec
//   key bytes, then compressed data
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ovra::archive_format {

inline constexpr std::array<unsigned char, 8> kMagic = {0x89, 'O', 'V', 'R', 'A', 'P', 'K', '\n'};
inline constexpr uint32_t kVersion = 1;
inline constexpr uint32_t kCodecBrotli = 1;

// Header fields and their offsets.
inline constexpr size_t kOffMagic = 0;
inline constexpr size_t kOffVersion = 8;
inline constexpr size_t kOffEntryCount = 12;
inline constexpr size_t kOffSeed = 16;
inline constexpr size_t kOffBucketCount = 24;
inline constexpr size_t kOffReserved = 28;
inline constexpr size_t kOffTotalSize = 32;
inline constexpr size_t kHeaderSize = 40;

inline constexpr size_t kEntrySize = 24;

// Limits a reader enforces, so that a damaged archive cannot make it
// allocate or loop without bound.
inline constexpr uint32_t kMaxEntries = 1u << 20;
inline constexpr uint32_t kMaxKeyLength = 1024;
inline constexpr uint32_t kMaxUncompressedLength = 1u << 30;

}  // namespace ovra::archive_format
