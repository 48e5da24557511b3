// Answers POST on the scheme's upload path: parks the bytes the page sends
// and answers with their token ({"blob": token}).
#pragma once

#include <webkit2/webkit2.h>

#include "blob_store.h"
#include "scheme_jobs.h"

namespace ovra {

class UploadHandler {
 public:
  static constexpr size_t kMaxUploadBytes = 256u << 20;

  explicit UploadHandler(BlobStore& uploads) : uploads_(uploads) {}

  void handle(WebKitURISchemeRequest* request);

 private:
  struct ReceiveJob;

  BlobStore& uploads_;
  SchemeJobs jobs_;
};

}  // namespace ovra
