// Checks on what clients send to the account endpoints.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "result.h"
#include "storage.h"

namespace ovra::service {

// The hosted backend's default minimum; the upper bound keeps Argon2id's
// input (and the time an attacker can make us spend) small.
inline constexpr std::size_t kMinPasswordBytes = 6;
inline constexpr std::size_t kMaxPasswordBytes = 1024;
inline constexpr std::size_t kMaxEmailBytes = 254;
inline constexpr std::size_t kMaxDisplayNameBytes = 240;  // 60 characters of up to four bytes
inline constexpr std::size_t kMaxAvatarBytes = 64;

// Trimmed and lower-cased; one "@" with text on both sides, no spaces.
Result<std::string> resolve_email(const nlohmann::json& value);
Result<std::string> resolve_password(const nlohmann::json& value);

// Only display_name and avatar_url may be written, each text or null.
Result<ProfilePatch> resolve_profile_patch(const nlohmann::json& body);

// Case-insensitive comparison of the trimmed confirmation with the e-mail.
bool email_confirms(std::string_view typed, std::string_view email);

}  // namespace ovra::service
