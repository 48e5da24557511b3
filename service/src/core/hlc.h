// Hybrid logical clock times as the clients write them: 13 hex digits of
// milliseconds, 8 hex digits of counter and the writer's device id, joined by
// "-". Times order as plain texts, so the server only has to make sure every
// stored time has exactly that shape; anything looser would sort wrongly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovra::service {

// Device ids are random UUIDs in practice; the cap keeps stored stamps small.
inline constexpr std::size_t kMaxDeviceIdBytes = 128;

struct Hlc {
  std::uint64_t millis = 0;
  std::uint32_t counter = 0;
  std::string device;
};

std::string format_hlc(std::uint64_t millis, std::uint32_t counter, std::string_view device);

// Parses only the canonical form (lower-case, zero-padded, non-empty device
// id of at most kMaxDeviceIdBytes); nothing else is a valid time here.
std::optional<Hlc> parse_hlc(std::string_view text);

inline bool is_valid_hlc(std::string_view text) { return parse_hlc(text).has_value(); }

// The later of two times by text order; equal keeps a.
const std::string& max_hlc(const std::string& a, const std::string& b);

}  // namespace ovra::service
