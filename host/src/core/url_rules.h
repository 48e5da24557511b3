// URL checks for the host's allow-lists. The parser is deliberately strict:
// anything a browser or HTTP library might read differently from us
// (userinfo, percent-encoded or non-ASCII hosts, backslashes, whitespace,
// control characters) is refused rather than interpreted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "build_settings.h"

namespace ovra {

struct ParsedUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case; an IPv6 literal keeps its brackets
  int port = 0;        // explicit port, or the scheme's default
  std::string path;    // starts with "/"
  std::string query;   // without "?"; empty when absent

  // "scheme://host[:port]" with the default port left out.
  std::string origin() const;
};

// Parses an absolute http or https URL; nullopt when it is anything else or
// is malformed by the rules above.
std::optional<ParsedUrl> parse_http_url(std::string_view url);

// The host's HTTP client may reach the web service's origin (scheme, host
// and port exactly) and any https subdomain of the object-storage host.
bool http_url_allowed(const BuildSettings& settings, std::string_view url);

// The opener hands only mailto:, tel:, http: and https: URLs to the desktop.
bool opener_url_allowed(std::string_view url);

// True for the application's own origin (kAppOrigin) or a URL on
// it; used to check where a request or a bridge call comes from.
bool is_app_origin(std::string_view origin_or_url);

}  // namespace ovra
