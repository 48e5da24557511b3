// The window's title follows the page's: the book's title while reading, the
// app's name elsewhere. The page's title may come from a book, so it is
// bounded and never left empty.
#pragma once

#include <string>
#include <string_view>

namespace ovra {

inline constexpr size_t kMaxWindowTitleBytes = 256;

// page_title with surrounding white space taken out and cut to at most
// kMaxWindowTitleBytes on a character boundary; the product name when that
// leaves nothing.
std::string window_title_for(std::string_view page_title);

}  // namespace ovra
