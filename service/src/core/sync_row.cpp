/*
 * Merges two copies of a replicated row and turns rows and conflicts into JSON. merge_rows keeps,
 * for each field, the copy with the later HLC string, records the losing values of chosen fields
 * as Conflicts, and rebuilds updated_at with row_cursor. is_deleted compares the tombstone against
 * the same field times.
 */
#include "sync_row.h"

#include "hlc.h"

namespace ovra::service {

std::string row_cursor(const std::map<std::string, Field>& fields, const std::string& start) {
  std::string latest = start;
  for (const auto& [name, field] : fields) latest = max_hlc(latest, field.t);
  return latest;
}

bool is_deleted(const Row& row) {
  if (!row.deleted_at) return false;
  for (const auto& [name, field] : row.fields) {
    // A field written at exactly the tombstone time does not revive the row: with deleted_at "T",
    // only a field time above "T" does.
    if (field.t > *row.deleted_at) return false;
  }
  return true;
}

MergeResult merge_rows(const Row& a, const Row& b, const std::set<std::string>& conflict_fields) {
  // A different reincarnation takes the higher row whole, with no field merge and no conflicts.
  if (a.reincarnation != b.reincarnation) return {a.reincarnation > b.reincarnation ? a : b, {}};

  MergeResult result{a, {}};
  Row& merged = result.row;
  for (const auto& [name, theirs] : b.fields) {
    auto mine = merged.fields.find(name);
    if (mine == merged.fields.end()) {
      merged.fields.emplace(name, theirs);
      continue;
    }
    const bool theirs_wins = theirs.t > mine->second.t;
    // Values are compared as dumped JSON text, and a conflict is recorded even when both writes
    // carry the same time.
    if (conflict_fields.contains(name) && mine->second.v.dump() != theirs.v.dump()) {
      const Field& loser = theirs_wins ? mine->second : theirs;
      result.conflicts.push_back({a.kind, a.replica_id, name, loser.v, loser.t, loser.s});
    }
    if (theirs_wins) mine->second = theirs;
  }

  if (a.deleted_at && b.deleted_at) {
    merged.deleted_at = max_hlc(*a.deleted_at, *b.deleted_at);
  } else {
    merged.deleted_at = a.deleted_at ? a.deleted_at : b.deleted_at;
  }
  const std::string cursor = row_cursor(merged.fields, merged.deleted_at.value_or(""));
  // When the merged row has no field times and no tombstone, this falls back to the later of the
  // two stored updated_at values.
  merged.updated_at = cursor.empty() ? max_hlc(a.updated_at, b.updated_at) : cursor;
  // The merged row carries the higher schema version of the two.
  merged.schema_version = std::max(a.schema_version, b.schema_version);
  return result;
}

nlohmann::json row_to_json(const Row& row) {
  auto fields = nlohmann::json::object();
  for (const auto& [name, field] : row.fields) fields[name] = {{"v", field.v}, {"t", field.t}, {"s", field.s}};
  return {
      {"kind", row.kind},
      {"replicaId", row.replica_id},
      {"fields", std::move(fields)},
      {"deletedAt", row.deleted_at ? nlohmann::json(*row.deleted_at) : nlohmann::json(nullptr)},
      {"reincarnation", row.reincarnation},
      {"updatedAt", row.updated_at},
      {"schemaVersion", row.schema_version},
  };
}

nlohmann::json conflict_to_json(const Conflict& conflict) {
  return {{"kind", conflict.kind},   {"replicaId", conflict.replica_id},
          {"field", conflict.field}, {"value", conflict.value},
          {"t", conflict.t},         {"s", conflict.s}};
}

}  // namespace ovra::service
