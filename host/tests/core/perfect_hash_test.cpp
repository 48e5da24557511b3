#include "perfect_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ovra {
namespace {

std::vector<std::string> asset_like_keys(size_t count) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) {
    // Near-identical paths, the hard case for a weak hash.
    keys.push_back("/static/chunks/" + std::to_string(i) + (i % 3 ? ".js" : "/index.html"));
  }
  return keys;
}

TEST(PerfectHash, EveryKeyLandsOnItsOwnSlotInOneProbe) {
  for (size_t count : {1u, 2u, 3u, 5u, 907u, 20000u}) {
    SCOPED_TRACE(count);
    auto owned = asset_like_keys(count);
    std::vector<std::string_view> keys(owned.begin(), owned.end());
    auto table = build_perfect_hash(keys);
    ASSERT_TRUE(table.ok()) << table.error().message;
    ASSERT_EQ(table.value().slots.size(), count);

    // Minimal: the slot table is a permutation of the key indices.
    std::set<uint32_t> seen(table.value().slots.begin(), table.value().slots.end());
    EXPECT_EQ(seen.size(), count);
    for (size_t i = 0; i < count; ++i) {
      size_t slot = perfect_hash_lookup(table.value(), keys[i]);
      ASSERT_LT(slot, count);
      EXPECT_EQ(table.value().slots[slot], i) << keys[i];
    }
  }
}

TEST(PerfectHash, AbsentKeysReachAnotherKeysSlot) {
  auto owned = asset_like_keys(5000);
  std::vector<std::string_view> keys(owned.begin(), owned.end());
  auto table = build_perfect_hash(keys).value();
  // An absent key still lands on some slot; the caller's key compare is what
  // rejects it, so the slot must hold a different key.
  for (std::string_view absent : {"/static/chunks/5000.js", "/", "", "/static/chunks/1.JS", "/static/chunks/3"}) {
    size_t slot = perfect_hash_lookup(table, absent);
    ASSERT_LT(slot, keys.size());
    EXPECT_NE(keys[table.slots[slot]], absent);
  }
}

TEST(PerfectHash, SameKeysGiveTheSameTable) {
  auto owned = asset_like_keys(1000);
  std::vector<std::string_view> keys(owned.begin(), owned.end());
  auto a = build_perfect_hash(keys).value();
  auto b = build_perfect_hash(keys).value();
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.displacements, b.displacements);
  EXPECT_EQ(a.slots, b.slots);
}

TEST(PerfectHash, RejectsDuplicateKeysAndAcceptsNone) {
  std::vector<std::string_view> dup = {"/a", "/b", "/a"};
  auto table = build_perfect_hash(dup);
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error().code, ErrorCode::InvalidArgument);

  auto empty = build_perfect_hash({});
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().slots.empty());
}

}  // namespace
}  // namespace ovra
