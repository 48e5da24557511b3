// The script injected into the isolated world of the top frame. It is the
// only code that can reach the command handler.
#pragma once

namespace ovra {

inline constexpr const char kBridgeScript[] = R"js((() => {
  'use strict';
  const ORIGIN = 'ovra-app://localhost';
  const handler = window.webkit.messageHandlers.ovra;
  const validId = (id) => typeof id === 'number' || typeof id === 'string';
  window.addEventListener('message', (event) => {
    const data = event.data;
    if (data === null || typeof data !== 'object' || data.ovraBridge !== 'request' || !validId(data.id)) return;
    const id = data.id;
    // Frames (book sections, sandboxed or blob documents, other pages) post
    // from their own windows; only the app's top document is the caller.
    if (event.source !== window || event.origin !== ORIGIN) {
      if (event.source) {
        event.source.postMessage({ ovraBridge: 'reply', id, ok: false,
          error: { code: 'not_allowed', message: 'Commands are accepted only from the app window' } }, '*');
      }
      return;
    }
    handler.postMessage({ cmd: data.cmd, args: data.args }).then(
      (answer) => window.postMessage({ ovraBridge: 'reply', id, ...answer }, ORIGIN),
      (error) => window.postMessage({ ovraBridge: 'reply', id, ok: false,
        error: { code: 'internal', message: String(error) } }, ORIGIN));
  });
})();
)js";

}  // namespace ovra
