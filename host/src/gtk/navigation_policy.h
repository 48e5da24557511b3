// Keeps every view on the app's origin. Navigations elsewhere are refused;
// http(s), mailto and tel links the user followed open in the desktop's
// handler instead. New windows are never created.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace ovra {

enum class NavigationVerdict {
  Allow,           // the app itself, or a frame document the renderer makes
  OpenExternally,  // refused here, handed to the opener
  Refuse,
};

// The decision for a navigation to uri. There is no main-frame flag in the
// decision, so about:, blob: and data: documents are allowed in any frame:
// the engine does not let the top frame navigate to data:, and a top-level
// blob: document would not count as the app origin for the bridge.
NavigationVerdict navigation_verdict(std::string_view uri);

// Connects decide-policy and create on a view.
void install_navigation_policy(WebKitWebView* view);

}  // namespace ovra
