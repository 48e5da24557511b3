#include "scheme_request.h"

#include <libsoup/soup.h>

#include <string_view>

#include "identity.h"

namespace ovra {

const char* request_header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  return headers ? soup_message_headers_get_one(headers, name) : nullptr;
}

std::string request_method(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  return method ? method : "GET";
}

// Pages load from exactly one host; anything else on the scheme is a
// different origin we never serve.
bool request_host_is_app(WebKitURISchemeRequest* request) {
  g_autoptr(GUri) uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  return uri && g_strcmp0(g_uri_get_host(uri), std::string(kAppHost).c_str()) == 0;
}

// Sandboxed frames send "null", other pages their own origin: only the app's
// own documents may use the bridge paths. No CORS preflight ever reaches a
// custom-scheme handler, so this check is the only one there is. WebKit
// sends Origin with every cross-origin request but leaves it out of
// same-origin ones, even POSTs, so an absent Origin means the app itself.
bool request_origin_is_app(WebKitURISchemeRequest* request) {
  const char* origin = request_header(request, "Origin");
  return !origin || std::string_view(origin) == kAppOrigin;
}

}  // namespace ovra
