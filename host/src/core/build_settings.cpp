/*
 * Turns the JSON written at build time into checked settings. Each field is read as a string when
 * present and then passed to its own resolver, which substitutes a default instead of failing.
 * build_settings parses the embedded JSON once, on its first call.
 */
#include "build_settings.h"

#include <nlohmann/json.hpp>

#include "build_settings_json.h"
#include "host_protocol.h"
#include "text_util.h"
#include "url_rules.h"

namespace ovra {
namespace {

// The defaults are shared with the web build (scripts/build-settings.mjs).
constexpr std::string_view kDefaultApiBase = protocol::build_setting_defaults::kApiBase;
constexpr std::string_view kDefaultSupabaseUrl = protocol::build_setting_defaults::kSupabaseUrl;
constexpr std::string_view kDefaultStorageSuffix = protocol::build_setting_defaults::kStorageHostSuffix;
constexpr std::string_view kDefaultAbuseEmail = protocol::build_setting_defaults::kAbuseEmail;

// A missing or non-string field becomes empty, which each resolver replaces with its default.
std::string string_field(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::string resolve_origin(const std::string& value, std::string_view fallback) {
  auto url = parse_http_url(value);
  if (!url) return std::string(fallback);
  return url->origin();
}

std::string resolve_suffix(std::string value) {
  for (char& c : value) c = ascii_lower(c);
  // For example, ".Example.com" becomes ".example.com", while "example.com" and "..x" fall back to
  // the default.
  if (value.size() < 2 || value[0] != '.' || value[1] == '.') return std::string(kDefaultStorageSuffix);
  for (char c : value) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!ok) return std::string(kDefaultStorageSuffix);
  }
  // Refuses empty labels such as ".a..b" and a trailing dot such as ".a.".
  if (value.find("..") != std::string::npos || value.back() == '.') return std::string(kDefaultStorageSuffix);
  return value;
}

std::string resolve_email(const std::string& value) {
  // Requires only a length of at most 254, an '@', and printable ASCII characters other than
  // space.
  bool ok = !value.empty() && value.size() <= 254 && value.find('@') != std::string::npos;
  for (unsigned char c : value) ok = ok && c > 0x20 && c < 0x7f;
  return ok ? value : std::string(kDefaultAbuseEmail);
}

}  // namespace

BuildSettings resolve_build_settings(std::string_view json_text) {
  // Without exceptions, invalid text yields a non-object, which is replaced by an empty object so
  // every field takes its default.
  auto doc = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) doc = nlohmann::json::object();
  return BuildSettings{
      .api_base = resolve_origin(string_field(doc, "apiBase"), kDefaultApiBase),
      .supabase_url = resolve_origin(string_field(doc, "supabaseUrl"), kDefaultSupabaseUrl),
      .storage_host_suffix = resolve_suffix(string_field(doc, "storageHostSuffix")),
      .abuse_email = resolve_email(string_field(doc, "abuseEmail")),
  };
}

const BuildSettings& build_settings() {
  // A function-local static is initialised once, even when callers race on the first call.
  static const BuildSettings settings = resolve_build_settings(kBuildSettingsJson);
  return settings;
}

}  // namespace ovra
