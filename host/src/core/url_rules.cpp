/*
 * Checks URLs for the allow-lists. parse_http_url does the strict parsing, and http_url_allowed
 * and the http branch of opener_url_allowed both depend on it. is_app_origin instead compares text
 * prefixes case-insensitively without parsing.
 */
#include "url_rules.h"

#include <charconv>

#include "identity.h"
#include "text_util.h"

namespace ovra {
namespace {

constexpr size_t kMaxUrlLength = 64 * 1024;

// Only lower-case letters, because the host is lowercased before it is checked.
bool is_host_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A DNS-style host: non-empty dot-separated labels of letters, digits and
// hyphens, or a bracketed IPv6 literal.
bool valid_host(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {
    // The brackets need at least two characters between them, as in "[::]".
    if (host.size() < 4 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
      bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
      if (!ok) return false;
    }
    return true;
  }
  // Counts the characters of the current label. A leading dot or "a..b" fails at the dot, a
  // trailing dot fails the final check, and a label of 64 characters fails.
  size_t label = 0;
  for (char c : host) {
    if (!is_host_char(c)) return false;
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (++label > 63) {
      return false;
    }
  }
  return label > 0;
}

}  // namespace

std::string ParsedUrl::origin() const {
  std::string out = scheme + "://" + host;
  int default_port = scheme == "https" ? 443 : 80;
  if (port != default_port) out += ":" + std::to_string(port);
  return out;
}

std::optional<ParsedUrl> parse_http_url(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return std::nullopt;
  for (unsigned char c : url) {
    // Space, control bytes, non-ASCII bytes and backslashes reject the URL before any part is
    // read.
    if (c <= 0x20 || c >= 0x7f || c == '\\') return std::nullopt;
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  ParsedUrl out;
  out.scheme = ascii_lower(url.substr(0, colon));
  if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);

  size_t authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  // Userinfo ("user:pass@host") is how lookalike URLs hide the real host.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  std::string_view port_text;
  size_t port_colon = authority.rfind(':');
  // The last colon separates a port only when no ']' follows it. "[::1]:8080" splits at the colon
  // after the bracket, while "[::1]" stays whole. A bare trailing colon leaves empty port text and
  // the default port.
  if (port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port_text = authority.substr(port_colon + 1);
  }
  out.host = ascii_lower(host);
  if (!valid_host(out.host)) return std::nullopt;

  out.port = out.scheme == "https" ? 443 : 80;
  if (!port_text.empty()) {
    int port = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // The whole text must parse as an integer in range, so "80x", "0" and "65536" are all refused.
    if (ec != std::errc{} || end != port_text.data() + port_text.size() || port < 1 || port > 65535) {
      return std::nullopt;
    }
    out.port = port;
  }

  // The fragment is cut before the query is split off, so "?a#b?c" yields query "a".
  size_t fragment = rest.find('#');
  if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  size_t query = rest.find('?');
  if (query != std::string_view::npos) {
    out.query = std::string(rest.substr(query + 1));
    rest = rest.substr(0, query);
  }
  out.path = rest.empty() ? "/" : std::string(rest);
  return out;
}

bool http_url_allowed(const BuildSettings& settings, std::string_view url) {
  auto target = parse_http_url(url);
  if (!target) return false;

  // An api_base that does not parse just skips this rule.
  if (auto api = parse_http_url(settings.api_base)) {
    if (target->scheme == api->scheme && target->host == api->host && target->port == api->port) return true;
  }

  // Object storage: https only, and a real subdomain of the suffix (at least
  // one label in front of it; the bare suffix host is not a bucket).
  const std::string suffix = ascii_lower(settings.storage_host_suffix);
  // The leading dot makes a match end on a label boundary. With ".s.test", "b.s.test" passes but
  // "bs.test" does not, and a dotless or empty suffix refuses all storage URLs.
  if (suffix.size() < 2 || suffix.front() != '.') return false;
  if (target->scheme != "https") return false;
  const std::string& host = target->host;
  // Being longer than the suffix puts at least one character before its dot.
  return host.size() > suffix.size() && host.ends_with(suffix);
}

bool opener_url_allowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = ascii_lower(url.substr(0, colon));
  // "tel:" alone is refused. Here only control bytes are filtered, so spaces and non-ASCII bytes
  // pass for these schemes.
  if (scheme == "mailto" || scheme == "tel") return colon + 1 < url.size();
  if (scheme == "http" || scheme == "https") return parse_http_url(url).has_value();
  return false;
}

bool is_app_origin(std::string_view origin_or_url) {
  // Scheme and host are compared after lowercasing the input, so upper-case variants match.
  std::string_view scheme_part = kAppOrigin.substr(0, kAppScheme.size() + 3);  // "<scheme>://"
  if (origin_or_url.size() < kAppOrigin.size()) return false;
  if (ascii_lower(origin_or_url.substr(0, scheme_part.size())) != scheme_part) return false;
  if (ascii_lower(origin_or_url.substr(scheme_part.size(), kAppHost.size())) != kAppHost) return false;
  std::string_view rest = origin_or_url.substr(kAppOrigin.size());
  for (unsigned char c : rest) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // Only an end, '/', '?' or '#' may follow the origin. A port or a longer host such as kAppHost
  // followed by "x" is refused.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace ovra
