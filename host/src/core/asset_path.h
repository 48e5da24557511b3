// Maps the path of a request on the internal scheme to an archive key.
#pragma once

#include <string>
#include <string_view>

#include "asset_archive.h"

namespace ovra {

struct AssetLookup {
  std::string key;
  bool fell_back = false;  // nothing matched; key is the root document
};

// Normalises the path (percent-decoding, "." and ".." segments clamped at
// the root, repeated or back slashes), then tries the exact key, the key
// followed by "/index.html", and finally falls back to "/index.html". An
// empty path or one ending in "/" names that folder's "index.html". A path
// that cannot be normalised (NUL or control characters, bad escapes,
// oversized) falls back.
AssetLookup resolve_asset_key(const AssetArchive& archive, std::string_view url_path);

// The normalised key for a path, or an empty string when it is refused.
std::string normalize_asset_path(std::string_view url_path);

}  // namespace ovra
