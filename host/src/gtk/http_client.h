// The host's HTTP client (libsoup), not bound by the webview's cross-origin
// rules and therefore limited to the allow-list from the build settings.
// A request lives from "fetch" to the end of its body or a cancel; its
// resource id names both the request and its response body.
#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "build_settings.h"
#include "gobject_ptr.h"
#include "result.h"

namespace ovra {

class BlobStore;

class HttpClient {
 public:
  static constexpr size_t kMaxOpenRequests = 256;
  static constexpr int kMaxConnections = 64;
  static constexpr int kMaxConnectionsPerHost = 16;
  static constexpr size_t kMaxChunkBytes = 4u << 20;
  static constexpr int kDefaultMaxRedirections = 20;
  static constexpr const char* kCancelledMessage = "Request cancelled";

  using Json = nlohmann::json;
  using JsonDone = std::function<void(Result<Json>)>;
  using BytesDone = std::function<void(Result<std::string>)>;

  HttpClient(const BuildSettings& settings, BlobStore& uploads);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Checks a client configuration and records the request; nothing is sent.
  Result<uint64_t> create(const Json& client_config);

  // Sends the request, following allowed redirects, and answers with
  // {status, statusText, url, headers, rid} once the response head arrives.
  void send(uint64_t rid, JsonDone done);

  // The next piece of the body followed by one flag byte: 0 after data, a
  // lone 1 once the body has ended. Answers as soon as some data is there.
  void read_body(uint64_t rid, BytesDone done);

  // Aborts the request or drops its body; a call waiting on it rejects with
  // "Request cancelled".
  Result<void> cancel(uint64_t rid);

 private:
  struct Request;
  using RequestPtr = std::shared_ptr<Request>;

  static Error invalid_config(std::string message);
  RequestPtr find(uint64_t rid) const;
  void start_message(const RequestPtr& request);
  static void on_sent(GObject* session, GAsyncResult* result, gpointer data);
  void handle_response(const RequestPtr& request, GInputStream* stream);
  void read_ahead(const RequestPtr& request);
  static void on_read(GObject* stream, GAsyncResult* result, gpointer data);
  void drain_available(Request& request);
  void deliver(const RequestPtr& request);
  void fail(const RequestPtr& request, Error error);

  const BuildSettings& settings_;
  BlobStore& uploads_;
  GObjectPtr<SoupSession> session_;
  std::map<uint64_t, RequestPtr> requests_;
  uint64_t next_rid_ = 1;
};

}  // namespace ovra
