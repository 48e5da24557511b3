// Makes this executable the current user's handler of the deep-link scheme:
// a desktop entry in the user's applications folder, the default for the
// scheme's MIME type in mimeapps.list, and the desktop database refreshed
// whenever the entry had to be written.
// Runs on a worker thread; every failure is ignored, since the app works
// without it (only links from outside would not reach it).
#pragma once

#include <string>

namespace ovra {

void register_deep_link_scheme_async(std::string exec_path);

}  // namespace ovra
