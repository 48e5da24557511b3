/*
 * Builds and queries a minimal perfect hash by hash-and-displace. A key is hashed once with the
 * table's seed. The low 32 bits of that hash pick its bucket, and the bucket's stored
 * displacement, mixed into the same hash, picks its slot. The builder tries up to kSeedAttempts
 * seeds. For each seed it places buckets fullest first, searching each bucket's displacement until
 * all its keys land on free, distinct slots. Lookup repeats the same three steps with the stored
 * seed and vector sizes.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace ovra {
namespace {

// The average bucket load: bucket_count is n divided by this, rounded up, so 10 keys give 3
// buckets.
constexpr size_t kKeysPerBucket = 4;
constexpr uint32_t kMaxDisplacement = 1u << 22;
constexpr int kSeedAttempts = 16;

// Every step is invertible on 64 bits (an xor with a right shift, or a multiply by an odd
// constant), so distinct inputs give distinct outputs.
uint64_t mix64(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

}  // namespace

uint64_t perfect_hash_key(std::string_view key, uint64_t seed) {
  // FNV-1a over the bytes, started from the seed, then a full avalanche so
  // both halves of the result are usable.
  uint64_t h = 0xcbf29ce484222325ull ^ mix64(seed);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return mix64(h ^ key.size());
}

size_t perfect_hash_slot(uint64_t hash, uint32_t displacement, size_t slot_count) {
  // Mixing the scaled displacement in before the avalanche makes each displacement tried a fresh
  // slot choice for the same key hash.
  uint64_t h = mix64(hash ^ (static_cast<uint64_t>(displacement) * 0x9e3779b97f4a7c15ull));
  return static_cast<size_t>(h % slot_count);
}

// Any string lands on some slot, so the caller must compare the key stored for table.slots[slot].
size_t perfect_hash_lookup(const PerfectHashTable& table, std::string_view key) {
  uint64_t h = perfect_hash_key(key, table.seed);
  size_t bucket = perfect_hash_bucket(h, table.displacements.size());
  return perfect_hash_slot(h, table.displacements[bucket], table.slots.size());
}

Result<PerfectHashTable> build_perfect_hash(std::span<const std::string_view> keys) {
  const size_t n = keys.size();
  // Slots hold key indices as uint32_t, so the key count must fit in one.
  if (n > 0xffffffffu) return make_error(ErrorCode::InvalidArgument, "too many keys for a perfect hash");
  {
    std::unordered_set<std::string_view> seen;
    for (auto key : keys) {
      if (!seen.insert(key).second) {
        return make_error(ErrorCode::InvalidArgument, "duplicate key: " + std::string(key));
      }
    }
  }
  PerfectHashTable table;
  // No keys gives seed 0 and empty vectors.
  if (n == 0) return table;

  const size_t bucket_count = (n + kKeysPerBucket - 1) / kKeysPerBucket;
  for (int attempt = 0; attempt < kSeedAttempts; ++attempt) {
    // The seed depends only on the attempt number, which makes the build deterministic.
    table.seed = mix64(0x4f7672614b657973ull + attempt);
    std::vector<uint64_t> hashes(n);
    std::vector<std::vector<uint32_t>> buckets(bucket_count);
    for (size_t i = 0; i < n; ++i) {
      hashes[i] = perfect_hash_key(keys[i], table.seed);
      // The bucket scales the hash's low 32 bits by the bucket count: low bits 0x80000000 with 3
      // buckets give (2^31 * 3) >> 32 = 1.
      buckets[perfect_hash_bucket(hashes[i], bucket_count)].push_back(static_cast<uint32_t>(i));
    }
    // Place the fullest buckets first, while the table is still empty; ties
    // by bucket number keep the result deterministic.
    std::vector<uint32_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return buckets[a].size() > buckets[b].size(); });

    // Reset on each attempt, because a failed seed leaves partial assignments behind.
    table.displacements.assign(bucket_count, 0);
    // One slot per key, so after a success every slot holds exactly one key index.
    table.slots.assign(n, 0);
    std::vector<bool> taken(n, false);
    std::vector<size_t> placed;
    bool failed = false;
    for (uint32_t b : order) {
      const auto& members = buckets[b];
      // Buckets are sorted by size, so the first empty one means all the rest are empty; they keep
      // displacement 0.
      if (members.empty()) break;
      bool found = false;
      for (uint32_t d = 0; d < kMaxDisplacement && !found; ++d) {
        placed.clear();
        bool fits = true;
        for (uint32_t i : members) {
          size_t slot = perfect_hash_slot(hashes[i], d, n);
          // The placed check catches two keys of the same bucket colliding with each other under
          // this displacement.
          if (taken[slot] || std::find(placed.begin(), placed.end(), slot) != placed.end()) {
            fits = false;
            break;
          }
          placed.push_back(slot);
        }
        if (!fits) continue;
        // placed[k] belongs to members[k], since both were filled in the same order.
        for (size_t k = 0; k < members.size(); ++k) {
          taken[placed[k]] = true;
          table.slots[placed[k]] = members[k];
        }
        table.displacements[b] = d;
        found = true;
      }
      // A bucket with no fitting displacement abandons this seed. The next attempt rebuilds
      // everything, and only after the last seed does the Internal error follow.
      if (!found) {
        failed = true;
        break;
      }
    }
    if (!failed) return table;
  }
  return make_error(ErrorCode::Internal, "no perfect hash found for the key set");
}

}  // namespace ovra
