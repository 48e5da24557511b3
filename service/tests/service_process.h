// The real ovra-service executable in a child process, and a minimal
// blocking HTTP/1.1 client to talk to it over one keep-alive connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovra::service::testing {

// Forks and runs the service executable with port 0, learns the port from the listening line on
// its stdout, and on destruction kills it with SIGKILL and reaps it unless wait_for_exit already
// did.
class ServiceProcess {
 public:
  // Starts the service on a free port and waits for its "listening" line.
  ServiceProcess(const std::string& database_url, const std::string& secret, const std::string& threads = "4") {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      // The child's stdout becomes the pipe's write end, so the parent reads what the service
      // prints.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      setenv("OVRA_SERVICE_JWT_SECRET", secret.c_str(), 1);
      execl(OVRA_SERVICE_EXECUTABLE, OVRA_SERVICE_EXECUTABLE, "--listen", "127.0.0.1:0", "--database",
            database_url.c_str(), "--threads", threads.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit leaves without running handlers or flushing stdio
      // buffers copied from the parent.
      _exit(127);
    }
    // With the parent's write end closed, fgets sees end of file once the child exits, instead of
    // blocking forever.
    close(out[1]);
    output_ = fdopen(out[0], "r");
    char line[256];
    const std::string marker = "listening on http://127.0.0.1:";
    while (fgets(line, sizeof line, output_)) {
      std::string text(line);
      if (auto at = text.find(marker); at != std::string::npos) {
        // stoi stops at the newline, so only the digits after the marker become the port.
        port_ = static_cast<unsigned short>(std::stoi(text.substr(at + marker.size())));
        return;
      }
    }
    throw std::runtime_error("ovra-service exited before listening");
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait_for_exit();
    }
    if (output_) fclose(output_);
  }

  unsigned short port() const { return port_; }
  void signal(int number) { kill(pid_, number); }
  // Blocks until the process has ended; returns its wait status.
  int wait_for_exit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  unsigned short port_ = 0;
};

struct HttpReply {
  int status = 0;
  std::string body;
};

// One TCP connection to loopback; buffer_ keeps any bytes read past one reply for the next, so
// several requests can share the keep-alive connection.
class HttpConnection {
 public:
  explicit HttpConnection(unsigned short port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("connect failed");
    }
  }
  ~HttpConnection() { close(fd_); }

  // Usable alone to leave a request in flight without reading its reply; bearer is the bare token,
  // without the Bearer prefix.
  void send_request(const std::string& method, const std::string& path, const std::string& bearer,
                    const std::string& body) {
    std::string message = method + " " + path + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n";
    if (!bearer.empty()) message += "Authorization: Bearer " + bearer + "\r\n";
    message += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (std::size_t sent = 0; sent < message.size();) {
      // Loops because send may write only part; MSG_NOSIGNAL turns a closed peer into a failed
      // call instead of a SIGPIPE.
      const ssize_t n = ::send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<std::size_t>(n);
    }
  }

  HttpReply read_reply() {
    while (buffer_.find("\r\n\r\n") == std::string::npos) fill();
    const auto head_end = buffer_.find("\r\n\r\n") + 4;
    const std::string head = buffer_.substr(0, head_end);
    HttpReply reply;
    // The status line starts with "HTTP/1.1 ", nine characters, so characters 9 to 11 hold the
    // code.
    reply.status = std::stoi(head.substr(9, 3));
    std::size_t length = 0;
    std::string lower = head;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Searches a lowercased copy to match any capitalization, then reads the number from the
    // original at the same offset, past the 16 characters of the name; without the header the body
    // is empty.
    if (auto at = lower.find("content-length: "); at != std::string::npos) length = std::stoul(head.substr(at + 16));
    while (buffer_.size() < head_end + length) fill();
    reply.body = buffer_.substr(head_end, length);
    // Drops the reply just read, so the next one starts at the front of the buffer.
    buffer_.erase(0, head_end + length);
    return reply;
  }

  HttpReply request(const std::string& method, const std::string& path, const std::string& bearer = "",
                    const std::string& body = "") {
    send_request(method, path, bearer, body);
    return read_reply();
  }

 private:
  void fill() {
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // Both end of stream and an error throw, so a reply cut short fails the test instead of
    // hanging.
    if (n <= 0) throw std::runtime_error("connection closed");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace ovra::service::testing
