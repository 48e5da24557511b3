/*
 * Formats and strictly parses hybrid logical clock texts so that only the fixed-width canonical
 * form is accepted, and picks the later of two times by plain text comparison. parse_hlc checks
 * the layout, reads both numeric fields with parse_lower_hex and checks the device id; format_hlc
 * writes the same layout.
 */
#include "hlc.h"

#include <cstdio>

namespace ovra::service {
namespace {

constexpr std::size_t kMillisDigits = 13;
constexpr std::size_t kCounterDigits = 8;

// Accepts only 0-9 and a-f, so upper-case hex is refused; at the callers' 13 and 8 digits the
// value fits comfortably in 64 bits.
std::optional<std::uint64_t> parse_lower_hex(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::string format_hlc(std::uint64_t millis, std::uint32_t counter, std::string_view device) {
  char head[32];
  std::snprintf(head, sizeof head, "%013llx-%08x-", static_cast<unsigned long long>(millis), counter);
  return std::string(head) + std::string(device);
}

std::optional<Hlc> parse_hlc(std::string_view text) {
  // The device id starts at index 23 (13 digits, '-', 8 digits, '-'), and the size check below
  // demands at least one device byte.
  constexpr std::size_t kDeviceStart = kMillisDigits + 1 + kCounterDigits + 1;
  if (text.size() <= kDeviceStart || text.size() > kDeviceStart + kMaxDeviceIdBytes) return std::nullopt;
  if (text[kMillisDigits] != '-' || text[kMillisDigits + 1 + kCounterDigits] != '-') return std::nullopt;
  auto millis = parse_lower_hex(text.substr(0, kMillisDigits));
  auto counter = parse_lower_hex(text.substr(kMillisDigits + 1, kCounterDigits));
  if (!millis || !counter) return std::nullopt;
  // Printable ASCII only: clients compare times by UTF-16 code units and we
  // by bytes, which agree on ASCII and nowhere else that matters.
  for (char c : text.substr(kDeviceStart)) {
    if (c <= ' ' || c > '~') return std::nullopt;
  }
  return Hlc{*millis, static_cast<std::uint32_t>(*counter), std::string(text.substr(kDeviceStart))};
}

const std::string& max_hlc(const std::string& a, const std::string& b) { return b > a ? b : a; }

}  // namespace ovra::service
