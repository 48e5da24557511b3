// The bodies of POST /sync/replicas: resolving a push or pull request into
// checked records, and the limits that bound them. Everything here is hostile
// input until it has passed these functions.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "result.h"
#include "sync_row.h"

namespace ovra::service {

// The kinds a client may replicate, in the clients' order.
inline constexpr std::array<std::string_view, 18> kSyncKinds = {
    "book",         "progress",  "note",        "dictionary", "font",    "texture",
    "opds_catalog", "settings",  "credentials", "podcast",    "sources", "vocab",
    "vocabItem",    "reviewLog", "collection",  "rating",     "review",  "readingPreset",
};

bool is_sync_kind(std::string_view kind);

// Replica ids are book hashes, UUIDs and composite keys of a few of them.
inline constexpr std::size_t kMaxReplicaIdBytes = 512;
inline constexpr std::size_t kMaxFieldNameBytes = 128;
inline constexpr std::size_t kMaxFieldsPerRow = 1024;
// One row's field values, as JSON text. Book files, fonts and dictionaries
// travel through the file store, so rows are records, never file bodies.
inline constexpr std::size_t kMaxRowValueBytes = 4 * 1024 * 1024;
// Rows per pull page: small enough for a quick answer, large enough that a
// first sync of 100,000 rows needs a hundred round trips, well inside the
// clients' bound of 1,000 pages per run.
inline constexpr std::size_t kPullPageRows = 1000;

struct PushRequest {
  std::vector<Row> rows;
};

// Kind -> position in the user's change sequence; missing kinds start at 0.
using Cursors = std::map<std::string, std::int64_t>;

struct PullRequest {
  Cursors cursors;
};

using SyncRequest = std::variant<PushRequest, PullRequest>;

// Checks one incoming row: a known kind, a capped replica id, fields with
// canonical times and device ids, a valid tombstone. updatedAt is recomputed
// from the fields and tombstone when the client's is missing or earlier, so
// a stored row's updatedAt is never older than its own content.
Result<Row> resolve_row(const nlohmann::json& value);

Result<SyncRequest> resolve_sync_request(const nlohmann::json& body);

// Cursors are the decimal text of a sequence position. An unknown kind is
// dropped; a value this service did not write starts that kind over, which
// sends rows again rather than skip any.
Cursors resolve_cursors(const nlohmann::json& value);

std::string format_cursor(std::int64_t position);

}  // namespace ovra::service
