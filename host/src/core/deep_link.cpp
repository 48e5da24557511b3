/*
 * Filters command-line arguments down to deep links. Each argument is checked for length, for
 * bytes at or below space or equal to DEL, and for a non-empty scheme before a colon that matches
 * a registered scheme. Collection stops once kMaxDeepLinks links have been kept.
 */
#include "deep_link.h"

#include "text_util.h"

namespace ovra {
namespace {

bool is_deep_link(std::string_view arg, std::span<const std::string_view> schemes) {
  if (arg.size() > kMaxDeepLinkLength) return false;
  for (unsigned char c : arg) {
    // Because space is included, this also refuses arguments with spaces in them.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  size_t colon = arg.find(':');
  // Both "x:" with nothing after the colon and ":x" with an empty scheme are refused.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == arg.size()) return false;
  std::string_view scheme = arg.substr(0, colon);
  for (auto registered : schemes) {
    if (iequals(scheme, registered)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> filter_deep_links(const std::vector<std::string>& args,
                                           std::span<const std::string_view> schemes) {
  std::vector<std::string> links;
  for (const auto& arg : args) {
    if (links.size() == kMaxDeepLinks) break;
    if (is_deep_link(arg, schemes)) links.push_back(arg);
  }
  return links;
}

}  // namespace ovra
