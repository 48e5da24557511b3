/*
 * Keeps parked payloads in a map keyed by random tokens, with a running byte total held under a
 * cap. put() and take() both drop expired entries first, so expiry needs no timer.
 */
#include "blob_store.h"

#include <sys/random.h>

#include <array>
#include <cstdlib>

namespace ovra {

std::string random_token() {
  std::array<unsigned char, 16> raw{};
  size_t filled = 0;
  while (filled < raw.size()) {
    // getrandom can return fewer bytes than asked, so the loop fills in the rest.
    ssize_t n = getrandom(raw.data() + filled, raw.size() - filled, 0);
    // The kernel's random source does not fail once initialised; a token
    // that is not random would be a hole, so stop rather than go on.
    if (n <= 0) std::abort();
    filled += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(raw.size() * 2);
  for (unsigned char byte : raw) {
    token.push_back(kHex[byte >> 4]);
    token.push_back(kHex[byte & 0x0f]);
  }
  return token;
}

std::optional<std::string> BlobStore::put(std::string bytes) {
  auto now = now_();
  drop_expired(now);
  // The check subtracts rather than adds, so it cannot overflow. For example, with a cap of 100
  // and 70 bytes parked, a 31-byte put fails and a 30-byte put fits.
  if (bytes.size() > max_total_bytes_ - total_bytes_) return std::nullopt;
  std::string token = random_token();
  total_bytes_ += bytes.size();
  entries_.insert_or_assign(token, Entry{std::move(bytes), now + kLifetime});
  return token;
}

std::optional<std::string> BlobStore::take(std::string_view token) {
  auto now = now_();
  drop_expired(now);
  auto it = entries_.find(std::string(token));
  if (it == entries_.end()) return std::nullopt;
  std::string bytes = std::move(it->second.bytes);
  total_bytes_ -= bytes.size();
  entries_.erase(it);
  return bytes;
}

void BlobStore::drop_expired(Clock::time_point now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.expires <= now) {
      total_bytes_ -= it->second.bytes.size();
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ovra
