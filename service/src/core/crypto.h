// The few primitives the accounts need, all from libsodium: Argon2id password
// hashes, random tokens, SHA-256 for storing tokens, HMAC-SHA256 and
// base64url for JWTs. init_crypto() must succeed before any other call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace ovra::service {

Result<void> init_crypto();

// An encoded Argon2id hash with its own salt and cost parameters.
Result<std::string> hash_password(std::string_view password);
bool verify_password(const std::string& encoded_hash, std::string_view password);

// 32 random bytes as base64url, for refresh tokens and secrets.
std::string random_token();
// A random version-4 UUID in the usual lower-case form.
std::string random_uuid();

std::string sha256_hex(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view message);
bool equal_in_constant_time(std::string_view a, std::string_view b);

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace ovra::service
