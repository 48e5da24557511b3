// POST /sync/replicas against each back end: push merges by the row rules,
// pull pages through the per-user change sequence by kind cursors.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "api_fixture.h"

namespace ovra::service {
namespace {

using nlohmann::json;
using testing::ApiFixture;
using testing::hlc;
using testing::wire_row;

// The suite runs once for each back end named by test_backends. gtest builds a new fixture for
// every test, so each test starts from its own ApiFixture.
class SyncApi : public ::testing::TestWithParam<std::string> {
 protected:
  ApiFixture service{GetParam()};
};

// Pulls until hasMore is false, as a client does, returning every row.
json pull_all(ApiFixture& service, const std::string& bearer, json& cursors, int* pages = nullptr) {
  json rows = json::array();
  for (int page = 1;; ++page) {
    json answer = service.pull(bearer, cursors);
    for (auto& row : answer["rows"]) rows.push_back(row);
    // Cursors from each answer are merged into the caller's map kind by kind. A kind missing from
    // an answer keeps its earlier cursor, and the next pull resumes from it.
    for (auto& [kind, cursor] : answer["cursors"].items()) cursors[kind] = cursor;
    // pages ends as the number of pulls made, counting the last one, which reports hasMore false.
    if (pages) *pages = page;
    if (!answer["hasMore"].get<bool>()) return rows;
  }
}

TEST_P(SyncApi, PushedRowsArePulledOnceInChangeOrder) {
  const auto alice = service.make_user("alice@example.org");
  json pushed = service.push(alice, {wire_row("vocab", "w1", "learning", 10), wire_row("book", "h1", "Title", 11),
                                     wire_row("vocab", "w2", "known", 12)});
  ASSERT_EQ(pushed["merged"].size(), 3u);
  EXPECT_EQ(pushed["merged"][0]["fields"]["v"]["v"], "learning");
  EXPECT_EQ(pushed["conflicts"], json::array());

  json first = service.pull(alice);
  std::vector<std::string> ids;
  for (auto& row : first["rows"]) ids.push_back(row["replicaId"]);
  // Rows come back in push order across kinds, because pull follows one change sequence per user
  // rather than one per kind.
  EXPECT_EQ(ids, (std::vector<std::string>{"w1", "h1", "w2"}));
  EXPECT_FALSE(first["hasMore"].get<bool>());

  // Pulling again with the returned cursors yields nothing. After a later push, the same cursors
  // yield only the row that changed.
  json again = service.pull(alice, first["cursors"]);
  EXPECT_TRUE(again["rows"].empty());

  service.push(alice, {wire_row("vocab", "w1", "known", 20)});
  json later = service.pull(alice, first["cursors"]);
  ASSERT_EQ(later["rows"].size(), 1u);
  EXPECT_EQ(later["rows"][0]["fields"]["v"]["v"], "known");
}

TEST_P(SyncApi, PushMergesWithTheStoredRowAndReportsWhatLost) {
  const auto alice = service.make_user("alice@example.org");
  service.push(alice, {wire_row("vocab", "w", "newer", 50)});

  // The field written at 40 loses to the stored one at 50. The push still succeeds: merged shows
  // the stored value, and conflicts lists the losing value with its time.
  json late = service.push(alice, {wire_row("vocab", "w", "older", 40)});
  EXPECT_EQ(late["merged"][0]["fields"]["v"]["v"], "newer");
  ASSERT_EQ(late["conflicts"].size(), 1u);
  EXPECT_EQ(late["conflicts"][0]["value"], "older");
  EXPECT_EQ(late["conflicts"][0]["t"], hlc(40));

  // This row carries only a note field at 45, so merging works field by field. v keeps its value
  // from 50, note is added, and updatedAt stays at 50, the latest time in the row.
  json other_field = wire_row("vocab", "w", nullptr, 45);
  other_field["fields"] = {{"note", {{"v", "mine"}, {"t", hlc(45)}, {"s", "d"}}}};
  json merged = service.push(alice, {other_field})["merged"][0];
  EXPECT_EQ(merged["fields"]["v"]["v"], "newer");
  EXPECT_EQ(merged["fields"]["note"]["v"], "mine");
  EXPECT_EQ(merged["updatedAt"], hlc(50));

  // deletedAt at 60 is later than every field, so the tombstone holds in both the push answer and
  // the next pull.
  json tombstone = wire_row("vocab", "w", "newer", 50);
  tombstone["deletedAt"] = hlc(60);
  EXPECT_EQ(service.push(alice, {tombstone})["merged"][0]["deletedAt"], hlc(60));
  EXPECT_EQ(service.pull(alice)["rows"][0]["deletedAt"], hlc(60));
}

TEST_P(SyncApi, ARowRepeatedInOnePushMergesInOrder) {
  const auto alice = service.make_user("alice@example.org");
  // Rows in one push merge one after another, so merged[i] is the state after row i. The stale
  // write at 5 therefore reports the value from 20, and only one row is stored.
  json pushed = service.push(alice, {wire_row("vocab", "w", "first", 10), wire_row("vocab", "w", "second", 20),
                                     wire_row("vocab", "w", "stale", 5)});
  EXPECT_EQ(pushed["merged"][0]["fields"]["v"]["v"], "first");
  EXPECT_EQ(pushed["merged"][1]["fields"]["v"]["v"], "second");
  EXPECT_EQ(pushed["merged"][2]["fields"]["v"]["v"], "second");
  json pulled = service.pull(alice)["rows"];
  ASSERT_EQ(pulled.size(), 1u);
  EXPECT_EQ(pulled[0]["fields"]["v"]["v"], "second");
}

TEST_P(SyncApi, ReincarnationDecidesBeforeFieldTimes) {
  const auto alice = service.make_user("alice@example.org");
  service.push(alice, {wire_row("note", "n", "old life", 900)});
  // The row at reincarnation 1 wins even though its field time of 100 is earlier than 900.
  EXPECT_EQ(service.push(alice, {wire_row("note", "n", "new life", 100, 1)})["merged"][0]["fields"]["v"]["v"],
            "new life");
  // A device that missed the reincarnation cannot bring the old row back.
  json stale = service.push(alice, {wire_row("note", "n", "old life", 2000)});
  EXPECT_EQ(stale["merged"][0]["fields"]["v"]["v"], "new life");
  EXPECT_EQ(stale["merged"][0]["reincarnation"], 1);
}

TEST_P(SyncApi, UnchangedPushDoesNotMoveTheSequence) {
  const auto alice = service.make_user("alice@example.org");
  service.push(alice, {wire_row("vocab", "w", "x", 10)});
  json cursors = service.pull(alice)["cursors"];
  // Pushing an identical row changes nothing. No new sequence position is taken, so the old
  // cursors see no rows.
  service.push(alice, {wire_row("vocab", "w", "x", 10)});
  EXPECT_TRUE(service.pull(alice, cursors)["rows"].empty());
}

TEST_P(SyncApi, PagesThroughManyRowsWithoutLossOrRepeat) {
  const auto alice = service.make_user("alice@example.org");
  std::vector<json> rows;
  // Rows alternate between two kinds, so paging must keep both kinds' cursors in step. The set
  // then confirms that no replicaId came back twice.
  for (int i = 0; i < 2500; ++i) {
    rows.push_back(wire_row(i % 2 ? "vocab" : "reviewLog", "r" + std::to_string(i), i, 100 + i));
  }
  service.push(alice, rows);
  json cursors = json::object();
  int pages = 0;
  json pulled = pull_all(service, alice, cursors, &pages);
  EXPECT_EQ(pages, 3);
  std::set<std::string> ids;
  for (auto& row : pulled) ids.insert(row["replicaId"]);
  EXPECT_EQ(pulled.size(), 2500u);
  EXPECT_EQ(ids.size(), 2500u);
}

TEST_P(SyncApi, AKindHeldBackByItsCursorIsSentAgainWhileOthersMoveOn) {
  const auto alice = service.make_user("alice@example.org");
  service.push(alice, {wire_row("vocab", "w", "x", 10), wire_row("book", "h", "y", 11)});
  json page = service.pull(alice);
  // The client skipped "vocab" (its group is off) and keeps the old cursor.
  json cursors = {{"book", page["cursors"]["book"]}};
  service.push(alice, {wire_row("book", "h2", "z", 12)});
  // With no vocab cursor, vocab starts again from the beginning, so w is sent once more next to
  // the new book row h2. h is already behind the book cursor and is not sent.
  json next = service.pull(alice, cursors);
  std::vector<std::string> ids;
  for (auto& row : next["rows"]) ids.push_back(row["replicaId"]);
  EXPECT_EQ(ids, (std::vector<std::string>{"w", "h2"}));
}

TEST_P(SyncApi, UsersSeeOnlyTheirOwnRows) {
  const auto alice = service.make_user("alice@example.org");
  const auto bob = service.make_user("bob@example.org");
  service.push(alice, {wire_row("vocab", "w", "alice's", 10)});
  EXPECT_TRUE(service.pull(bob)["rows"].empty());
  // Bob's row has the same kind and replicaId as Alice's and an older time, yet neither touches
  // the other, because rows are kept apart per user.
  service.push(bob, {wire_row("vocab", "w", "bob's", 5)});
  EXPECT_EQ(service.pull(alice)["rows"][0]["fields"]["v"]["v"], "alice's");
  EXPECT_EQ(service.pull(bob)["rows"][0]["fields"]["v"]["v"], "bob's");
}

TEST_P(SyncApi, RefusesBadRequestsAndStoresNothingOfThem) {
  const auto alice = service.make_user("alice@example.org");
  // A token signed with a different secret must be refused with 401, just like a missing token.
  const std::string forged = "Bearer " + sign_access_token({"u", "e", "s", service.now, service.now + 60}, "t",
                                                           "another-secret-another-secret-another");
  struct Case {
    const char* name;
    std::string authorization;
    std::string body;
    int status;
  };
  const std::string good_row = wire_row("vocab", "ok", 1, 5).dump();
  // The last case puts a valid row before one whose field time is not an HLC. The whole request is
  // refused, and the final pull shows that the valid row was not stored either.
  const Case cases[] = {
      {"no token", "", R"({"op":"pull"})", 401},
      {"forged token", forged, R"({"op":"pull"})", 401},
      {"not JSON", alice, "{op:", 400},
      {"unknown op", alice, R"({"op":"drop"})", 400},
      {"one bad row spoils the push", alice,
       R"({"op":"push","rows":[)" + good_row +
           R"(,{"kind":"vocab","replicaId":"x","fields":{"v":{"v":1,"t":"now","s":"d"}}}]})",
       400},
  };
  for (const auto& c : cases) {
    Response response = service.call_raw("POST", "/sync/replicas", c.authorization, c.body);
    // Printing the response body alongside the case name shows why a status differed.
    EXPECT_EQ(response.status, c.status) << c.name << ": " << response.body;
  }
  EXPECT_TRUE(service.pull(alice)["rows"].empty());
}

// Pushes commit whole and in sequence order: a reader paging while another
// device pushes ends, at hasMore false, holding only complete pushes.
TEST_P(SyncApi, PullsSeeWholePushesWhilePushesCommit) {
  const auto alice = service.make_user("alice@example.org");
  // Every row of push p carries p as its v value, which the reader uses to count rows per push.
  constexpr int kPushes = 40;
  constexpr int kRowsPerPush = 30;
  // The writer runs concurrently with the reader loop below and shares the fixture by reference.
  std::thread writer([&] {
    for (int p = 0; p < kPushes; ++p) {
      std::vector<json> rows;
      for (int r = 0; r < kRowsPerPush; ++r) {
        rows.push_back(
            wire_row(r % 3 ? "vocab" : "note", "p" + std::to_string(p) + "-" + std::to_string(r), p, 10 + p));
      }
      service.push(alice, rows);
    }
  });
  json cursors = json::object();
  std::map<int, int> seen;  // push -> rows seen
  bool whole = true;
  // The loop stops once all 40 pushes have been seen, or as soon as any push was seen in part.
  // Each round pulls until hasMore is false and reuses the cursors, so no row is counted twice.
  while (whole && seen.size() < kPushes) {
    for (auto& row : pull_all(service, alice, cursors)) seen[row["fields"]["v"]["v"].get<int>()]++;
    for (const auto& [push, count] : seen) {
      if (count != kRowsPerPush) whole = false;
      EXPECT_EQ(count, kRowsPerPush) << "push " << push << " seen in part";
    }
  }
  // The thread must be joined before its std::thread object is destroyed, and before the test
  // ends, because it uses service by reference.
  writer.join();
}

// The back end name becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SyncApi, ::testing::ValuesIn(testing::test_backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ovra::service
