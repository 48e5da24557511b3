// Finishing a request of the internal scheme with a complete response.
#pragma once

#include <webkit2/webkit2.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace ovra {

using HeaderList = std::initializer_list<std::pair<const char*, std::string_view>>;

// Answers the request with a status, headers and body. Content-Type must be
// among the headers: fetch() reads it from the header map, not from the
// response's content type field.
void finish_scheme_request(WebKitURISchemeRequest* request, guint status, std::string body, HeaderList headers);

// A short plain-text answer for refusals and failures.
void finish_scheme_request_text(WebKitURISchemeRequest* request, guint status, std::string_view text);

// Wraps a string in GBytes without copying it.
GBytes* bytes_from_string(std::string text);

}  // namespace ovra
