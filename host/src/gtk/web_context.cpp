#include "web_context.h"

#include <algorithm>
#include <cstdlib>

#include "identity.h"

namespace ovra {

namespace {

// "de_AT.UTF-8@euro" -> "de-AT"; "C" and "POSIX" say nothing.
std::string locale_to_language_tag(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::string tag(locale);
  std::replace(tag.begin(), tag.end(), '_', '-');
  for (char c : tag) {
    if (!g_ascii_isalnum(c) && c != '-') return {};
  }
  return tag;
}

void enable_feature(WebKitSettings* settings, const char* identifier) {
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
      return;
    }
  }
  g_warning("The webview has no feature %s", identifier);
}

}  // namespace

std::vector<std::string> preferred_languages() {
  std::vector<std::string> tags;
  for (const char* const* name = g_get_language_names(); *name; ++name) {
    std::string tag = locale_to_language_tag(*name);
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  if (tags.empty()) tags.push_back("en-US");
  return tags;
}

GObjectPtr<WebKitWebContext> create_web_context(const WebContextOptions& options) {
  // The data manager keys everything by origin under these folders, so the
  // app's databases survive restarts.
  auto data_manager = adopt_ref(webkit_website_data_manager_new(
      "base-data-directory", options.data_dir.c_str(), "base-cache-directory", options.cache_dir.c_str(), nullptr));
  auto context = adopt_ref(webkit_web_context_new_with_website_data_manager(data_manager.get()));

  std::vector<std::string> languages = preferred_languages();
  std::vector<const char*> language_ptrs;
  for (const auto& tag : languages) language_ptrs.push_back(tag.c_str());
  language_ptrs.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context.get(), language_ptrs.data());

  // Secure so IndexedDB, Web Crypto and workers work; CORS-enabled so fetch
  // and module scripts do. Not local: workers fail on local schemes.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
  std::string scheme(kAppScheme);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  webkit_web_context_set_automation_allowed(context.get(), options.automation);
  return context;
}

GObjectPtr<WebKitSettings> create_web_settings(bool gpu) {
  auto settings = adopt_ref(webkit_settings_new());
  const char* devtools = g_getenv("OVRA_DEVTOOLS");
  bool developer = devtools && g_strcmp0(devtools, "1") == 0;
  webkit_settings_set_enable_developer_extras(settings.get(), developer);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), developer);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  // Accelerated compositing on llvmpipe puts every frame through an
  // emulated GPU: the page shows half a second later and scrolls slower.
  if (!gpu) webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  enable_feature(settings.get(), "StorageAPI");
  enable_feature(settings.get(), "StorageAPIEstimate");
  return settings;
}

}  // namespace ovra
