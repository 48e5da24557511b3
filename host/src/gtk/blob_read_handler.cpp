/*
 * Serves a parked download only to requests whose origin is the app's and whose method is GET.
 * take() removes the blob, so a second fetch of the same token gets 404.
 */
#include "blob_read_handler.h"

#include <libsoup/soup.h>

#include "scheme_request.h"
#include "scheme_response.h"

namespace ovra {

void BlobReadHandler::handle(WebKitURISchemeRequest* request, const char* token) {
  if (!request_origin_is_app(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_FORBIDDEN, "Forbidden");
    return;
  }
  if (request_method(request) != "GET") {
    finish_scheme_request_text(request, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  auto bytes = downloads_.take(token);
  if (!bytes) {
    finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "No such blob");
    return;
  }
  finish_scheme_request(request, SOUP_STATUS_OK, std::move(*bytes),
                        {{"Content-Type", "application/octet-stream"}, {"Cache-Control", "no-store"}});
}

}  // namespace ovra
