/*
 * Serves HTTP/1.1 with Boost.Beast and hands each request to a single Handler. Impl owns the
 * io_context, the acceptor and the signal set. accept() makes one Session per connection on its
 * own strand and records it in a weak map, and each Session loops through read, handle and write
 * until the peer or a timeout ends it. stop() posts onto the io_context, closes the acceptor and
 * cancels idle sessions, and run() returns once the io_context has no work left. listen() must
 * come before run().
 */
#include "http_server.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <iostream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ovra::service {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Requests come from the app's webview (another origin) and carry their
// credentials in the authorization header, never in cookies, so any origin
// may call: a page without the user's token can do nothing with the answer.
void add_cors(http::response<http::string_body>& response) {
  response.set(http::field::access_control_allow_origin, "*");
  response.set(http::field::access_control_expose_headers, "content-range, x-supabase-api-version");
}

// Answers a CORS preflight with 204 and no body; browsers may cache the answer for 86400 seconds,
// which is one day.
http::response<http::string_body> preflight(unsigned version) {
  http::response<http::string_body> response{http::status::no_content, version};
  add_cors(response);
  response.set(http::field::access_control_allow_methods, "GET, POST, PATCH, DELETE, OPTIONS");
  response.set(http::field::access_control_allow_headers,
               "authorization, content-type, apikey, x-client-info, prefer, accept, accept-profile, "
               "content-profile, x-supabase-api-version");
  response.set(http::field::access_control_max_age, "86400");
  return response;
}

// The target is split at its first '?': "/rows?a=1" gives the path "/rows" and hands "a=1" to
// parse_query. Absent headers come through as empty strings.
Request to_request(const http::request<http::string_body>& message) {
  Request request;
  request.method = std::string(message.method_string());
  const std::string_view target(message.target().data(), message.target().size());
  const auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = parse_query(target.substr(question + 1));
  request.authorization = std::string(message[http::field::authorization]);
  request.accept = std::string(message[http::field::accept]);
  request.prefer = std::string(message["prefer"]);
  request.body = message.body();
  return request;
}

}  // namespace

class HttpServer::Impl {
 public:
  Impl(ServerOptions options, Handler handler)
      : options_(std::move(options)), handler_(std::move(handler)), acceptor_(io_), signals_(io_) {}

  class Session;

  // Port 0 lets the operating system pick a port, and local_endpoint() reports the one actually
  // bound. reuse_address lets a restart bind while old connections are still in TIME_WAIT.
  Result<unsigned short> listen() {
    beast::error_code error;
    const auto address = asio::ip::make_address(options_.address, error);
    if (error) return make_error(ErrorKind::kBadRequest, "listen address is not an IP address: " + options_.address);
    const tcp::endpoint endpoint(address, options_.port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      return make_error(ErrorKind::kUnavailable, "cannot listen on " + options_.address + ":" +
                                                     std::to_string(options_.port) + ": " + error.message());
    }
    return acceptor_.local_endpoint().port();
  }

  void run(bool stop_on_signals) {
    if (stop_on_signals) {
      signals_.add(SIGINT);
      signals_.add(SIGTERM);
      signals_.async_wait([this](const beast::error_code& error, int) {
        if (!error) stop();
      });
    }
    accept();
    std::vector<std::thread> threads;
    // The calling thread is one of the workers: threads = 4 starts three more, and 0 is treated as
    // 1.
    for (std::size_t i = 1; i < std::max<std::size_t>(1, options_.threads); ++i)
      threads.emplace_back([this] { io_.run(); });
    // Returns once the acceptor is closed and no session holds a pending operation.
    io_.run();
    for (auto& thread : threads) thread.join();
  }

  void stop() {
    asio::post(io_, [this] {
      // Only the first stop does the work; the exchange turns later calls into no-ops.
      if (stopping_.exchange(true)) return;
      beast::error_code ignored;
      acceptor_.close(ignored);
      signals_.cancel(ignored);
      // Sessions are collected under the lock and closed after it is released. A session whose
      // last reference is dropped here runs its destructor, which calls forget() and takes the
      // same mutex.
      std::vector<std::shared_ptr<Session>> sessions;
      {
        std::lock_guard lock(sessions_mutex_);
        for (auto& [key, weak] : sessions_) {
          if (auto session = weak.lock()) sessions.push_back(std::move(session));
        }
      }
      for (auto& session : sessions) close_if_idle(session);
    });
  }

  bool stopping() const { return stopping_; }
  const ServerOptions& options() const { return options_; }
  // Called from sessions on several io threads, so the handler may run concurrently.
  Response handle(const Request& request) { return handler_(request); }

  // Called from ~Session. The map holds weak pointers only, so it never keeps a session alive.
  void forget(Session* session) {
    std::lock_guard lock(sessions_mutex_);
    sessions_.erase(session);
  }

 private:
  void accept();
  static void close_if_idle(const std::shared_ptr<Session>& session);

  ServerOptions options_;
  Handler handler_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  std::atomic<bool> stopping_{false};
  std::mutex sessions_mutex_;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
};

// One connection. Everything it does runs on its own strand; `handling_`
// says whether a received request is being answered, which stop() must not
// cut short.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}
  ~Session() { server_.forget(this); }

  void start() {
    // The socket was accepted on a strand, so dispatch puts the first read on that strand too.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
  }

  // Runs on the strand: a connection waiting for its next request is closed.
  void close_if_idle() {
    // Posting onto the strand means handling_ is read on the same strand that writes it.
    // Cancelling a pending read ends it with an error, and on_read then closes the connection.
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->handling_) self->stream_.cancel();
    });
  }

 private:
  void read() {
    // During shutdown, a connection closes after its reply instead of waiting for another request.
    if (server_.stopping()) return close();
    // A parser reads one message, so a fresh one is made for each request. buffer_ is kept,
    // because it may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(server_.options().body_limit);
    // A client that sends nothing for idle_timeout (75 seconds by default) gets a read error and
    // is closed.
    stream_.expires_after(server_.options().idle_timeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_read(error); });
  }

  void on_read(beast::error_code error) {
    if (error == http::error::body_limit) {
      handling_ = true;
      Response response = json_response(
          413, {{"error", "the body is larger than " + std::to_string(server_.options().body_limit) + " bytes"}});
      // No message was released, so the reply is sent as HTTP/1.1 and the connection is closed
      // afterwards rather than kept.
      return write(make_response(response, 11, false));
    }
    // End of stream, a timeout and cancellation by close_if_idle all close the connection here.
    if (error) return close();
    handling_ = true;
    auto message = parser_->release();
    const bool keep_alive = message.keep_alive();
    // OPTIONS is answered here without calling the handler.
    if (message.method() == http::verb::options) {
      auto response = preflight(message.version());
      response.keep_alive(keep_alive);
      return write(std::move(response));
    }
    // The handler blocks on the database; it runs on this io thread, so the
    // thread count bounds how many requests reach storage at once.
    Response response;
    try {
      response = server_.handle(to_request(message));
    } catch (const std::exception& exception) {
      std::cerr << "ovra-service: " << message.method_string() << " " << message.target().substr(0, 64)
                << " failed: " << exception.what() << "\n";
      response = json_response(500, {{"error", "internal error"}});
    }
    // Server errors log only the path; the query string is cut off at '?'.
    if (response.status >= 500) {
      std::cerr << "ovra-service: " << message.method_string() << " "
                << message.target().substr(0, message.target().find('?')) << " -> " << response.status << "\n";
    }
    write(make_response(response, message.version(), keep_alive));
  }

  static http::response<http::string_body> make_response(const Response& response, unsigned version, bool keep_alive) {
    http::response<http::string_body> message{static_cast<http::status>(response.status), version};
    message.set(http::field::server, "ovra-service");
    if (!response.content_type.empty()) message.set(http::field::content_type, response.content_type);
    add_cors(message);
    message.body() = response.body;
    message.keep_alive(keep_alive);
    // Sets Content-Length from the body.
    message.prepare_payload();
    return message;
  }

  void write(http::response<http::string_body> response) {
    // The response lives in a shared_ptr captured by the completion handler, so it outlives this
    // call until async_write is done.
    auto shared = std::make_shared<http::response<http::string_body>>(std::move(response));
    // A client has 60 seconds to take the response before the write fails and the connection
    // closes.
    stream_.expires_after(std::chrono::seconds(60));
    http::async_write(stream_, *shared, [self = shared_from_this(), shared](beast::error_code error, std::size_t) {
      // handling_ is cleared only once the write is done, so close_if_idle never cuts a response
      // off midway.
      self->handling_ = false;
      if (error || !shared->keep_alive()) return self->close();
      self->read();
    });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool handling_ = false;
};

void HttpServer::Impl::accept() {
  // Each connection gets its own strand, so all handlers of one session run one after another.
  acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
    // Returning without calling accept() again ends the accept loop once stopping.
    if (stopping_) return;
    if (!error) {
      auto session = std::make_shared<Session>(*this, std::move(socket));
      {
        std::lock_guard lock(sessions_mutex_);
        // Registered before start(), so any stop() from this point on finds it.
        sessions_[session.get()] = session;
      }
      session->start();
    }
    // Accept errors are skipped, and the loop keeps accepting.
    accept();
  });
}

// Forwards to the Session method, because Session is still incomplete where Impl declares this
// function.
void HttpServer::Impl::close_if_idle(const std::shared_ptr<Session>& session) { session->close_if_idle(); }

HttpServer::HttpServer(ServerOptions options, Handler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() = default;

Result<unsigned short> HttpServer::listen() { return impl_->listen(); }

void HttpServer::run(bool stop_on_signals) { impl_->run(stop_on_signals); }

void HttpServer::stop() { impl_->stop(); }

}  // namespace ovra::service
