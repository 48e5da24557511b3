// A minimal perfect hash by hash-and-displace. Keys are spread over buckets
// by a seeded 64-bit hash; each bucket stores one displacement chosen at
// build time so that its keys land on free slots. A lookup hashes the key
// once, reads its bucket's displacement and lands on exactly one slot, whose
// key the caller then compares.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "result.h"

namespace ovra {

struct PerfectHashTable {
  uint64_t seed = 0;
  std::vector<uint32_t> displacements;  // one per bucket
  std::vector<uint32_t> slots;          // slot -> index of the key given to the builder
};

uint64_t perfect_hash_key(std::string_view key, uint64_t seed);

// The bucket of a key hash; bucket_count must be non-zero.
inline size_t perfect_hash_bucket(uint64_t hash, size_t bucket_count) {
  return static_cast<size_t>(((hash & 0xffffffffu) * bucket_count) >> 32);
}

// The slot of a key hash after its bucket's displacement; slot_count must be
// non-zero.
size_t perfect_hash_slot(uint64_t hash, uint32_t displacement, size_t slot_count);

// Builds the table for distinct keys; deterministic for a given key list.
// Fails on duplicate keys or (in practice never) when no seed works.
Result<PerfectHashTable> build_perfect_hash(std::span<const std::string_view> keys);

// The slot a key maps to in a built table (which must hold at least one key).
size_t perfect_hash_lookup(const PerfectHashTable& table, std::string_view key);

}  // namespace ovra
