/*
 * Builds and checks HS256 access tokens. sign_access_token fills a fixed claim set from
 * AccessClaims and MACs the two base64url parts with hmac_sha256. verify_access_token splits the
 * token, then checks the header's algorithm and the signature before reading any claim, and only
 * then checks audience, subject, session and expiry.
 */
#include "jwt.h"

#include <nlohmann/json.hpp>

#include "crypto.h"

namespace ovra::service {
namespace {

using nlohmann::json;

constexpr std::string_view kAudience = "authenticated";

Error invalid_token(std::string why) {
  return make_error(ErrorKind::kUnauthorized, "invalid JWT: " + std::move(why), "bad_jwt");
}

}  // namespace

std::string sign_access_token(const AccessClaims& claims, std::string_view issuer, std::string_view secret) {
  const json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const json payload = {
      {"iss", issuer},
      {"sub", claims.user_id},
      {"aud", kAudience},
      {"exp", claims.expires_at},
      {"iat", claims.issued_at},
      {"email", claims.email},
      {"phone", ""},
      {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
      {"user_metadata", json::object()},
      {"role", "authenticated"},
      {"aal", "aal1"},
      {"amr", {{{"method", "password"}, {"timestamp", claims.issued_at}}}},
      {"session_id", claims.session_id},
      {"is_anonymous", false},
  };
  // The signature covers the exact encoded header and payload joined by '.', the same text
  // verify_access_token recomputes the MAC over.
  const std::string signing_input = base64url_encode(header.dump()) + "." + base64url_encode(payload.dump());
  return signing_input + "." + base64url_encode(hmac_sha256(secret, signing_input));
}

Result<AccessClaims> verify_access_token(std::string_view token, std::string_view secret, std::int64_t now) {
  const auto first = token.find('.');
  const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  // Requires exactly two dots; one dot, or three or more, is refused.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return invalid_token("not three parts");
  }
  const auto header_text = base64url_decode(token.substr(0, first));
  const auto payload_text = base64url_decode(token.substr(first + 1, second - first - 1));
  const auto signature = base64url_decode(token.substr(second + 1));
  if (!header_text || !payload_text || !signature) return invalid_token("not base64url");

  // With exceptions off, bad JSON parses to a discarded value, which the is_object test rejects.
  const json header = json::parse(*header_text, nullptr, false);
  // Only HS256: accepting the token's own choice of algorithm ("none", or a
  // public-key algorithm keyed with our secret) is the classic JWT hole.
  if (!header.is_object() || header.value("alg", json()) != "HS256") return invalid_token("algorithm must be HS256");
  // The MAC is taken over the first two parts exactly as received, not a re-encoding, and compared
  // without an early exit on the first differing byte.
  if (!equal_in_constant_time(hmac_sha256(secret, token.substr(0, second)), *signature)) {
    return invalid_token("bad signature");
  }

  const json payload = json::parse(*payload_text, nullptr, false);
  if (!payload.is_object()) return invalid_token("payload is not an object");
  // Missing or wrongly typed claims read as empty text or 0 rather than throwing, so they fail the
  // checks below; an array "aud" also reads as empty and is refused.
  auto text = [&](const char* name) {
    auto it = payload.find(name);
    return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto number = [&](const char* name) {
    auto it = payload.find(name);
    return it != payload.end() && it->is_number_integer() ? it->get<std::int64_t>() : std::int64_t{0};
  };
  AccessClaims claims{text("sub"), text("email"), text("session_id"), number("iat"), number("exp")};
  if (text("aud") != kAudience) return invalid_token("wrong audience");
  if (claims.user_id.empty() || claims.session_id.empty()) return invalid_token("missing subject or session");
  // A token whose exp equals now is already expired, for example exp 1000 at now 1000.
  if (claims.expires_at <= now) return make_error(ErrorKind::kUnauthorized, "JWT expired", "bad_jwt");
  return claims;
}

}  // namespace ovra::service
