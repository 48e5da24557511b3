/*
 * Maps an error code to its protocol name; a code outside the name table gets Internal's name.
 */
#include "result.h"

namespace ovra {

std::string_view error_code_name(ErrorCode code) {
  auto index = static_cast<size_t>(code);
  if (index >= protocol::kErrorCodeNames.size()) index = static_cast<size_t>(ErrorCode::Internal);
  return protocol::kErrorCodeNames[index];
}

}  // namespace ovra
