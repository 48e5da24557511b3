/*
 * Registers the app scheme with WebKit and routes each request. Anything not addressed to the app
 * host gets 404, bridge paths go to the blob or upload handler or get 404, and every other path
 * goes to the asset handler.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include <string>
#include <string_view>

#include "host_protocol.h"
#include "identity.h"
#include "scheme_request.h"
#include "scheme_response.h"

namespace ovra {

void AssetScheme::register_on(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), &AssetScheme::on_request, this,
                                         nullptr);
}

void AssetScheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<AssetScheme*>(self)->dispatch(request);
}

void AssetScheme::dispatch(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::string_view view = path ? path : "";
  if (!request_host_is_app(request)) {
    finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "Not found");
    return;
  }
  if (view.starts_with(protocol::kBridgePathPrefix)) {
    if (view.starts_with(protocol::kBlobPathPrefix)) {
      // The blob handler receives only the part of the path after the blob prefix, which is the
      // token.
      blobs_.handle(request, path + protocol::kBlobPathPrefix.size());
    } else if (view == protocol::kUploadPath) {
      uploads_.handle(request);
    } else {
      finish_scheme_request_text(request, SOUP_STATUS_NOT_FOUND, "Not found");
    }
    return;
  }
  // A request without a path is served as the root "/".
  assets_.handle(request, path ? path : "/");
}

}  // namespace ovra
