/*
 * Routes commands from the page to host handlers through a WebKit script message handler that only
 * the injected bridge script can reach, and posts events back into the same isolated world. The
 * constructor registers the handler and the top-frame script on the bridge's own content manager.
 * attach() ties the bridge to a view, and each committed load on that view clears the event
 * listeners. Every message becomes a shared PendingReply that each rejection path and the
 * handler's callback settle. dispatch() checks the view's origin, the message size, the JSON, the
 * command name, the command spec and the arguments, in that order, before calling the handler.
 */
#include "command_bridge.h"

#include <memory>
#include <string>

#include "bridge_script.h"
#include "url_rules.h"

namespace ovra {

namespace {

// One call in flight. The page's promise must settle exactly once: the first
// finish() answers and drops the reply; later ones do nothing. A call
// outliving its bridge still answers, since it holds its own references.
class PendingReply {
 public:
  // Refs the reply, so it stays valid after the signal handler returns and the handler can answer
  // later.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(take_ref(context)) {}
  // Settles the promise even when a handler drops its callback without calling it: when the last
  // shared_ptr copy goes away, the page gets Internal.
  ~PendingReply() {
    if (reply_) {
      finish(make_error(ErrorCode::Internal, "The command finished without an answer"));
    }
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void finish(const Result<json>& result) {
    if (!reply_) return;
    namespace field = protocol::bridge::field;
    json answer;
    if (result.ok()) {
      answer = {{field::kOk, true}, {field::kResult, result.value()}};
    } else {
      answer = {{field::kOk, false},
                {field::kError,
                 {{field::kCode, error_code_name(result.error().code)}, {field::kMessage, result.error().message}}}};
    }
    // Replace invalid UTF-8 rather than fail: a message from the network
    // must not be able to break the reply.
    std::string text = answer.dump(-1, ' ', false, json::error_handler_t::replace);
    // The JSON text becomes a value in the message's own JS context, so the page receives an
    // object rather than a string.
    g_autoptr(JSCValue) value = jsc_value_new_from_json(context_.get(), text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    webkit_script_message_reply_unref(reply_);
    // A null reply_ is what makes later finish() calls and the destructor do nothing.
    reply_ = nullptr;
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

}  // namespace

CommandBridge::CommandBridge(HostServices& services)
    : services_(services), content_manager_(adopt_ref(webkit_user_content_manager_new())) {
  std::string world(kWorldName);
  std::string handler(kHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager_.get(), handler.c_str(),
                                                                         world.c_str());
  // The detailed signal name limits this callback to messages sent to this handler name.
  std::string signal = "script-message-with-reply-received::" + handler;
  message_handler_id_ = g_signal_connect(content_manager_.get(), signal.c_str(),
                                         G_CALLBACK(&CommandBridge::on_script_message_with_reply_received), this);
  // Top frame only: sub-frames get an empty isolated world with no script in
  // it, so nothing in a frame can reach the handler.
  const std::string source = bridge_script(kHandlerName);
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(content_manager_.get(), script);
}

CommandBridge::~CommandBridge() {
  detach();
  // Disconnects the view first, then the message signal, then unregisters the handler from the
  // same world it was registered in.
  g_signal_handler_disconnect(content_manager_.get(), message_handler_id_);
  webkit_user_content_manager_unregister_script_message_handler_in_world(
      content_manager_.get(), std::string(kHandlerName).c_str(), std::string(kWorldName).c_str());
}

void CommandBridge::attach(WebKitWebView* view) {
  // The view is used by dispatch() for the origin check and by emit() as the target.
  view_ = view;
  load_changed_id_ = g_signal_connect(view, "load-changed", G_CALLBACK(&CommandBridge::on_load_changed), this);
}

void CommandBridge::detach() {
  if (view_ && load_changed_id_) g_signal_handler_disconnect(view_, load_changed_id_);
  load_changed_id_ = 0;
  view_ = nullptr;
}

void CommandBridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A committed load means a new document, so listeners registered by the old page are forgotten
  // and emit() sends nothing until the new page registers again.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<CommandBridge*>(self)->listeners_.clear();
}

gboolean CommandBridge::on_script_message_with_reply_received(WebKitUserContentManager*, JSCValue* message,
                                                              WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<CommandBridge*>(self)->dispatch(message, reply);
  // Returning TRUE tells WebKit that the reply will be answered, either here or later through
  // PendingReply.
  return TRUE;
}

void CommandBridge::dispatch(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  // The isolated world lives only in the top frame, but the document in it
  // could in principle be something other than the app; check again here.
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  if (!uri || !is_app_origin(uri)) {
    pending->finish(make_error(ErrorCode::NotAllowed, "Commands are accepted only from the app"));
    return;
  }
  g_autofree char* text = jsc_value_to_json(message, 0);
  // kMaxArgumentBytes bounds the serialized message before it is parsed; a null from
  // jsc_value_to_json is reported the same way as oversized input.
  if (!text || strlen(text) > kMaxArgumentBytes) {
    pending->finish(invalid_argument("The command message is too large or not JSON"));
    return;
  }
  auto parsed = parse_command_message(text);
  if (!parsed.ok()) {
    pending->finish(parsed.error());
    return;
  }
  namespace field = protocol::bridge::field;
  const json& request = parsed.value();
  // A message that is not an object is treated like one with no command name.
  auto cmd = request.is_object() ? request.find(field::kCmd) : request.end();
  if (cmd == request.end() || !cmd->is_string()) {
    pending->finish(invalid_argument("The command message has no command name"));
    return;
  }
  std::string name = cmd->get<std::string>();
  const CommandSpec* spec = find_command(name);
  if (!spec) {
    pending->finish(make_error(ErrorCode::NotFound, "Unknown command: " + name));
    return;
  }
  auto found_args = request.find(field::kArgs);
  // Missing or null args become an empty object; for example, a message with only a cmd field is
  // checked with args {}.
  json args = found_args != request.end() && !found_args->is_null() ? *found_args : json::object();
  if (auto checked = check_arguments(*spec, args); !checked.ok()) {
    // Keeps the error code and prefixes the command name, so a check message "bad value" for open
    // becomes "open: bad value".
    pending->finish(Error{checked.error().code, name + ": " + checked.error().message});
    return;
  }
  CommandContext context{services_, listeners_};
  // The callback captures the shared PendingReply, which stays alive until the handler calls back
  // or drops the callback.
  spec->handler(context, args, [pending](Result<json> result) { pending->finish(result); });
}

void CommandBridge::emit(std::string_view event, const json& payload) {
  // An event is sent only if a view is attached and the current page registered a listener for
  // that event name.
  if (!view_ || !listeners_.has(event)) return;
  namespace bridge = protocol::bridge;
  json message = {
      {bridge::kTagField, bridge::kind::kEvent}, {bridge::field::kEvent, event}, {bridge::field::kPayload, payload}};
  // Invalid UTF-8 in the payload is replaced, as in replies, and the target origin is serialized
  // as a JSON string so that it lands in the script as a quoted literal.
  std::string script = "window.postMessage(" + message.dump(-1, ' ', false, json::error_handler_t::replace) + ", " +
                       json(protocol::kAppOrigin).dump() + ");";
  std::string world(kWorldName);
  // The call passes no cancellable and no callback, so a failed evaluation goes unreported.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), world.c_str(), nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace ovra
