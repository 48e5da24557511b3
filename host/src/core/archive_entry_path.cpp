#include "archive_entry_path.h"

#include <cstdint>
#include <vector>

namespace ovra {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t utf8_sequence_length(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    // No overlong forms and no UTF-16 surrogates.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// The text as valid UTF-8, each malformed byte replaced; nullopt when it
// holds a control character.
std::optional<std::string> to_utf8(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  while (!raw.empty()) {
    size_t length = utf8_sequence_length(raw);
    if (length == 0) {
      out += kReplacement;
      raw.remove_prefix(1);
      continue;
    }
    if (length == 1) {
      char c = raw[0];
      if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    out.append(raw.substr(0, length));
    raw.remove_prefix(length);
  }
  return out;
}

}  // namespace

std::optional<std::string> normalize_entry_path(std::string_view raw) {
  // A name far beyond the limit is refused before any work is done on it.
  if (raw.size() > 4 * kMaxEntryPathBytes) return std::nullopt;
  auto text = to_utf8(raw);
  if (!text) return std::nullopt;

  std::vector<std::string_view> segments;
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t end = rest.find_first_of("/\\");
    std::string_view segment = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }

  std::string path;
  for (std::string_view segment : segments) {
    if (!path.empty()) path += '/';
    path += segment;
  }
  if (path.empty() || path.size() > kMaxEntryPathBytes) return std::nullopt;
  return path;
}

}  // namespace ovra
