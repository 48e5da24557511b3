// Reading a request of the internal scheme: its headers and method, and the
// checks every handler makes of its caller.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace ovra {

// The header's value, or nullptr when the request has none.
const char* request_header(WebKitURISchemeRequest* request, const char* name);

// The HTTP method, "GET" when WebKit names none.
std::string request_method(WebKitURISchemeRequest* request);

// True when the request is for the app's one host.
bool request_host_is_app(WebKitURISchemeRequest* request);

// True when the app's own documents sent the request.
bool request_origin_is_app(WebKitURISchemeRequest* request);

}  // namespace ovra
