/*
 * Validates and normalises the JSON values clients send to the account endpoints before they reach
 * storage. Each resolver returns either the cleaned value or an Error with a kind, a message and a
 * client-facing code. resolve_profile_patch builds a ProfilePatch through resolve_column, and
 * email_confirms uses the same trim_lower as resolve_email, so a typed confirmation compares like
 * a stored address.
 */
#include "account_rules.h"

#include <algorithm>
#include <cctype>

namespace ovra::service {
namespace {

std::string trim_lower(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

Result<std::optional<std::string>> resolve_column(const nlohmann::json& value, std::size_t max_bytes,
                                                  const char* name) {
  // A JSON null gives a success holding an empty optional, which the patch reads as "set the
  // column to NULL", not "leave it alone".
  if (value.is_null()) return std::optional<std::string>();
  // The limit counts bytes of the stored text, not characters.
  if (!value.is_string() || value.get_ref<const std::string&>().size() > max_bytes) {
    return make_error(ErrorKind::kBadRequest,
                      std::string(name) + " must be text of at most " + std::to_string(max_bytes) + " bytes, or null",
                      "22001");
  }
  return std::optional<std::string>(value.get<std::string>());
}

}  // namespace

Result<std::string> resolve_email(const nlohmann::json& value) {
  const Error invalid =
      make_error(ErrorKind::kBadRequest, "Unable to validate email address: invalid format", "validation_failed");
  if (!value.is_string()) return invalid;
  std::string email = trim_lower(value.get_ref<const std::string&>());
  const auto at = email.find('@');
  // Needs exactly one '@' with at least one byte on each side; the 254-byte cap applies to the
  // trimmed text, so surrounding spaces don't count against it.
  if (email.size() > kMaxEmailBytes || at == std::string::npos || at == 0 || at + 1 == email.size() ||
      email.find('@', at + 1) != std::string::npos) {
    return invalid;
  }
  for (unsigned char c : email) {
    // Rejects spaces, control bytes and DEL anywhere, while bytes of 0x80 and up pass.
    if (c <= ' ' || c == 0x7f) return invalid;
  }
  return email;
}

Result<std::string> resolve_password(const nlohmann::json& value) {
  // Lengths are raw bytes of the untrimmed text and inclusive at both ends: 6 and 1024 bytes pass,
  // 5 and 1025 fail.
  if (!value.is_string() || value.get_ref<const std::string&>().size() < kMinPasswordBytes) {
    return make_error(ErrorKind::kUnprocessable, "Password should be at least 6 characters.", "weak_password");
  }
  if (value.get_ref<const std::string&>().size() > kMaxPasswordBytes) {
    return make_error(ErrorKind::kUnprocessable, "Password should be at most 1024 bytes.", "weak_password");
  }
  return value.get<std::string>();
}

Result<ProfilePatch> resolve_profile_patch(const nlohmann::json& body) {
  if (!body.is_object()) return make_error(ErrorKind::kBadRequest, "the body must be a JSON object", "PGRST102");
  ProfilePatch patch;
  // The first key that is neither id nor a writable column fails the whole patch, so nothing is
  // partly applied; a column left out keeps its outer optional empty.
  for (const auto& [name, value] : body.items()) {
    if (name == "id") continue;  // the row is chosen by the caller's token, never by the body
    if (name == "display_name") {
      auto column = resolve_column(value, kMaxDisplayNameBytes, "display_name");
      if (!column) return column.error();
      patch.display_name = column.value();
    } else if (name == "avatar_url") {
      auto column = resolve_column(value, kMaxAvatarBytes, "avatar_url");
      if (!column) return column.error();
      patch.avatar_url = column.value();
    } else {
      return make_error(ErrorKind::kBadRequest,
                        "Could not find the '" + name.substr(0, 64) + "' column of 'profiles' in the schema cache",
                        "PGRST204");
    }
  }
  return patch;
}

bool email_confirms(std::string_view typed, std::string_view email) { return trim_lower(typed) == trim_lower(email); }

}  // namespace ovra::service
