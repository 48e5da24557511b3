// Answers GET on the scheme's blob path: hands the page, once, the bytes a
// command parked for it under a token.
#pragma once

#include <webkit2/webkit2.h>

#include "blob_store.h"

namespace ovra {

class BlobReadHandler {
 public:
  explicit BlobReadHandler(BlobStore& downloads) : downloads_(downloads) {}

  void handle(WebKitURISchemeRequest* request, const char* token);

 private:
  BlobStore& downloads_;
};

}  // namespace ovra
