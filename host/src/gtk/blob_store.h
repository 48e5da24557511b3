// Byte payloads handed between the host and the page by token. A command that
// produces bytes parks them here and answers with a token; the page then
// fetches them from the internal scheme. Uploads travel the other way. A
// token is 128 random bits, works once and expires after a minute, so a
// leaked or stale token is worth nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ovra {

class BlobStore {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kLifetime{60};

  using Now = Clock::time_point (*)();

  // max_total_bytes caps what may be parked at once; put() refuses beyond it.
  explicit BlobStore(size_t max_total_bytes, Now now = &Clock::now) : max_total_bytes_(max_total_bytes), now_(now) {}

  // Parks the bytes and returns their token, or nullopt when the store is full.
  std::optional<std::string> put(std::string bytes);

  // Removes and returns the bytes for a token that exists and has not expired.
  std::optional<std::string> take(std::string_view token);

  size_t total_bytes() const { return total_bytes_; }

 private:
  struct Entry {
    std::string bytes;
    Clock::time_point expires;
  };

  void drop_expired(Clock::time_point now);

  size_t max_total_bytes_;
  Now now_;
  size_t total_bytes_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

// 32 lower-case hex digits from the system's random source.
std::string random_token();

}  // namespace ovra
