/*
 * Wraps libsodium for the account code: Argon2id password hashing and checking, random tokens and
 * version-4 UUIDs, SHA-256 digests, HMAC-SHA256 and unpadded base64url. The functions keep no
 * state of their own, but each relies on init_crypto having succeeded first. random_token and the
 * JWT code both produce their text through base64url_encode.
 */
#include "crypto.h"

#include <sodium.h>

#include <cstdio>

namespace ovra::service {

Result<void> init_crypto() {
  // sodium_init returns 1 when already initialised, so only a negative result is a failure and
  // repeated calls are harmless.
  if (sodium_init() < 0) return make_error(ErrorKind::kInternal, "libsodium failed to initialise");
  return {};
}

Result<std::string> hash_password(std::string_view password) {
  char encoded[crypto_pwhash_STRBYTES];
  // The interactive limits (64 MiB, 2 passes) keep a sign-in under a second
  // on a small server while still costing an attacker that memory per guess.
  if (crypto_pwhash_str_alg(encoded, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return make_error(ErrorKind::kUnavailable, "not enough memory to hash the password");
  }
  // The encoded text carries the algorithm, cost and salt, which is why verify_password needs
  // nothing besides it and the password.
  return std::string(encoded);
}

bool verify_password(const std::string& encoded_hash, std::string_view password) {
  return crypto_pwhash_str_verify(encoded_hash.c_str(), password.data(), password.size()) == 0;
}

std::string random_token() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // 32 bytes encode to 43 base64url characters, with no padding.
  return base64url_encode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::string random_uuid() {
  unsigned char b[16];
  randombytes_buf(b, sizeof b);
  // Forces the version nibble to 4 here and, on the next line, the top two bits of byte 8 to
  // binary 10, the RFC 4122 variant.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  // 36 characters plus the terminating NUL.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

std::string sha256_hex(std::string_view data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  // Writes 64 lower-case hex digits and the NUL that the extra byte of hex makes room for.
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string hmac_sha256(std::string_view key, std::string_view message) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, mac);
  // Returns the 32 raw MAC bytes, not text; callers encode or compare them as bytes.
  return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string base64url_encode(std::string_view bytes) {
  // The reported length includes a terminating NUL, for example 44 for 32 input bytes, which is
  // cut off below.
  const std::size_t length = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string text(length, '\0');
  sodium_bin2base64(text.data(), length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(length - 1);  // the terminating NUL
  return text;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  // Decoded output is never longer than its input, so text.size() bytes is enough room; the real
  // size comes back through length.
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace ovra::service
