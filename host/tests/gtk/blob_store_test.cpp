#include "blob_store.h"

#include <gtest/gtest.h>

#include <set>

namespace ovra {
namespace {

BlobStore::Clock::time_point fake_now;
BlobStore::Clock::time_point read_fake_now() { return fake_now; }

TEST(BlobStore, HandsOutEachPayloadOnceUnderAFreshRandomToken) {
  BlobStore store(1024);
  std::set<std::string> tokens;
  for (int i = 0; i < 100; ++i) {
    auto token = store.put("x");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 32u);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(*token);
  }
  EXPECT_EQ(tokens.size(), 100u);

  auto token = store.put(std::string("\0bytes\xff", 7));
  ASSERT_TRUE(token);
  EXPECT_EQ(store.take(*token), std::string("\0bytes\xff", 7));
  EXPECT_FALSE(store.take(*token));
  EXPECT_FALSE(store.take(""));
  EXPECT_FALSE(store.take(token->substr(0, 31)));
}

TEST(BlobStore, RefusesPayloadsBeyondItsCapUntilSpaceIsTaken) {
  BlobStore store(10);
  auto six = store.put(std::string(6, 'a'));
  ASSERT_TRUE(six);
  EXPECT_FALSE(store.put(std::string(5, 'b')));
  auto four = store.put(std::string(4, 'c'));
  ASSERT_TRUE(four);
  EXPECT_EQ(store.total_bytes(), 10u);
  EXPECT_TRUE(store.take(*six));
  EXPECT_TRUE(store.put(std::string(6, 'd')));
}

TEST(BlobStore, ForgetsPayloadsAfterAMinuteAndFreesTheirSpace) {
  fake_now = BlobStore::Clock::time_point{};
  BlobStore store(10, &read_fake_now);
  auto early = store.put(std::string(10, 'a'));
  ASSERT_TRUE(early);
  fake_now += BlobStore::kLifetime - std::chrono::seconds(1);
  EXPECT_FALSE(store.put("b"));
  auto kept = store.take(*early);
  EXPECT_TRUE(kept);

  auto late = store.put(std::string(10, 'c'));
  ASSERT_TRUE(late);
  fake_now += BlobStore::kLifetime;
  EXPECT_FALSE(store.take(*late));
  EXPECT_EQ(store.total_bytes(), 0u);
}

}  // namespace
}  // namespace ovra
