// Replicated rows: a kind, a replica id and named fields, each field carrying
// the time and the device of its last write. Rows are merged field by field,
// the later time winning; a higher reincarnation replaces a row wholesale.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ovra::service {

struct Field {
  nlohmann::json v;
  std::string t;  // HLC of the write
  std::string s;  // device id of the writer
};

struct Row {
  std::string kind;
  std::string replica_id;
  std::map<std::string, Field> fields;
  std::optional<std::string> deleted_at;
  std::int64_t reincarnation = 0;
  std::string updated_at;
  std::int64_t schema_version = 1;
};

// A field where the two merged rows held different values: the losing one.
struct Conflict {
  std::string kind;
  std::string replica_id;
  std::string field;
  nlohmann::json value;
  std::string t;
  std::string s;
};

struct MergeResult {
  Row row;
  std::vector<Conflict> conflicts;
};

// The latest of start and every field time.
std::string row_cursor(const std::map<std::string, Field>& fields, const std::string& start);

// Deleted when a tombstone is set and no field was written after it.
bool is_deleted(const Row& row);

// Both rows must share kind and replica id (the caller guarantees it). On
// equal times the first row wins, so callers pass the row they trust first.
// Conflicts are reported for the named fields only.
MergeResult merge_rows(const Row& a, const Row& b, const std::set<std::string>& conflict_fields = {});

nlohmann::json row_to_json(const Row& row);
nlohmann::json conflict_to_json(const Conflict& conflict);

}  // namespace ovra::service
