/*
 * Runs the loopback WebSocket server for blob bytes. url() starts it lazily and caches either the
 * address or the failure. on_connection() admits a socket only on the secret path and below the
 * connection limit. on_message() accepts one token per text message, and answer() replies with a
 * single binary frame taken from the shared BlobStore. Each admitted connection is held with a
 * reference in connections_, released by on_closed() on a later idle turn or by the destructor.
 */
#include "byte_channel.h"

#include <algorithm>

#include "host_protocol.h"

namespace ovra {

namespace {

constexpr std::string_view kPathPrefix = protocol::byte_channel::kPathPrefix;
constexpr size_t kTokenLength = protocol::byte_channel::kTokenLength;

bool is_token(std::string_view text) {
  // Accepts exactly kTokenLength lower-case hex digits; anything else makes on_message() close the
  // connection.
  return text.size() == kTokenLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Compares every byte whatever the first difference, so the time taken
// tells nothing about the secret.
bool same_secret(std::string_view a, std::string_view b) {
  // Only a length mismatch returns early; once the lengths match, every byte is compared.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // OR-ing each XOR keeps diff nonzero once any byte differs; for example 'a' ^ 'b' gives 3.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

ByteChannel::ByteChannel(BlobStore& blobs, std::string origin)
    : blobs_(blobs), origin_(std::move(origin)), secret_(random_token()) {}

ByteChannel::~ByteChannel() {
  for (SoupWebsocketConnection* connection : connections_) {
    // Disconnects this channel's handlers before dropping the reference taken in on_connection().
    g_signal_handlers_disconnect_by_data(connection, this);
    g_object_unref(connection);
  }
  connections_.clear();
  if (server_) soup_server_disconnect(server_.get());
}

std::optional<std::string> ByteChannel::url() {
  // Caches both outcomes: after a failed listen, every later call returns nullopt without
  // retrying.
  if (url_ || failed_) return url_;
  auto server = adopt_ref(soup_server_new("server-header", nullptr, nullptr));
  // Bodies are mostly compressed already (books, images, archives), and
  // deflating them on one side and inflating on the other would cost more
  // time than the loopback copy it saves.
  soup_server_remove_websocket_extension(server.get(), SOUP_TYPE_WEBSOCKET_EXTENSION_DEFLATE);
  // libsoup checks the handshake's Origin against origin_ before calling us.
  const std::string handler_path(kPathPrefix.substr(0, kPathPrefix.size() - 1));
  soup_server_add_websocket_handler(server.get(), handler_path.c_str(), origin_.c_str(), nullptr,
                                    &ByteChannel::on_connection, this, nullptr);
  g_autoptr(GError) error = nullptr;
  // Port 0 lets the system pick a free port, which is read back below.
  if (!soup_server_listen_local(server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    g_warning("The byte channel cannot listen on the loopback interface: %s", error->message);
    failed_ = true;
    return std::nullopt;
  }
  GSList* uris = soup_server_get_uris(server.get());
  // The port comes from the first listening URI; having no URI or a non-positive port counts as a
  // failure.
  int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  if (port <= 0) {
    failed_ = true;
    return std::nullopt;
  }
  server_ = std::move(server);
  url_ = "ws://127.0.0.1:" + std::to_string(port) + std::string(kPathPrefix) + secret_;
  return url_;
}

void ByteChannel::on_connection(SoupServer*, SoupServerMessage*, const char* path, SoupWebsocketConnection* connection,
                                gpointer data) {
  auto* self = static_cast<ByteChannel*>(data);
  std::string_view requested = path ? path : "";
  // A handshake with the wrong secret, a path outside the prefix, or arriving when kMaxConnections
  // sockets are already held is closed with a policy-violation code.
  bool allowed = requested.starts_with(kPathPrefix) &&
                 same_secret(requested.substr(kPathPrefix.size()), self->secret_) &&
                 self->connections_.size() < kMaxConnections;
  if (!allowed) {
    soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, nullptr);
    return;
  }
  // The page only ever sends tokens.
  soup_websocket_connection_set_max_incoming_payload_size(connection, 256);
  // An interval of 0 turns keepalive pings off.
  soup_websocket_connection_set_keepalive_interval(connection, 0);
  self->connections_.insert(connection);
  // The channel keeps its own reference until on_closed() or the destructor.
  g_object_ref(connection);
  g_signal_connect(connection, "message", G_CALLBACK(&ByteChannel::on_message), self);
  g_signal_connect(connection, "closed", G_CALLBACK(&ByteChannel::on_closed), self);
}

void ByteChannel::on_message(SoupWebsocketConnection* connection, gint type, GBytes* message, gpointer data) {
  gsize size = 0;
  const auto* text = static_cast<const char*>(g_bytes_get_data(message, &size));
  std::string_view token(text ? text : "", size);
  // A binary frame or a malformed token closes the whole connection, not just that message.
  if (type != SOUP_WEBSOCKET_DATA_TEXT || !is_token(token)) {
    soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, nullptr);
    return;
  }
  static_cast<ByteChannel*>(data)->answer(connection, token);
}

void ByteChannel::answer(SoupWebsocketConnection* connection, std::string_view token) {
  std::optional<std::string> bytes = blobs_.take(token);
  std::string frame;
  // The frame is the token, then a status byte, then the bytes; a 1000-byte blob makes a frame of
  // kTokenLength + 1 + 1000 bytes.
  frame.reserve(kTokenLength + 1 + (bytes ? bytes->size() : 0));
  frame.append(token);
  frame.push_back(static_cast<char>(bytes ? kFound : kMissing));
  if (bytes) {
    frame.append(*bytes);
    // Frees the store's copy before sending, so the payload is held only once, in frame.
    bytes.reset();
  }
  soup_websocket_connection_send_binary(connection, frame.data(), frame.size());
}

void ByteChannel::on_closed(SoupWebsocketConnection* connection, gpointer data) {
  auto* self = static_cast<ByteChannel*>(data);
  // If erase removes nothing, the connection is not one the channel still holds, and it is not
  // unreffed again.
  if (self->connections_.erase(connection) == 0) return;
  g_signal_handlers_disconnect_by_data(connection, self);
  // Dropped from the main loop: the connection is still inside its own
  // signal emission here.
  g_idle_add_once([](gpointer c) { g_object_unref(c); }, connection);
}

}  // namespace ovra
