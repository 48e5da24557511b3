#include "window_title.h"

#include "identity.h"

namespace ovra {

std::string window_title_for(std::string_view page_title) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  size_t start = page_title.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return std::string(kProductName);
  page_title = page_title.substr(start, page_title.find_last_not_of(kSpace) - start + 1);
  if (page_title.size() > kMaxWindowTitleBytes) {
    size_t cut = kMaxWindowTitleBytes;
    // Step back over UTF-8 continuation bytes to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(page_title[cut]) & 0xC0) == 0x80) --cut;
    page_title = page_title.substr(0, cut);
  }
  return std::string(page_title);
}

}  // namespace ovra
