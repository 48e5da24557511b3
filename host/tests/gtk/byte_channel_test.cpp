// The byte channel against a real WebSocket client on the loopback
// interface: who may connect, and what a token request answers.
#include "byte_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra {
namespace {

constexpr const char* kOrigin = "ovra-app://localhost";

// Runs the default main context until done() or a few seconds pass.
template <typename Done>
bool spin_until(Done done) {
  gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

// Offers permessage-deflate, as the webview does.
GObjectPtr<SoupSession> new_session() {
  auto session = adopt_ref(soup_session_new());
  soup_session_add_feature_by_type(session.get(), SOUP_TYPE_WEBSOCKET_EXTENSION_MANAGER);
  return session;
}

struct Client {
  GObjectPtr<SoupSession> session = new_session();
  SoupWebsocketConnection* connection = nullptr;
  bool settled = false;
  std::string error;
  std::vector<std::string> binary;
  bool closed = false;
  gushort close_code = 0;

  ~Client() {
    if (connection) {
      g_signal_handlers_disconnect_by_data(connection, this);
      g_object_unref(connection);
    }
  }

  // The channel speaks ws://; libsoup's client wants the http:// form.
  bool connect(std::string url, const char* origin) {
    url.replace(0, 2, "http");
    SoupMessage* message = soup_message_new("GET", url.c_str());
    soup_session_websocket_connect_async(session.get(), message, origin, nullptr, G_PRIORITY_DEFAULT, nullptr,
                                         &Client::on_connected, this);
    g_object_unref(message);
    spin_until([this] { return settled; });
    return connection != nullptr;
  }

  static void on_connected(GObject* session, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<Client*>(data);
    GError* error = nullptr;
    self->connection = soup_session_websocket_connect_finish(SOUP_SESSION(session), result, &error);
    if (error) {
      self->error = error->message;
      g_error_free(error);
    }
    if (self->connection) {
      g_signal_connect(self->connection, "message", G_CALLBACK(&Client::on_message), self);
      g_signal_connect(self->connection, "closed", G_CALLBACK(&Client::on_closed), self);
    }
    self->settled = true;
  }

  static void on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    if (type != SOUP_WEBSOCKET_DATA_BINARY) return;
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    static_cast<Client*>(data)->binary.emplace_back(bytes, size);
  }

  static void on_closed(SoupWebsocketConnection* connection, gpointer data) {
    auto* self = static_cast<Client*>(data);
    self->closed = true;
    self->close_code = soup_websocket_connection_get_close_code(connection);
  }

  std::string request(const std::string& text) {
    size_t before = binary.size();
    soup_websocket_connection_send_text(connection, text.c_str());
    if (!spin_until([&] { return binary.size() > before || closed; }) || binary.size() == before) return "<none>";
    return binary.back();
  }
};

TEST(ByteChannel, HandsEachParkedBlobOutOnceAsTokenStatusAndBytes) {
  BlobStore blobs(1 << 20);
  ByteChannel channel(blobs, kOrigin);
  auto url = channel.url();
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->starts_with("ws://127.0.0.1:"));
  EXPECT_EQ(channel.url(), url);  // one server, one address

  Client client;
  ASSERT_TRUE(client.connect(*url, kOrigin)) << client.error;
  // Bodies go as they are, never deflated.
  EXPECT_EQ(soup_websocket_connection_get_extensions(client.connection), nullptr);
  std::string payload("\0body\xff", 6);
  std::string token = *blobs.put(payload);
  EXPECT_EQ(client.request(token), token + '\0' + payload);
  // Single use, like the scheme path.
  EXPECT_EQ(client.request(token), token + '\1');
  std::string unknown(32, 'a');
  EXPECT_EQ(client.request(unknown), unknown + '\1');
  EXPECT_EQ(channel.connection_count(), 1u);
}

TEST(ByteChannel, TurnsAwayOtherOriginsWrongSecretsAndAnythingButTokens) {
  BlobStore blobs(1 << 20);
  ByteChannel channel(blobs, kOrigin);
  std::string url = *channel.url();

  for (const char* origin : {"http://127.0.0.1", "null"}) {
    Client stranger;
    EXPECT_FALSE(stranger.connect(url, origin)) << origin;
  }
  Client no_origin;
  EXPECT_FALSE(no_origin.connect(url, nullptr));

  std::string wrong_secret = url;
  wrong_secret.back() = wrong_secret.back() == '0' ? '1' : '0';
  for (const std::string& address : {wrong_secret, url.substr(0, url.rfind('/')) + "/", url + "x"}) {
    // The handshake succeeds; the channel hangs up before any request.
    Client guesser;
    ASSERT_TRUE(guesser.connect(address, kOrigin)) << address;
    EXPECT_TRUE(spin_until([&] { return guesser.closed; })) << address;
    EXPECT_EQ(guesser.close_code, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION) << address;
  }

  std::string token = *blobs.put("secret bytes");
  for (const std::string& message : {token.substr(1), token + "0", std::string(32, 'G'), std::string(32, 'A')}) {
    Client client;
    ASSERT_TRUE(client.connect(url, kOrigin));
    EXPECT_EQ(client.request(message), "<none>") << message;
    EXPECT_TRUE(client.closed);
    EXPECT_EQ(client.close_code, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION);
  }
  EXPECT_TRUE(spin_until([&] { return channel.connection_count() == 0; }));
  // Nothing was handed out along the way.
  EXPECT_EQ(blobs.take(token), "secret bytes");
}

}  // namespace
}  // namespace ovra
