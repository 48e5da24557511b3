// ovra-service: sync rows and accounts for Ovra, self-hosted. Start-up only
// wires: settings, the secret, storage, the routes and the server.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "api.h"
#include "crypto.h"
#include "http_server.h"
#include "jwt.h"
#include "open_storage.h"
#include "settings.h"

namespace {

using namespace ovra::service;

std::optional<std::string> env_lookup(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Drops trailing whitespace, such as the newline generated_secret writes, so "abc\n" is read back
// as "abc".
std::string trim_end(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

Result<std::string> read_secret_file(const std::string& path) {
  std::ifstream file(path);
  if (!file) return make_error(ErrorKind::kUnavailable, "cannot read the JWT secret file " + path);
  std::stringstream text;
  text << file.rdbuf();
  return trim_end(text.str());
}

// The default secret is made once, readable by the owner only, and kept
// beside the default database so tokens survive restarts.
Result<std::string> generated_secret(const std::string& path) {
  // A file already present is only read, never rewritten.
  if (std::filesystem::exists(path)) return read_secret_file(path);
  std::error_code error;
  // Errors are ignored here; a folder that cannot be made shows up below as a failed write.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // With the mask 077, the file is created as 0600 (0666 with the group and other bits cleared),
  // and the old mask is restored before any return.
  const mode_t old_mask = umask(077);
  std::ofstream file(path);
  const std::string secret = random_token();
  file << secret << "\n";
  file.close();
  umask(old_mask);
  // Checked after close(), so a failed open, write or flush all land here.
  if (!file) return make_error(ErrorKind::kUnavailable, "cannot write the JWT secret file " + path);
  return secret;
}

// The secret is taken from the setting itself, read from the file it names, or generated at that
// path; in all three cases it must reach kMinJwtSecretBytes.
Result<std::string> load_secret(const Settings& settings) {
  Result<std::string> secret = settings.secret_source == SecretSource::kValue  ? Result<std::string>(settings.secret)
                               : settings.secret_source == SecretSource::kFile ? read_secret_file(settings.secret)
                                                                               : generated_secret(settings.secret);
  // A failed read or write passes through with its own error, and only a secret that was actually
  // obtained is measured.
  if (secret && secret.value().size() < kMinJwtSecretBytes) {
    return make_error(ErrorKind::kBadRequest,
                      "the JWT secret must be at least " + std::to_string(kMinJwtSecretBytes) + " bytes");
  }
  return secret;
}

int fail(const std::string& message) {
  std::cerr << "ovra-service: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string data_dir = default_data_dir(env_lookup);
  auto settings = resolve_settings(args, env_lookup, data_dir);
  if (!settings) return fail(settings.error().message + "\n" + kUsage);
  if (settings.value().help) {
    std::cout << kUsage;
    return 0;
  }
  // Crypto is set up before load_secret, because generating a secret calls random_token.
  if (auto ready = init_crypto(); !ready) return fail(ready.error().message);
  auto secret = load_secret(settings.value());
  if (!secret) return fail(secret.error().message);

  if (settings.value().database.kind == DatabaseKind::kSqlite) {
    // The database holds password hashes and every user's rows: its folder
    // is the owner's alone when we make it.
    const mode_t old_mask = umask(077);
    std::error_code error;
    // Folders made here come out as 0700. Errors are ignored and left for open_storage to report.
    std::filesystem::create_directories(std::filesystem::path(settings.value().database.target).parent_path(), error);
    umask(old_mask);
  }
  // The same thread count sizes the storage pool and, below, the server's io threads, so each io
  // thread can hold a connection.
  auto storage = open_storage(settings.value().database, settings.value().threads);
  if (!storage) return fail(storage.error().message);

  // The Api reads time as whole seconds since the epoch.
  Api api(*storage.value(), ApiConfig{secret.value()}, [] { return static_cast<std::int64_t>(std::time(nullptr)); });
  ServerOptions options;
  options.address = settings.value().listen_address;
  options.port = settings.value().listen_port;
  options.threads = settings.value().threads;
  HttpServer server(options, [&api](const Request& request) { return api.handle(request); });
  auto port = server.listen();
  if (!port) return fail(port.error().message);

  // Tests and scripts read this line to learn the port (0 picks one).
  std::cout << "ovra-service listening on http://" << options.address << ":" << port.value() << std::endl;
  server.run(true);
  std::cout << "ovra-service stopped" << std::endl;
  return 0;
}
