// Hands URLs and files to the desktop: the default browser, mail client or
// file manager. Only the URL kinds the opener allows ever leave the app.
#pragma once

#include <functional>
#include <string>

#include "result.h"

namespace ovra {

using OpenDone = std::function<void(Result<void>)>;

// mailto:, tel:, http: and https: URLs in their default handler.
void open_url(const std::string& url, OpenDone done);

// An existing file or folder, given by absolute path, in its default handler.
void open_path(const std::string& path, OpenDone done);

// Shows an existing file selected in the file manager, or opens its folder
// when no file manager offers that over D-Bus.
void reveal_item_in_dir(const std::string& path, OpenDone done);

// Checks that a path is absolute and names something that exists.
Result<void> check_existing_path(const std::string& path);

}  // namespace ovra
