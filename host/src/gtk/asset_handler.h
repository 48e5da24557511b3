// Answers the internal scheme's asset requests from the embedded archive:
// the documents, scripts, styles and media of the web application.
#pragma once

#include <webkit2/webkit2.h>

#include "asset_archive.h"
#include "scheme_jobs.h"

namespace ovra {

class AssetHandler {
 public:
  explicit AssetHandler(const AssetArchive& archive) : archive_(archive) {}

  void handle(WebKitURISchemeRequest* request, const char* path);

 private:
  struct ReadJob;

  const AssetArchive& archive_;
  SchemeJobs jobs_;
};

}  // namespace ovra
