/*
 * Turns a parsed sync request body into checked PushRequest or PullRequest values.
 * resolve_sync_request picks the variant by op. A push sends each element through resolve_row,
 * which checks kind and replica id, runs every field through resolve_field, caps the field count
 * and total value size, and rebuilds updatedAt with row_cursor. A pull sends its cursors through
 * resolve_cursors. Any failing row rejects the whole request, and the row's index is prefixed to
 * the message.
 */
#include "sync_protocol.h"

#include <algorithm>
#include <charconv>

#include "hlc.h"

namespace ovra::service {
namespace {

using nlohmann::json;

// The caller uses only the message of this error and keeps the kind of the row's own error.
Error bad_row(std::size_t index, const std::string& why) {
  return make_error(ErrorKind::kBadRequest, "rows[" + std::to_string(index) + "]: " + why);
}

// A field is an object with "v", "t" and "s"; v may be absent and then becomes JSON null, while t
// and s are required.
Result<Field> resolve_field(const json& value) {
  if (!value.is_object()) return make_error(ErrorKind::kBadRequest, "a field must be an object");
  auto t = value.find("t");
  if (t == value.end() || !t->is_string() || !is_valid_hlc(t->get_ref<const std::string&>())) {
    return make_error(ErrorKind::kBadRequest, "a field's t must be an HLC time");
  }
  // s must be 1 to kMaxDeviceIdBytes bytes long, so an empty string counts as missing.
  auto s = value.find("s");
  if (s == value.end() || !s->is_string() || s->get_ref<const std::string&>().empty() ||
      s->get_ref<const std::string&>().size() > kMaxDeviceIdBytes) {
    return make_error(ErrorKind::kBadRequest, "a field's s must be a device id");
  }
  auto v = value.find("v");
  return Field{v == value.end() ? json(nullptr) : *v, t->get<std::string>(), s->get<std::string>()};
}

// Missing or non-integer values give the fallback, and integers below it are raised to it: a
// reincarnation of -3 becomes 0, and a schemaVersion of 0 becomes 1.
std::int64_t resolve_generation(const json& row, const char* name, std::int64_t fallback) {
  auto it = row.find(name);
  if (it == row.end() || !it->is_number_integer()) return fallback;
  return std::max<std::int64_t>(fallback, it->get<std::int64_t>());
}

}  // namespace

// Exact, case-sensitive match against the 18 entries of kSyncKinds, so "Book" is unknown.
bool is_sync_kind(std::string_view kind) {
  return std::find(kSyncKinds.begin(), kSyncKinds.end(), kind) != kSyncKinds.end();
}

Result<Row> resolve_row(const json& value) {
  if (!value.is_object()) return make_error(ErrorKind::kBadRequest, "a row must be an object");
  Row row;
  auto kind = value.find("kind");
  if (kind == value.end() || !kind->is_string() || !is_sync_kind(kind->get_ref<const std::string&>())) {
    return make_error(ErrorKind::kBadRequest, "unknown kind");
  }
  row.kind = kind->get<std::string>();
  auto id = value.find("replicaId");
  if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
      id->get_ref<const std::string&>().size() > kMaxReplicaIdBytes) {
    return make_error(ErrorKind::kBadRequest, "replicaId must be a non-empty string of at most " +
                                                  std::to_string(kMaxReplicaIdBytes) + " bytes");
  }
  row.replica_id = id->get<std::string>();
  // Control characters have no place in an id, and a NUL would end it early
  // in every C string interface on the way to the database.
  if (std::any_of(row.replica_id.begin(), row.replica_id.end(), [](char c) { return c >= 0 && c < ' '; })) {
    return make_error(ErrorKind::kBadRequest, "replicaId must not hold control characters");
  }

  auto fields = value.find("fields");
  // Absent or null fields leave the row with no fields; such a row then needs a deletedAt or
  // updatedAt time to pass the check at the end.
  if (fields != value.end() && !fields->is_null()) {
    if (!fields->is_object()) return make_error(ErrorKind::kBadRequest, "fields must be an object");
    if (fields->size() > kMaxFieldsPerRow) {
      return make_error(ErrorKind::kTooLarge, "a row holds at most " + std::to_string(kMaxFieldsPerRow) + " fields");
    }
    std::size_t value_bytes = 0;
    for (const auto& [name, field_value] : fields->items()) {
      if (name.empty() || name.size() > kMaxFieldNameBytes) {
        return make_error(ErrorKind::kBadRequest,
                          "field names are 1 to " + std::to_string(kMaxFieldNameBytes) + " bytes long");
      }
      auto field = resolve_field(field_value);
      if (!field) return make_error(ErrorKind::kBadRequest, "field \"" + name + "\": " + field.error().message);
      // The size is summed over each value's dumped JSON, so a missing v counts 4 bytes for null
      // and the string "abc" counts 5 with its quotes; the cap is checked after each field, so the
      // loop fails as soon as the running total passes it.
      value_bytes += field.value().v.dump().size();
      if (value_bytes > kMaxRowValueBytes) {
        return make_error(ErrorKind::kTooLarge,
                          "a row's values are at most " + std::to_string(kMaxRowValueBytes) + " bytes of JSON");
      }
      row.fields.emplace(name, std::move(field).value());
    }
  }

  auto deleted = value.find("deletedAt");
  if (deleted != value.end() && !deleted->is_null()) {
    if (!deleted->is_string() || !is_valid_hlc(deleted->get_ref<const std::string&>())) {
      return make_error(ErrorKind::kBadRequest, "deletedAt must be an HLC time or null");
    }
    row.deleted_at = deleted->get<std::string>();
  }
  row.reincarnation = resolve_generation(value, "reincarnation", 0);
  row.schema_version = resolve_generation(value, "schemaVersion", 1);

  std::string updated;
  auto updated_at = value.find("updatedAt");
  // An updatedAt that is missing, not a string or not a valid HLC is ignored rather than rejected,
  // because the time is rebuilt from the fields and the tombstone anyway.
  if (updated_at != value.end() && updated_at->is_string() && is_valid_hlc(updated_at->get_ref<const std::string&>())) {
    updated = updated_at->get<std::string>();
  }
  row.updated_at = row_cursor(row.fields, max_hlc(updated, row.deleted_at.value_or("")));
  // Rejects a row from which no time at all could be derived.
  if (row.updated_at.empty()) return make_error(ErrorKind::kBadRequest, "a row needs an updatedAt time");
  return row;
}

Cursors resolve_cursors(const json& value) {
  Cursors cursors;
  // Anything but an object yields no cursors, so every kind starts at 0.
  if (!value.is_object()) return cursors;
  for (const auto& [kind, cursor] : value.items()) {
    if (!is_sync_kind(kind)) continue;
    std::int64_t position = 0;
    if (cursor.is_string()) {
      const auto& text = cursor.get_ref<const std::string&>();
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
      // "42" gives 42; a number instead of a string, "12abc", "-3" or a value too large for int64
      // all give 0.
      if (error != std::errc() || end != text.data() + text.size() || position < 0) position = 0;
    }
    cursors[kind] = position;
  }
  return cursors;
}

// Writes the decimal text that resolve_cursors reads back, so 42 becomes "42".
std::string format_cursor(std::int64_t position) { return std::to_string(position); }

Result<SyncRequest> resolve_sync_request(const json& body) {
  if (!body.is_object()) return make_error(ErrorKind::kBadRequest, "the body must be a JSON object");
  auto op = body.find("op");
  if (op == body.end() || !op->is_string()) return make_error(ErrorKind::kBadRequest, "op must be push or pull");
  // A pull with no cursors member is read as an empty object, so every kind is pulled from
  // position 0.
  if (*op == "pull") {
    auto cursors = body.find("cursors");
    return SyncRequest{PullRequest{resolve_cursors(cursors == body.end() ? json::object() : *cursors)}};
  }
  if (*op != "push") return make_error(ErrorKind::kBadRequest, "op must be push or pull");
  auto rows = body.find("rows");
  if (rows == body.end() || !rows->is_array()) return make_error(ErrorKind::kBadRequest, "rows must be a list");
  PushRequest push;
  push.rows.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    auto row = resolve_row((*rows)[i]);
    // The first bad row ends the push, so none of its rows is returned. The row's error kind,
    // kTooLarge for example, is kept, and only the message gains the "rows[i]: " prefix.
    if (!row) return Error{row.error().kind, bad_row(i, row.error().message).message, {}};
    push.rows.push_back(std::move(row).value());
  }
  return SyncRequest{std::move(push)};
}

}  // namespace ovra::service
