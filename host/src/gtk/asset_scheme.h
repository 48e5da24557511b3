// The internal scheme (the app origin). Its handler only checks the host and
// dispatches by path: the web application's assets from the embedded archive,
// and the protocol's byte paths, where the page reads bytes a command
// produced (GET on the blob path) and sends bytes to the host (POST on the
// upload path).
#pragma once

#include <webkit2/webkit2.h>

#include "asset_archive.h"
#include "asset_handler.h"
#include "blob_read_handler.h"
#include "blob_store.h"
#include "upload_handler.h"

namespace ovra {

class AssetScheme {
 public:
  AssetScheme(const AssetArchive& archive, BlobStore& downloads, BlobStore& uploads)
      : assets_(archive), blobs_(downloads), uploads_(uploads) {}
  AssetScheme(const AssetScheme&) = delete;
  AssetScheme& operator=(const AssetScheme&) = delete;

  // Registers the scheme on a context. The handler must outlive the context.
  void register_on(WebKitWebContext* context);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void dispatch(WebKitURISchemeRequest* request);

  AssetHandler assets_;
  BlobReadHandler blobs_;
  UploadHandler uploads_;
};

}  // namespace ovra
