// Access tokens: HS256 JWTs carrying the claims the hosted account backend
// puts in its own, so clients and row-level rules written for one read the
// other's tokens unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result.h"

namespace ovra::service {

// Tokens live one hour, as the hosted backend's do; clients refresh before.
inline constexpr std::int64_t kAccessTokenSeconds = 3600;
// HS256 keys shorter than the hash output are weak; refuse them.
inline constexpr std::size_t kMinJwtSecretBytes = 32;

struct AccessClaims {
  std::string user_id;  // sub
  std::string email;
  std::string session_id;
  std::int64_t issued_at = 0;   // iat, epoch seconds
  std::int64_t expires_at = 0;  // exp
};

std::string sign_access_token(const AccessClaims& claims, std::string_view issuer, std::string_view secret);

// Checks the header (HS256 only), the signature, the audience and the expiry.
Result<AccessClaims> verify_access_token(std::string_view token, std::string_view secret, std::int64_t now);

}  // namespace ovra::service
