// The command bridge of one webview. The page cannot see the handler: it is
// registered in an isolated script world whose only script runs in the top
// frame. The page's main world posts a request message {tag: request, id,
// cmd, args} to its own window; the isolated script takes only messages whose
// source is that window and whose origin is the app's, forwards {cmd, args}
// here and posts the answer back as a reply {tag: reply, id, ok, result |
// error}. Host events arrive as {tag: event, event, payload}. The field names
// are the protocol's (protocol/host-protocol.json).
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "commands/command.h"
#include "event_listeners.h"
#include "gobject_ptr.h"

namespace ovra {

class CommandBridge {
 public:
  static constexpr std::string_view kWorldName = "ovra-bridge";
  static constexpr std::string_view kHandlerName = "ovra";
  // Arguments are small JSON; bytes travel through the scheme instead.
  static constexpr size_t kMaxArgumentBytes = 16u << 20;

  explicit CommandBridge(HostServices& services);
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // The content manager the view must be created with.
  WebKitUserContentManager* content_manager() const { return content_manager_.get(); }

  // Binds the bridge to its view, which must use content_manager(), and lets
  // go of it again before the view is destroyed.
  void attach(WebKitWebView* view);
  void detach();

  // Delivers an event to the page if it listens for it.
  void emit(std::string_view event, const json& payload);

 private:
  static gboolean on_script_message_with_reply_received(WebKitUserContentManager*, JSCValue* message,
                                                        WebKitScriptMessageReply* reply, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  void dispatch(JSCValue* message, WebKitScriptMessageReply* reply);

  HostServices& services_;
  EventListeners listeners_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  WebKitWebView* view_ = nullptr;  // borrowed; the window owns it
  gulong message_handler_id_ = 0;
  gulong load_changed_id_ = 0;
};

}  // namespace ovra
