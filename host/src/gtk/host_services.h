// The native services the commands work with. The application owns them and
// hands this bundle to each page's bridge; commands receive it, never reach
// for globals.
#pragma once

#include <string>
#include <vector>

#include "archive_service.h"
#include "blob_store.h"
#include "build_settings.h"
#include "byte_channel.h"
#include "http_client.h"
#include "launch_files.h"
#include "secret_service.h"
#include "store_service.h"

namespace ovra {

struct HostServices {
  const BuildSettings& settings;
  BlobStore& downloads;  // bytes for the page, fetched from the scheme's blob path or the byte channel
  ByteChannel& byte_channel;
  BlobStore& uploads;  // bytes from the page, posted to the scheme's upload path
  HttpClient& http;
  StoreService& stores;
  SecretService& secrets;
  ArchiveService& archives;
  LaunchFiles& launch_files;
  // The deep links of the latest launch or forwarded start.
  std::vector<std::string> current_deep_links;
};

}  // namespace ovra
