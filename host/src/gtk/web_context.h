// The webview's context and settings: where the web application keeps its
// data, which engine features are on, and how the internal scheme is trusted.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gobject_ptr.h"

namespace ovra {

struct WebContextOptions {
  std::filesystem::path data_dir;  // IndexedDB, Web Storage and the like
  std::filesystem::path cache_dir;
  bool automation = false;
};

GObjectPtr<WebKitWebContext> create_web_context(const WebContextOptions& options);

// Settings shared by every view of the app.
GObjectPtr<WebKitSettings> create_web_settings(bool gpu);

// BCP 47 tags for the user's locale ("de_AT.UTF-8" gives "de-AT"), most
// preferred first, ending with "en-US" when nothing usable is set.
std::vector<std::string> preferred_languages();

}  // namespace ovra
