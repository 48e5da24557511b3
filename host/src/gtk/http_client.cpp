/*
 * Validates a page's JSON request config into a Request record keyed by a resource id, then sends
 * it through one libsoup session and answers with the response head. Redirects are followed here
 * rather than by libsoup, so each hop is checked against the allow-list. The body is then pulled
 * through read_body: a read-ahead keeps up to kMaxChunkBytes buffered, topped up with nonblocking
 * reads, and deliver hands it out with a trailing flag byte. Every async callback holds its own
 * RequestPtr, so a Request outlives its removal from requests_. The calls go create, then send,
 * then read_body until the 1 flag, with cancel allowed at any point.
 */
#include "http_client.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "blob_store.h"
#include "http_rules.h"
#include "identity.h"
#include "text_util.h"
#include "url_rules.h"

namespace ovra {

namespace {

// Upper limit on the [name, value] pairs a config may list; a longer array is rejected as invalid
// headers.
constexpr size_t kMaxRequestHeaders = 256;
// maxRedirections is clamped to this, so a config asking for 1000 gets 50.
constexpr int kMaxRedirectionsCap = 50;

// These count as redirects only when a Location header is also present (see handle_response).
bool is_redirect(guint status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Credentials meant for one origin must not follow a redirect to another.
bool is_credential_header(std::string_view name) {
  return iequals(name, "authorization") || iequals(name, "cookie") || iequals(name, "proxy-authorization");
}

// Headers that describe the request body; they are dropped when a redirect turns the request into
// a bodyless GET.
bool is_body_header(std::string_view name) {
  return iequals(name, "content-type") || iequals(name, "content-length") || iequals(name, "content-encoding");
}

// Three outcomes: nullopt when the field is absent or null, -1 for any non-integer value (such as
// "5" or 2.5) so the caller's negative check rejects it, otherwise the integer itself.
std::optional<int64_t> optional_integer(const nlohmann::json& config, const char* field) {
  auto it = config.find(field);
  if (it == config.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer() && !it->is_number_unsigned()) return -1;
  return it->get<int64_t>();
}

}  // namespace

// Per-request state shared by the requests_ map and every in-flight async callback; stage only
// moves forward from Created to Sending to Open.
struct HttpClient::Request {
  enum class Stage { Created, Sending, Open };

  // Set to null by ~HttpClient; callbacks check it before they touch the client.
  HttpClient* owner;
  uint64_t rid;
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  GBytes* body = nullptr;  // owned; null for an empty body
  // With 0, a redirect response is not followed but handed to the page as the response.
  int max_redirections = kDefaultMaxRedirections;
  // Hops followed so far; it persists across the start_message restarts of one request.
  int redirects = 0;
  // 0 means no connect timer is started.
  guint connect_timeout_ms = 0;
  // GLib source id of the connect timer, 0 when none is pending.
  guint timeout_source = 0;

  Stage stage = Stage::Created;
  // Once true, the connect timer no longer cancels the request.
  bool connected = false;
  // Lets error_from report a timeout instead of a cancel, since the timer cancels through the same
  // cancellable.
  bool timed_out = false;
  bool eof = false;
  bool reading = false;  // a read of the body is in flight
  std::string ahead;     // body bytes read but not yet handed out
  // Kept until deliver hands it out, after any bytes already buffered.
  std::optional<Error> read_error;
  // One cancellable serves the send, every body read and the timer, so cancel() or ~HttpClient
  // stops whichever is running.
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  GObjectPtr<SoupMessage> message;
  GObjectPtr<GInputStream> stream;
  // Target of both the async and the nonblocking reads; it is sized to the room left in ahead.
  std::string buffer;
  // At most one send and one read wait at a time; each is cleared when answered.
  JsonDone send_done;
  BytesDone read_done;

  // Runs when the last RequestPtr goes, whether that is the map entry or a callback's holder.
  ~Request() {
    if (timeout_source) g_source_remove(timeout_source);
    if (body) g_bytes_unref(body);
  }

  // Everything that can end a waiting call goes through here, so each call
  // is answered once.
  void settle(Error error) {
    // std::exchange clears each callback before calling it, so a later settle or deliver cannot
    // answer the same call twice.
    if (auto done = std::exchange(send_done, nullptr)) done(error);
    if (auto done = std::exchange(read_done, nullptr)) done(error);
  }

  // The timeout check comes first because the timer cancels too; otherwise a cancel, then a
  // network error carrying the GError message if there is one.
  Error error_from(const GError* error) const {
    if (timed_out) return make_error(ErrorCode::Network, "Connection timed out");
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || g_cancellable_is_cancelled(cancellable.get())) {
      return make_error(ErrorCode::Cancelled, kCancelledMessage);
    }
    return make_error(ErrorCode::Network, error ? error->message : "Network error");
  }

  // wrote-headers means the request head went out, so the connection is up.
  static void on_connected(SoupMessage*, gpointer self) { static_cast<Request*>(self)->connected = true; }
  static void on_network_event(SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer self) {
    if (event == G_SOCKET_CLIENT_COMPLETE) static_cast<Request*>(self)->connected = true;
  }
};

// Builds the one session every request shares, with a product/version user agent.
HttpClient::HttpClient(const BuildSettings& settings, BlobStore& uploads) : settings_(settings), uploads_(uploads) {
  std::string agent = std::string(kProductName) + "/" + std::string(kVersion);
  // Each open response body holds its connection until it is read or
  // cancelled, and the page keeps several open at once (audio streams,
  // downloads); libsoup's default of two per host would stall the third.
  session_ = adopt_ref(soup_session_new_with_options("user-agent", agent.c_str(), "max-conns", kMaxConnections,
                                                     "max-conns-per-host", kMaxConnectionsPerHost, nullptr));
}

// Pending callbacks hold their own RequestPtr; nulling owner makes them settle with a cancel
// instead of calling into this client, and cancelling makes them finish.
HttpClient::~HttpClient() {
  for (auto& [rid, request] : requests_) {
    request->owner = nullptr;
    g_cancellable_cancel(request->cancellable.get());
  }
}

// Returns a shared copy, or null for a rid that is unknown, finished or cancelled.
HttpClient::RequestPtr HttpClient::find(uint64_t rid) const {
  auto it = requests_.find(rid);
  return it == requests_.end() ? nullptr : it->second;
}

// Nothing enters requests_ until every check has passed, so a rejected config leaves no entry and
// uses no rid. The open-request limit is checked first.
Result<uint64_t> HttpClient::create(const Json& config) {
  if (!config.is_object()) return invalid_config("clientConfig must be an object");
  if (requests_.size() >= kMaxOpenRequests) return make_error(ErrorCode::Unavailable, "Too many open requests");

  auto request = std::make_shared<Request>();
  request->owner = this;

  auto method = config.find("method");
  // A missing or non-string method becomes GET.
  request->method = method != config.end() && method->is_string() ? method->get<std::string>() : "GET";
  if (!http_method_valid(request->method)) return invalid_config("Invalid method");

  auto url = config.find("url");
  if (url == config.end() || !url->is_string()) return invalid_config("url must be a string");
  request->url = url->get<std::string>();
  // Only the first URL is checked here; handle_response checks each redirect target again.
  if (!http_url_allowed(settings_, request->url)) {
    return make_error(ErrorCode::NotAllowed, "The URL is not on the HTTP client's allow-list");
  }

  // Headers may be absent or null; otherwise they must be an array of at most kMaxRequestHeaders
  // string pairs.
  if (auto headers = config.find("headers"); headers != config.end() && !headers->is_null()) {
    if (!headers->is_array() || headers->size() > kMaxRequestHeaders) return invalid_config("Invalid headers");
    for (const auto& pair : *headers) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return invalid_config("Each header must be a [name, value] pair of strings");
      }
      std::string name = pair[0].get<std::string>();
      std::string value = pair[1].get<std::string>();
      if (!http_header_name_allowed(name)) return invalid_config("Header not allowed: " + name);
      if (!http_header_value_valid(value)) return invalid_config("Invalid value for header " + name);
      request->headers.emplace_back(std::move(name), std::move(value));
    }
  }

  if (auto data = config.find("data"); data != config.end() && !data->is_null()) {
    auto token = data->is_object() ? data->find("blob") : data->end();
    if (token == data->end() || !token->is_string()) return invalid_config("data must be null or {blob}");
    // take removes the upload from the store, so an upload token serves one request.
    auto bytes = uploads_.take(token->get<std::string>());
    if (!bytes) return invalid_config("The request body upload is unknown or expired");
    // The bytes are copied into a GBytes the Request owns and frees.
    request->body = g_bytes_new(bytes->data(), bytes->size());
  }

  if (auto redirects = optional_integer(config, "maxRedirections")) {
    if (*redirects < 0) return invalid_config("maxRedirections must be a non-negative integer");
    // A -1 from optional_integer also lands in the negative check above; 1000 is clamped to 50.
    request->max_redirections = static_cast<int>(std::min<int64_t>(*redirects, kMaxRedirectionsCap));
  }
  if (auto timeout = optional_integer(config, "connectTimeout")) {
    if (*timeout < 0) return invalid_config("connectTimeout must be a non-negative integer of milliseconds");
    // Clamped so the value fits the guint interval GLib's timer takes.
    request->connect_timeout_ms = static_cast<guint>(std::min<int64_t>(*timeout, G_MAXINT32));
  }
  // The system proxy configuration applies; a page cannot pick its own proxy
  // or turn certificate checks off.
  if (auto proxy = config.find("proxy"); proxy != config.end() && !proxy->is_null()) {
    return make_error(ErrorCode::NotAllowed, "Per-request proxies are not supported");
  }
  // Only a danger object with either flag set to true is refused; false, non-boolean flags or a
  // non-object danger pass.
  if (auto danger = config.find("danger"); danger != config.end() && danger->is_object()) {
    for (const char* flag : {"acceptInvalidCerts", "acceptInvalidHostnames"}) {
      auto it = danger->find(flag);
      if (it != danger->end() && it->is_boolean() && it->get<bool>()) {
        return make_error(ErrorCode::NotAllowed, "Certificate checks cannot be turned off");
      }
    }
  }

  request->rid = next_rid_++;
  requests_.emplace(request->rid, request);
  return request->rid;
}

Error HttpClient::invalid_config(std::string message) {
  return make_error(ErrorCode::InvalidArgument, "clientConfig: " + message);
}

// Only a request in the Created stage can be sent, so a second send gets an error and the first
// stays pending.
void HttpClient::send(uint64_t rid, JsonDone done) {
  RequestPtr request = find(rid);
  if (!request) return done(make_error(ErrorCode::NotFound, "Unknown request"));
  if (request->stage != Request::Stage::Created) {
    return done(make_error(ErrorCode::InvalidArgument, "The request was already sent"));
  }
  request->stage = Request::Stage::Sending;
  request->send_done = std::move(done);
  if (request->connect_timeout_ms > 0) {
    // The timer holds only a weak_ptr, freed by the destroy notify, so it never keeps a request
    // alive. It fires once; if the head has not arrived and no connection was made, it marks the
    // timeout and cancels, and on_sent then fails with "Connection timed out".
    request->timeout_source = g_timeout_add_full(
        G_PRIORITY_DEFAULT, request->connect_timeout_ms,
        [](gpointer data) -> gboolean {
          auto request = static_cast<std::weak_ptr<Request>*>(data)->lock();
          if (!request) return G_SOURCE_REMOVE;
          request->timeout_source = 0;
          if (request->stage == Request::Stage::Sending && !request->connected) {
            request->timed_out = true;
            g_cancellable_cancel(request->cancellable.get());
          }
          return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<Request>(request), [](gpointer data) { delete static_cast<std::weak_ptr<Request>*>(data); });
  }
  start_message(request);
}

// Used for the first send and for each redirect hop, with a fresh message built from the request's
// current method, URL, headers and body.
void HttpClient::start_message(const RequestPtr& request) {
  SoupMessage* message = soup_message_new(request->method.c_str(), request->url.c_str());
  // soup_message_new gives null for a URL it cannot request.
  if (!message) return fail(request, make_error(ErrorCode::InvalidArgument, "The URL cannot be requested"));
  request->message = adopt_ref(message);
  // Redirects are followed here, not by libsoup, so that every hop is
  // checked against the allow-list and counted.
  soup_message_set_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  SoupMessageHeaders* headers = soup_message_get_request_headers(message);
  for (const auto& [name, value] : request->headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  if (request->body) soup_message_set_request_body_from_bytes(message, nullptr, request->body);
  g_signal_connect(message, "network-event", G_CALLBACK(&Request::on_network_event), request.get());
  g_signal_connect(message, "wrote-headers", G_CALLBACK(&Request::on_connected), request.get());
  // A heap-allocated RequestPtr keeps the Request alive until on_sent takes it back into a
  // unique_ptr.
  soup_session_send_async(session_.get(), message, G_PRIORITY_DEFAULT, request->cancellable.get(), &HttpClient::on_sent,
                          new RequestPtr(request));
}

// After cancel() the request is no longer in the map but owner is still set; the cancelled send
// then reaches fail, whose map check tolerates the missing entry.
void HttpClient::on_sent(GObject* session, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RequestPtr> holder(static_cast<RequestPtr*>(data));
  RequestPtr request = *holder;
  g_autoptr(GError) error = nullptr;
  GInputStream* stream = soup_session_send_finish(SOUP_SESSION(session), result, &error);
  // The client is gone: the stream is dropped and any waiting call gets a cancel.
  if (!request->owner) {
    if (stream) g_object_unref(stream);
    request->settle(make_error(ErrorCode::Cancelled, kCancelledMessage));
    return;
  }
  if (!stream) return request->owner->fail(request, request->error_from(error));
  request->owner->handle_response(request, stream);
}

// The stream arrives with a reference this function adopts, so every early return drops it.
void HttpClient::handle_response(const RequestPtr& request, GInputStream* stream_ref) {
  GObjectPtr<GInputStream> stream = adopt_ref(stream_ref);
  SoupMessage* message = request->message.get();
  guint status = soup_message_get_status(message);
  SoupMessageHeaders* response_headers = soup_message_get_response_headers(message);
  const char* location = soup_message_headers_get_one(response_headers, "Location");

  // A redirect is followed only with a Location header and max_redirections above 0; otherwise the
  // redirect response itself is answered below.
  if (is_redirect(status) && location && request->max_redirections > 0) {
    // With max_redirections 2, the third redirect raises the count to 3 and fails.
    if (++request->redirects > request->max_redirections) {
      return fail(request, make_error(ErrorCode::Network, "Too many redirects"));
    }
    g_autoptr(GError) error = nullptr;
    // Location is resolved against the current message URI, so a relative location works.
    g_autoptr(GUri) next = g_uri_parse_relative(soup_message_get_uri(message), location,
                                                static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
    if (!next) return fail(request, make_error(ErrorCode::Network, "The redirect location is not a valid URL"));
    // The fragment is stripped before the allow-list check and before the next request.
    g_autoptr(GUri) without_fragment = soup_uri_copy(next, SOUP_URI_FRAGMENT, nullptr, SOUP_URI_NONE);
    g_autofree char* next_url = g_uri_to_string(without_fragment);
    if (!http_url_allowed(settings_, next_url)) {
      return fail(request, make_error(ErrorCode::NotAllowed, "A redirect left the HTTP client's allow-list"));
    }
    auto from = parse_http_url(request->url);
    auto to = parse_http_url(next_url);
    // If either URL fails to parse or the origins differ, credential headers are removed for the
    // rest of the chain, since headers is changed in place.
    if (!from || !to || from->origin() != to->origin()) {
      std::erase_if(request->headers, [](const auto& header) { return is_credential_header(header.first); });
    }
    // As browsers do: 303 turns into GET, and so do 301 and 302 after a POST.
    if ((status == 303 && request->method != "HEAD") ||
        ((status == 301 || status == 302) && request->method == "POST")) {
      request->method = "GET";
      if (request->body) g_bytes_unref(std::exchange(request->body, nullptr));
      std::erase_if(request->headers, [](const auto& header) { return is_body_header(header.first); });
    }
    request->url = next_url;
    // The redirect's own body is dropped before the next hop; the stage stays Sending and
    // send_done still waits.
    stream.reset();
    return start_message(request);
  }

  // The head has arrived, so the connect timeout no longer applies to the body.
  if (request->timeout_source) g_source_remove(std::exchange(request->timeout_source, 0));
  request->stage = Request::Stage::Open;
  request->stream = std::move(stream);

  Json headers = Json::array();
  soup_message_headers_foreach(
      response_headers,
      [](const char* name, const char* value, gpointer list) {
        static_cast<Json*>(list)->push_back(Json::array({name, value}));
      },
      &headers);
  g_autofree char* final_url = g_uri_to_string(soup_message_get_uri(message));
  const char* reason = soup_message_get_reason_phrase(message);
  Json response = {{"status", status},
                   {"statusText", reason ? reason : ""},
                   {"url", final_url},
                   {"headers", std::move(headers)},
                   {"rid", request->rid}};
  // The request stays in requests_ so that read_body can find it by the same rid.
  if (auto done = std::exchange(request->send_done, nullptr)) done(std::move(response));
}

// Only one read may wait at a time. Buffered data, an end or a stored error answer at once;
// otherwise the answer comes from on_read.
void HttpClient::read_body(uint64_t rid, BytesDone done) {
  RequestPtr request = find(rid);
  if (!request) return done(make_error(ErrorCode::NotFound, "Unknown response body"));
  if (request->stage != Request::Stage::Open) {
    return done(make_error(ErrorCode::InvalidArgument, "The request has no response yet"));
  }
  if (request->read_done) return done(make_error(ErrorCode::InvalidArgument, "A read of this body is already waiting"));
  request->read_done = std::move(done);
  if (!request->ahead.empty() || request->eof || request->read_error) return deliver(request);
  read_ahead(request);
}

// The body is read ahead of the page, up to one chunk: while the page fetches
// one piece over the internal scheme, the next one already comes in from the
// network instead of waiting in the server's send window.
void HttpClient::read_ahead(const RequestPtr& request) {
  // The read asks only for the room left, so ahead never exceeds kMaxChunkBytes: with 1 MiB
  // buffered, up to 3 MiB is requested.
  if (request->reading || request->eof || request->read_error || request->ahead.size() >= kMaxChunkBytes) return;
  request->reading = true;
  request->buffer.resize(kMaxChunkBytes - request->ahead.size());
  g_input_stream_read_async(request->stream.get(), request->buffer.data(), request->buffer.size(), G_PRIORITY_DEFAULT,
                            request->cancellable.get(), &HttpClient::on_read, new RequestPtr(request));
}

// reading is cleared first so that read_ahead can start the next read from here.
void HttpClient::on_read(GObject* stream, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RequestPtr> holder(static_cast<RequestPtr*>(data));
  RequestPtr request = *holder;
  request->reading = false;
  g_autoptr(GError) error = nullptr;
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, &error);
  // The client is gone; the read's result is dropped and any waiting call gets a cancel.
  if (!request->owner) return request->settle(make_error(ErrorCode::Cancelled, kCancelledMessage));
  if (n < 0) {
    request->read_error = request->error_from(error);
  } else if (n == 0) {
    request->eof = true;
  } else {
    request->ahead.append(request->buffer.data(), static_cast<size_t>(n));
    // After an async read returns data, whatever else is ready is taken without waiting.
    request->owner->drain_available(*request);
  }
  // A waiting call is answered now; deliver restarts the read-ahead when it hands out data.
  // Otherwise the buffer keeps filling.
  if (request->read_done) return request->owner->deliver(request);
  request->owner->read_ahead(request);
}

// Takes whatever else has already arrived, so a fast body moves in a few
// large pieces instead of one bridge round trip per socket read.
void HttpClient::drain_available(Request& request) {
  auto* stream = request.stream.get();
  // Only a pollable stream that can actually poll is drained; otherwise the next async read picks
  // the data up.
  if (!G_IS_POLLABLE_INPUT_STREAM(stream) || !g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(stream))) return;
  while (request.ahead.size() < kMaxChunkBytes) {
    size_t room = kMaxChunkBytes - request.ahead.size();
    // The buffer only grows here, so a larger buffer from an earlier read is reused.
    if (request.buffer.size() < room) request.buffer.resize(room);
    gssize n = g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(stream), request.buffer.data(), room,
                                                        nullptr, nullptr);
    if (n == 0) request.eof = true;
    if (n <= 0) return;  // would block, ended, or an error the next read reports
    request.ahead.append(request.buffer.data(), static_cast<size_t>(n));
  }
}

// Data comes before an error or the end, so the page gets every byte read before a failure. Three
// bytes "abc" go out as "abc\0", four bytes.
void HttpClient::deliver(const RequestPtr& request) {
  auto done = std::exchange(request->read_done, nullptr);
  if (!request->ahead.empty()) {
    std::string chunk = std::exchange(request->ahead, {});
    chunk.push_back('\x00');
    done(std::move(chunk));
    read_ahead(request);
    return;
  }
  if (request->read_error) {
    auto it = requests_.find(request->rid);
    // The entry is erased only if it is still this request; cancel may already have removed it.
    if (it != requests_.end() && it->second == request) requests_.erase(it);
    done(*request->read_error);
    return;
  }
  // Ended: the lone flag byte, and the request is finished.
  requests_.erase(request->rid);
  done(std::string(1, '\x01'));
}

Result<void> HttpClient::cancel(uint64_t rid) {
  RequestPtr request = find(rid);
  // Cancelling what has already finished or never existed is harmless.
  if (!request) return {};
  // Erasing first makes later calls on this rid get NotFound, while the callbacks' holders keep
  // the Request alive.
  requests_.erase(rid);
  g_cancellable_cancel(request->cancellable.get());
  // A call still waiting is answered by its own callback with the cancel.
  return {};
}

// Drops the map entry if it is still this request, then answers whichever call waits.
void HttpClient::fail(const RequestPtr& request, Error error) {
  auto it = requests_.find(request->rid);
  if (it != requests_.end() && it->second == request) requests_.erase(it);
  request->settle(std::move(error));
}

}  // namespace ovra
