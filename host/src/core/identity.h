// The application's identity, fixed at build time. The identifier names the
// per-user data directories; the app origin keys the user's web databases,
// so neither may ever change after a release. The values shared with the web
// application come from the protocol file.
#pragma once

#include <string>
#include <string_view>

#include "host_protocol.h"

namespace ovra {

inline constexpr std::string_view kProductName = "Ovra";
inline constexpr std::string_view kVersion = protocol::kVersion;
inline constexpr std::string_view kIdentifier = protocol::kAppId;

// The scheme the desktop hands to us ("ovra://auth-callback?code=...").
inline constexpr std::string_view kDeepLinkScheme = "ovra";

// The internal scheme the webview loads the application from.
inline constexpr std::string_view kAppScheme = protocol::kAppScheme;
inline constexpr std::string_view kAppHost = protocol::kAppHost;
inline constexpr std::string_view kAppOrigin = protocol::kAppOrigin;

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowTitle = "Ovra";
inline constexpr int kMainWindowWidth = 800;
inline constexpr int kMainWindowHeight = 600;

// The single-instance service on the session bus. The bus name and object
// path are derived from the identifier.
inline constexpr std::string_view kSingleInstanceInterface = "org.SingleInstance.DBus";
inline constexpr std::string_view kSingleInstanceMethod = "ExecuteCallback";

// "<identifier>.SingleInstance".
std::string single_instance_bus_name();
// The identifier as an object path: "/a/b/c/SingleInstance" for "a.b.c".
std::string single_instance_object_path();

// The libsecret schema of the user's secrets: "<identifier>.Secret".
std::string secret_schema_name();

static_assert(kAppOrigin.starts_with(kAppScheme));

}  // namespace ovra
