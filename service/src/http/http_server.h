// HTTP/1.1 on Boost.Beast: asynchronous sessions on a few threads, so 200
// keep-alive clients cost 200 sockets, not 200 threads. stop() stops
// accepting, closes connections that wait for a request, and lets every
// request already received be answered before run() returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "http_types.h"
#include "result.h"

namespace ovra::service {

struct ServerOptions {
  std::string address = "127.0.0.1";
  unsigned short port = 8787;  // 0 picks a free port
  std::size_t threads = 4;
  std::size_t body_limit = 32 * 1024 * 1024;
  // A keep-alive connection with no request for this long is closed.
  std::chrono::seconds idle_timeout{75};
};

class HttpServer {
 public:
  using Handler = std::function<Response(const Request&)>;
  HttpServer(ServerOptions options, Handler handler);
  ~HttpServer();

  // Binds the listening socket; the port actually bound is returned.
  Result<unsigned short> listen();
  // Serves until stop() (or SIGINT/SIGTERM when asked) and the last request
  // in flight is answered.
  void run(bool stop_on_signals);
  // Safe from any thread, and more than once.
  void stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ovra::service
