// The handler of the internal scheme (ovra-app://localhost). It serves the
// web application from the embedded archive and carries bodies between the
// page and the host: GET /__bridge/blob/<token> hands the page bytes a
// command produced, POST /__bridge/upload takes bytes the page sends.
#pragma once

#include <webkit2/webkit2.h>

#include <unordered_set>

#include "asset_archive.h"
#include "blob_store.h"

namespace ovra {

class AssetScheme {
 public:
  static constexpr size_t kMaxUploadBytes = 256u << 20;

  AssetScheme(const AssetArchive& archive, BlobStore& downloads, BlobStore& uploads);
  ~AssetScheme();
  AssetScheme(const AssetScheme&) = delete;
  AssetScheme& operator=(const AssetScheme&) = delete;

  // Registers the scheme on a context. The handler must outlive the context.
  void register_on(WebKitWebContext* context);

 private:
  struct Job;
  friend struct Job;

  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void handle(WebKitURISchemeRequest* request);
  void serve_asset(WebKitURISchemeRequest* request, const char* path);
  void serve_blob(WebKitURISchemeRequest* request, const char* token);
  void receive_upload(WebKitURISchemeRequest* request);

  Job* start_job(WebKitURISchemeRequest* request);
  void end_job(Job* job);

  const AssetArchive& archive_;
  BlobStore& downloads_;
  BlobStore& uploads_;
  std::unordered_set<Job*> jobs_;
};

}  // namespace ovra
