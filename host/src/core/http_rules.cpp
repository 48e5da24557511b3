/*
 * Validates HTTP method names, header names and header values against fixed length limits and the
 * token grammar. is_tchar is the one character test, and both name checks reach it through
 * is_http_token.
 */
#include "http_rules.h"

#include <array>

#include "text_util.h"

namespace ovra {
namespace {

constexpr size_t kMaxMethodLength = 32;
constexpr size_t kMaxHeaderNameLength = 256;
constexpr size_t kMaxHeaderValueLength = 16 * 1024;

// Compared against the lowercased name, so "Content-Length" or "HOST" are refused too; entries
// here must stay lowercase to match.
constexpr std::array<std::string_view, 10> kLibraryOwnedHeaders = {
    "host", "content-length", "transfer-encoding", "connection", "keep-alive", "upgrade",
    "te",   "trailer",        "proxy-connection",  "expect",
};

bool is_tchar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_http_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_tchar(c)) return false;
  }
  return true;
}

bool http_method_valid(std::string_view method) { return method.size() <= kMaxMethodLength && is_http_token(method); }

bool http_header_name_allowed(std::string_view name) {
  if (name.size() > kMaxHeaderNameLength || !is_http_token(name)) return false;
  std::string lower = ascii_lower(name);
  for (auto owned : kLibraryOwnedHeaders) {
    if (lower == owned) return false;
  }
  return true;
}

bool http_header_value_valid(std::string_view value) {
  if (value.size() > kMaxHeaderValueLength) return false;
  for (unsigned char c : value) {
    // Bytes from 0x80 up pass, so UTF-8 text is kept; only C0 controls other than tab, and DEL,
    // fail.
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

}  // namespace ovra
