// The names of entries inside archives the user imports. They come from the
// archive's own headers, so they are untrusted text: these rules turn one
// into a relative path that is safe to show, to send to the page as JSON and
// to write into another archive.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

// Longer names are refused rather than cut: two cut names could collide.
inline constexpr size_t kMaxEntryPathBytes = 1024;

// Backslashes become slashes; empty and "." segments go; ".." removes the
// segment before it and is dropped at the top, so the path never climbs out
// of the archive; bytes that are not UTF-8 become U+FFFD. Returns nullopt
// for a name with control characters (NUL included), one that is empty once
// normalised, or one longer than kMaxEntryPathBytes.
std::optional<std::string> normalize_entry_path(std::string_view raw);

}  // namespace ovra
