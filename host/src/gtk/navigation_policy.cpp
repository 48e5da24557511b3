/*
 * Hooks decide-policy and create on a view and maps each navigation URI through
 * navigation_verdict. The app origin and about:, blob: and data: documents load; URLs the opener
 * accepts go to the desktop handler, and only when the user followed them; everything else is
 * ignored. New-window requests never produce a view.
 */
#include "navigation_policy.h"

#include "opener.h"
#include "text_util.h"
#include "url_rules.h"

namespace ovra {

namespace {

// The match ignores case and needs a ':' right after the name: "data:x" matches "data", but
// "database:x" does not, because its fifth character is 'b'. The size check keeps the index in
// range.
bool has_scheme(std::string_view uri, std::string_view scheme) {
  return uri.size() > scheme.size() && uri[scheme.size()] == ':' && iequals(uri.substr(0, scheme.size()), scheme);
}

// Only a link the user followed may start another program; a page or frame
// that navigates on its own is refused quietly.
void open_if_user_asked(WebKitNavigationAction* action, const char* uri) {
  if (!webkit_navigation_action_is_user_gesture(action)) return;
  open_url(uri, [](Result<void> opened) {
    if (!opened.ok()) g_message("Could not open a link outside the app: %s", opened.error().message.c_str());
  });
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Response decisions are left to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  NavigationVerdict verdict = navigation_verdict(uri ? uri : "");
  // A new-window request is always ignored, even when the verdict is Allow.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // The app has one window; a link asking for another opens outside.
    if (verdict == NavigationVerdict::OpenExternally) open_if_user_asked(action, uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  switch (verdict) {
    case NavigationVerdict::Allow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::OpenExternally:
      open_if_user_asked(action, uri);
      webkit_policy_decision_ignore(decision);
      break;
    case NavigationVerdict::Refuse:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

// window.open() ends up here; returning no view refuses it.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  if (uri && navigation_verdict(uri) == NavigationVerdict::OpenExternally) open_if_user_asked(action, uri);
  return nullptr;
}

}  // namespace

// The app origin is checked before anything else, and refusal is the fallback for every URI no
// rule accepts.
NavigationVerdict navigation_verdict(std::string_view uri) {
  if (is_app_origin(uri)) return NavigationVerdict::Allow;
  if (has_scheme(uri, "about") || has_scheme(uri, "blob") || has_scheme(uri, "data")) return NavigationVerdict::Allow;
  if (opener_url_allowed(uri)) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Refuse;
}

// The handlers keep no state, so no user data is passed.
void install_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace ovra
