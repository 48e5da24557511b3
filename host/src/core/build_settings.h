// Values fixed when the application is built: the web service origin, the
// hosted backend's address, the object-storage host suffix and the contact
// address. The host's HTTP allow-list is derived from them.
#pragma once

#include <string>
#include <string_view>

namespace ovra {

struct BuildSettings {
  std::string api_base;             // origin, e.g. "https://api.example"
  std::string supabase_url;         // origin of the hosted backend
  std::string storage_host_suffix;  // leading dot, lower case
  std::string abuse_email;
};

// The settings the executable was built with.
const BuildSettings& build_settings();

// Reads settings from the JSON written by the web build's settings script
// (keys apiBase, supabaseUrl, storageHostSuffix, abuseEmail). Missing or
// invalid values fall back to the development defaults; origins lose any
// path and trailing slash, the suffix is lower-cased and must start with a
// dot.
BuildSettings resolve_build_settings(std::string_view json_text);

}  // namespace ovra
