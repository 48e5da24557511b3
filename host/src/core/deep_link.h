// Picks the deep links out of a command line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

inline constexpr size_t kMaxDeepLinks = 32;
inline constexpr size_t kMaxDeepLinkLength = 8 * 1024;

// Keeps, in order, the arguments that are URLs of one of the schemes
// (compared case-insensitively, followed by ":" and something more), with
// no whitespace or control characters. Options, paths and other schemes
// are dropped; at most kMaxDeepLinks of at most kMaxDeepLinkLength each.
std::vector<std::string> filter_deep_links(const std::vector<std::string>& args,
                                           std::span<const std::string_view> schemes);

}  // namespace ovra
