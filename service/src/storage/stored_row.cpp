/*
 * Turns a row's stored JSON text back into a checked Row, reporting any damage as an internal
 * error.
 */
#include "stored_row.h"

#include "sync_protocol.h"

namespace ovra::service {

Result<Row> read_stored_row(const std::string& text) {
  // With exceptions off, text that fails to parse gives a discarded value instead of throwing, and
  // that value goes to resolve_row like any other.
  auto value = nlohmann::json::parse(text, nullptr, false);
  auto row = resolve_row(value);
  if (!row) return make_error(ErrorKind::kInternal, "a stored row is damaged: " + row.error().message);
  return row;
}

}  // namespace ovra::service
