// A faster road for the bytes the host parks for the page. WebKit hands a
// custom-scheme response to the page 8 KiB at a time, each piece a separate
// message between its processes; on a small machine that caps bodies at a
// few tens of MB/s. A WebSocket carries a whole blob as one message.
//
// The channel is a WebSocket server on the loopback interface. Only the app
// can use it: the path carries a secret that the page gets through the
// command bridge, and the handshake must come from the app's origin. The
// page sends a blob's token as text and gets one binary message back: the
// token as sent, one status byte (kFound, the blob's bytes follow; or
// kMissing, no such blob). The path, token length and status values are the
// protocol's (protocol/host-protocol.json).
//
// Tokens stay single-use and short-lived: this is a second reader of the
// same store as the scheme's blob path.
#pragma once

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "blob_store.h"
#include "gobject_ptr.h"
#include "host_protocol.h"

namespace ovra {

class ByteChannel {
 public:
  static constexpr size_t kMaxConnections = 8;
  static constexpr uint8_t kFound = protocol::byte_channel::kFound;
  static constexpr uint8_t kMissing = protocol::byte_channel::kMissing;

  // origin: the only Origin a handshake may carry.
  ByteChannel(BlobStore& blobs, std::string origin);
  ~ByteChannel();
  ByteChannel(const ByteChannel&) = delete;
  ByteChannel& operator=(const ByteChannel&) = delete;

  // The address the page connects to, starting the server on first use;
  // nullopt when it cannot listen.
  std::optional<std::string> url();

  size_t connection_count() const { return connections_.size(); }

 private:
  static void on_connection(SoupServer*, SoupServerMessage*, const char* path, SoupWebsocketConnection* connection,
                            gpointer self);
  static void on_message(SoupWebsocketConnection* connection, gint type, GBytes* message, gpointer self);
  static void on_closed(SoupWebsocketConnection* connection, gpointer self);
  void answer(SoupWebsocketConnection* connection, std::string_view token);

  BlobStore& blobs_;
  std::string origin_;
  std::string secret_;
  GObjectPtr<SoupServer> server_;
  std::optional<std::string> url_;
  bool failed_ = false;
  std::unordered_set<SoupWebsocketConnection*> connections_;
};

}  // namespace ovra
