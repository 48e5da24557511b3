// Checks on the arguments of the HTTP client's commands, before anything
// reaches the network library.
#pragma once

#include <string_view>

namespace ovra {

// An RFC 9110 token: one or more of the visible characters allowed in
// method and header names.
bool is_http_token(std::string_view text);

// A request method: a token of at most 32 characters.
bool http_method_valid(std::string_view method);

// A header name the page may send: a token of at most 256 characters that
// is not one of the headers the HTTP library must own (framing, hop-by-hop
// and Host), which a page could otherwise use to smuggle requests.
bool http_header_name_allowed(std::string_view name);

// A header value: at most 16 KiB, no CR, LF, NUL or other control
// characters except tab.
bool http_header_value_valid(std::string_view value);

}  // namespace ovra
