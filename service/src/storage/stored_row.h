// Rows are stored as their JSON text and resolved again when read, so a
// damaged or hand-edited database cannot put a malformed row on the wire.
#pragma once

#include <string>

#include "result.h"
#include "sync_row.h"

namespace ovra::service {

Result<Row> read_stored_row(const std::string& text);

inline std::string write_stored_row(const Row& row) { return row_to_json(row).dump(); }

}  // namespace ovra::service
