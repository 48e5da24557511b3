/*
 * Builds the bridge script by putting an opening arrow-function header and a frozen object P of
 * protocol names in front of a fixed body. The names go through nlohmann::json, so each value
 * lands in the script as a quoted JavaScript literal. The body reaches those names only through P.
 */
#include "bridge_script.h"

#include <nlohmann/json.hpp>

#include "host_protocol.h"
#include "result.h"

namespace ovra {

namespace {

// P holds the protocol's names (see bridge_script()).
constexpr const char kBridgeScriptBody[] = R"js(
  const handler = window.webkit.messageHandlers[P.handler];
  const validId = (id) => typeof id === 'number' || typeof id === 'string';
  const reply = (id, answer) => ({ [P.tag]: P.reply, [P.id]: id, ...answer });
  const failure = (code, message) => ({ [P.ok]: false, [P.error]: { [P.code]: code, [P.message]: message } });
  window.addEventListener('message', (event) => {
    const data = event.data;
    if (data === null || typeof data !== 'object' || data[P.tag] !== P.request || !validId(data[P.id])) return;
    const id = data[P.id];
    // Frames (book sections, sandboxed or blob documents, other pages) post
    // from their own windows; only the app's top document is the caller.
    if (event.source !== window || event.origin !== P.origin) {
      if (event.source) {
        event.source.postMessage(reply(id, failure(P.notAllowed, 'Commands are accepted only from the app window')), '*');
      }
      return;
    }
    handler.postMessage({ [P.cmd]: data[P.cmd], [P.args]: data[P.args] }).then(
      (answer) => window.postMessage(reply(id, answer), P.origin),
      (error) => window.postMessage(reply(id, failure(P.internal, String(error))), P.origin));
  });
})();
)js";

}  // namespace

std::string bridge_script(std::string_view handler_name) {
  namespace bridge = protocol::bridge;
  // Keys here are the property names the body reads from P; a renamed key must be renamed in
  // kBridgeScriptBody too.
  const nlohmann::json names = {
      {"handler", handler_name},
      {"tag", bridge::kTagField},
      {"request", bridge::kind::kRequest},
      {"reply", bridge::kind::kReply},
      {"id", bridge::field::kId},
      {"cmd", bridge::field::kCmd},
      {"args", bridge::field::kArgs},
      {"ok", bridge::field::kOk},
      {"error", bridge::field::kError},
      {"code", bridge::field::kCode},
      {"message", bridge::field::kMessage},
      {"origin", protocol::kAppOrigin},
      {"notAllowed", error_code_name(ErrorCode::NotAllowed)},
      {"internal", error_code_name(ErrorCode::Internal)},
  };
  // The "(() => {" opened here is closed by the "})();" at the end of kBridgeScriptBody, so the
  // two must change together.
  return "(() => {\n  'use strict';\n  const P = Object.freeze(" + names.dump() + ");" + kBridgeScriptBody;
}

}  // namespace ovra
