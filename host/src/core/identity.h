// The application's identity, fixed at build time. The identifier names the
// per-user data directories; the app origin keys the user's web databases,
// so neither may ever change after a release.
#pragma once

#include <string_view>

namespace ovra {

inline constexpr std::string_view kProductName = "Ovra";
inline constexpr std::string_view kVersion = "1.1.0";
inline constexpr std::string_view kIdentifier = "ai.ovra.app";

// The scheme the desktop hands to us ("ovra://auth-callback?code=...").
inline constexpr std::string_view kDeepLinkScheme = "ovra";

// The internal scheme the webview loads the application from.
inline constexpr std::string_view kAppScheme = "ovra-app";
inline constexpr std::string_view kAppHost = "localhost";
inline constexpr std::string_view kAppOrigin = "ovra-app://localhost";

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowTitle = "Ovra";
inline constexpr int kMainWindowWidth = 800;
inline constexpr int kMainWindowHeight = 600;

// The single-instance service on the session bus. The bus name and object
// path are derived from the identifier.
inline constexpr std::string_view kSingleInstanceInterface = "org.SingleInstance.DBus";
inline constexpr std::string_view kSingleInstanceMethod = "ExecuteCallback";

constexpr std::string_view single_instance_bus_name() { return "ai.ovra.app.SingleInstance"; }
constexpr std::string_view single_instance_object_path() { return "/ai/ovra/app/SingleInstance"; }

static_assert(single_instance_bus_name().starts_with(kIdentifier));
static_assert(kAppOrigin.starts_with(kAppScheme));

}  // namespace ovra
