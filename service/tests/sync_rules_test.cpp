// Times, merge and the checks on incoming rows: the rules both back ends
// rely on.
#include <gtest/gtest.h>

#include "hlc.h"
#include "sync_protocol.h"
#include "sync_row.h"
#include "test_support.h"

namespace ovra::service {
namespace {

using nlohmann::json;
using testing::hlc;
using testing::wire_row;

TEST(Hlc, FormatsAndParsesTheCanonicalForm) {
  // millis is written as 13 zero-padded lower-case hex digits, then the counter as 8, then the
  // device. Parsing splits at the first two dashes only, so a device such as a-b-c may itself
  // contain dashes.
  EXPECT_EQ(format_hlc(1'700'000'000'000, 5, "d"), "0018bcfe56800-00000005-d");
  auto parsed = parse_hlc("0018bcfe56800-00000005-a-b-c");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->millis, 1'700'000'000'000u);
  EXPECT_EQ(parsed->counter, 5u);
  EXPECT_EQ(parsed->device, "a-b-c");
}

TEST(Hlc, RejectsEveryOtherShape) {
  const std::string too_long_device(kMaxDeviceIdBytes + 1, 'x');
  // Each shape either breaks ordering by plain string comparison or breaks the device rules, so
  // every one must be refused.
  for (const std::string& text : std::vector<std::string>{
           "",
           "0018bcfe56800-00000005",      // no device
           "0018bcfe56800-00000005-",     // empty device
           "18bcfe56800-00000005-d",      // unpadded time, sorts wrongly as text
           "0018BCFE56800-00000005-d",    // upper case, sorts wrongly as text
           "0018bcfe56800-5-d",           // unpadded counter
           "0018bcfe5680g-00000005-d",    // not hex
           "0018bcfe56800-00000005-dé",   // not ASCII: byte and UTF-16 orders differ
           "0018bcfe56800-00000005-a b",  // space
           "0018bcfe56800-00000005-" + too_long_device,
       }) {
    EXPECT_FALSE(parse_hlc(text)) << text;
  }
}

// Test rows are built through resolve_row, so each starts from a validated wire row.
Row row_of(const json& wire) { return resolve_row(wire).value(); }

Row with_field(Row row, const std::string& name, const json& value, std::uint64_t millis,
               const std::string& device = "d") {
  // The field's time and its source share one device name. updated_at is then recomputed through
  // row_cursor, so the row's time covers the new field.
  row.fields[name] = Field{value, hlc(millis, 0, device), device};
  row.updated_at = row_cursor(row.fields, row.updated_at);
  return row;
}

TEST(MergeRows, TakesTheLaterFieldAndKeepsTheFirstOnEqualTimes) {
  // Row a has v at 10, x at 30 and only-a at 5. Row b has v at 20, x at 30, only-b at 5 and a
  // tombstone at 15. The merged updated_at is therefore 30, the latest time anywhere in either
  // row.
  Row a = with_field(with_field(row_of(wire_row("vocab", "w", "a", 10)), "x", "a-x", 30), "only-a", 1, 5);
  Row b = with_field(with_field(row_of(wire_row("vocab", "w", "b", 20)), "x", "b-x", 30), "only-b", 2, 5);
  b.deleted_at = hlc(15);

  auto merged = merge_rows(a, b, {"v", "x"});
  EXPECT_EQ(merged.row.fields.at("v").v, "b");    // 20 beats 10
  EXPECT_EQ(merged.row.fields.at("x").v, "a-x");  // equal times: the first row wins
  EXPECT_EQ(merged.row.fields.at("only-a").v, 1);
  EXPECT_EQ(merged.row.fields.at("only-b").v, 2);
  EXPECT_EQ(merged.row.deleted_at, hlc(15));
  EXPECT_EQ(merged.row.updated_at, hlc(30));
  EXPECT_FALSE(is_deleted(merged.row));  // fields written after the tombstone bring it back

  // Only contested fields give conflicts: v loses "a" and x loses "b-x". The fields present on
  // just one side are not reported.
  ASSERT_EQ(merged.conflicts.size(), 2u);
  EXPECT_EQ(merged.conflicts[0].field, "v");
  EXPECT_EQ(merged.conflicts[0].value, "a");  // the loser is reported
  EXPECT_EQ(merged.conflicts[1].value, "b-x");
}

TEST(MergeRows, HigherReincarnationReplacesTheRowWhole) {
  Row local = with_field(row_of(wire_row("note", "n", "newer", 900)), "extra", true, 900);
  Row remote = row_of(wire_row("note", "n", "older", 100, 1));
  // Both argument orders give the same result. The reincarnation 1 row replaces the other whole,
  // dropping extra even though its time of 900 is later, and nothing is reported as a conflict.
  for (const auto& [first, second] : {std::pair{local, remote}, std::pair{remote, local}}) {
    auto merged = merge_rows(first, second, {"v"});
    EXPECT_EQ(merged.row.reincarnation, 1);
    EXPECT_EQ(merged.row.fields.at("v").v, "older");
    EXPECT_FALSE(merged.row.fields.contains("extra"));
    EXPECT_TRUE(merged.conflicts.empty());
  }
}

TEST(MergeRows, TombstoneWinsUntilAFieldIsWrittenAfterIt) {
  Row live = row_of(wire_row("book", "h", "title", 10));
  Row removed = live;
  removed.deleted_at = hlc(20);
  // The tombstone at 20 is later than the field at 10, so the row is deleted and updated_at moves
  // to 20. A field written at 21 brings the row back.
  auto merged = merge_rows(live, removed).row;
  EXPECT_TRUE(is_deleted(merged));
  EXPECT_EQ(merged.updated_at, hlc(20));
  EXPECT_FALSE(is_deleted(with_field(merged, "v", "again", 21)));
}

TEST(ResolveRow, RecomputesUpdatedAtFromItsContent) {
  json wire = wire_row("vocab", "w", "x", 50);
  // The client's updatedAt is not trusted. It is recomputed as the latest of the field times and
  // deletedAt, giving 50 here, and 70 once a later tombstone is added.
  wire["updatedAt"] = hlc(1);  // older than its own field
  EXPECT_EQ(resolve_row(wire).value().updated_at, hlc(50));
  wire.erase("updatedAt");
  wire["deletedAt"] = hlc(70);
  EXPECT_EQ(resolve_row(wire).value().updated_at, hlc(70));
}

TEST(ResolveRow, RejectsHostileRows) {
  const std::string long_id(kMaxReplicaIdBytes + 1, 'i');
  const std::string long_name(kMaxFieldNameBytes + 1, 'n');
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    ErrorKind kind;
  };
  // Each case spoils one part of a valid row. Size and count limits report kTooLarge, and every
  // other fault reports kBadRequest.
  const Case cases[] = {
      {"not an object", [](json& r) { r = json::array(); }, ErrorKind::kBadRequest},
      {"unknown kind", [](json& r) { r["kind"] = "users"; }, ErrorKind::kBadRequest},
      {"kind not a string", [](json& r) { r["kind"] = 3; }, ErrorKind::kBadRequest},
      {"empty replica id", [](json& r) { r["replicaId"] = ""; }, ErrorKind::kBadRequest},
      {"replica id too long", [&](json& r) { r["replicaId"] = long_id; }, ErrorKind::kBadRequest},
      {"replica id with a NUL", [](json& r) { r["replicaId"] = std::string("a\0b", 3); }, ErrorKind::kBadRequest},
      {"fields not an object", [](json& r) { r["fields"] = "x"; }, ErrorKind::kBadRequest},
      {"field name too long", [&](json& r) { r["fields"][long_name] = r["fields"]["v"]; }, ErrorKind::kBadRequest},
      {"field time not an HLC", [](json& r) { r["fields"]["v"]["t"] = "yesterday"; }, ErrorKind::kBadRequest},
      {"field without device", [](json& r) { r["fields"]["v"].erase("s"); }, ErrorKind::kBadRequest},
      {"tombstone not an HLC", [](json& r) { r["deletedAt"] = 5; }, ErrorKind::kBadRequest},
      {"no time at all",
       [](json& r) {
         r["fields"] = json::object();
         r.erase("updatedAt");
       },
       ErrorKind::kBadRequest},
      {"values too large", [](json& r) { r["fields"]["v"]["v"] = std::string(kMaxRowValueBytes, 'x'); },
       ErrorKind::kTooLarge},
      {"too many fields",
       [](json& r) {
         // Using <= adds kMaxFieldsPerRow + 1 new fields, one over the limit even before counting
         // v.
         for (std::size_t i = 0; i <= kMaxFieldsPerRow; ++i) r["fields"]["f" + std::to_string(i)] = r["fields"]["v"];
       },
       ErrorKind::kTooLarge},
  };
  for (const auto& c : cases) {
    json wire = wire_row("vocab", "w", "x", 50);
    c.spoil(wire);
    auto row = resolve_row(wire);
    ASSERT_FALSE(row) << c.name;
    EXPECT_EQ(row.error().kind, c.kind) << c.name;
  }
}

TEST(ResolveRow, AcceptsEveryKnownKindAndClampsGenerations) {
  // Every kind in kSyncKinds must be accepted.
  for (auto kind : kSyncKinds) EXPECT_TRUE(resolve_row(wire_row(std::string(kind), "id", 1, 5))) << kind;
  json wire = wire_row("vocab", "w", "x", 50);
  // A negative reincarnation is clamped to 0. A schemaVersion given as a string ends as 1 instead
  // of failing the row.
  wire["reincarnation"] = -4;
  wire["schemaVersion"] = "2";
  auto row = resolve_row(wire).value();
  EXPECT_EQ(row.reincarnation, 0);
  EXPECT_EQ(row.schema_version, 1);
}

TEST(ResolveSyncRequest, NamesTheRowThatFailed) {
  json body = {{"op", "push"}, {"rows", {wire_row("vocab", "a", 1, 5), wire_row("nope", "b", 1, 5)}}};
  auto request = resolve_sync_request(body);
  ASSERT_FALSE(request);
  // A push error names the failing row by its index in rows; here that is the second row.
  EXPECT_EQ(request.error().message, "rows[1]: unknown kind");
  // A null body, an unknown op, a push without rows and a push whose rows is not an array are all
  // refused.
  for (const json& bad :
       {json(nullptr), json{{"op", "merge"}}, json{{"op", "push"}}, json{{"op", "push"}, {"rows", 1}}}) {
    EXPECT_FALSE(resolve_sync_request(bad)) << bad.dump();
  }
}

TEST(ResolveCursors, KeepsKnownKindsAndStartsOverOnForeignValues) {
  // Only decimal strings that give a non-negative whole number keep their value. Negative,
  // malformed or non-string values restart their kind at 0, and unknown kinds such as users are
  // dropped.
  auto cursors = resolve_cursors(
      {{"vocab", "12"}, {"book", "-3"}, {"note", "7x"}, {"font", 9}, {"users", "4"}, {"progress", "0"}});
  EXPECT_EQ(cursors, (Cursors{{"vocab", 12}, {"book", 0}, {"note", 0}, {"font", 0}, {"progress", 0}}));
  // A cursors value that is not an object yields no cursors at all.
  EXPECT_TRUE(resolve_cursors("x").empty());
}

}  // namespace
}  // namespace ovra::service
