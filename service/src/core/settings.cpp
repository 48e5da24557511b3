/*
 * Turns command-line arguments and environment variables into a Settings value. resolve_settings
 * starts from defaults inside the data directory, reads the environment, lets flags replace it,
 * and then validates each chosen text through parse_listen, parse_database_url and parse_threads,
 * stopping at the first error. default_data_dir works out the directory the caller passes in.
 */
#include "settings.h"

#include <charconv>

namespace ovra::service {
namespace {

Error bad_setting(std::string message) { return make_error(ErrorKind::kBadRequest, std::move(message)); }

Result<void> parse_listen(const std::string& text, Settings& settings) {
  // Splitting at the last colon keeps IPv6 hosts whole: "[::1]:8787" gives host "::1" and port
  // 8787. A leading colon means no host and is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return bad_setting("--listen must be HOST:PORT, got " + text);
  unsigned port = 0;
  const char* begin = text.data() + colon + 1;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, port);
  // from_chars must consume the whole port text, so a sign, trailing text or a value above 65535
  // fails, while 0 passes.
  if (error != std::errc() || stop != end || port > 65535) return bad_setting("--listen has a bad port: " + text);
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  settings.listen_address = host;
  settings.listen_port = static_cast<unsigned short>(port);
  return {};
}

Result<void> parse_threads(const std::string& text, Settings& settings) {
  std::size_t threads = 0;
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
  if (error != std::errc() || stop != text.data() + text.size() || threads < 1 || threads > 256) {
    return bad_setting("--threads must be a number from 1 to 256");
  }
  settings.threads = threads;
  return {};
}

}  // namespace

const char* const kUsage =
    "Usage: ovra-service [--listen HOST:PORT] [--database URL] [--jwt-secret-file PATH] [--threads N]\n"
    "  --listen           address to serve on (OVRA_SERVICE_LISTEN; default 127.0.0.1:8787)\n"
    "  --database         sqlite:PATH or postgresql://USER@HOST/DB (OVRA_SERVICE_DATABASE;\n"
    "                     default sqlite: under $XDG_DATA_HOME/ovra-service)\n"
    "  --jwt-secret-file  file holding the HS256 secret (OVRA_SERVICE_JWT_SECRET_FILE), or set\n"
    "                     OVRA_SERVICE_JWT_SECRET; by default one is generated in the data folder\n"
    "  --threads          request threads (OVRA_SERVICE_THREADS; default 8)\n";

std::string default_data_dir(const EnvLookup& env) {
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME is used, or "." when
  // HOME is unset.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') return *xdg + "/ovra-service";
  return env("HOME").value_or(".") + "/.local/share/ovra-service";
}

Result<DatabaseUrl> parse_database_url(const std::string& url) {
  if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
    return DatabaseUrl{DatabaseKind::kPostgres, url};
  if (url.starts_with("sqlite:")) {
    std::string path = url.substr(7);
    // sqlite:///abs/path and sqlite:relative/path both name a file.
    if (path.starts_with("//")) path = path.substr(2);
    if (path.empty()) return bad_setting("the sqlite database URL names no file");
    return DatabaseUrl{DatabaseKind::kSqlite, path};
  }
  return bad_setting("the database URL must begin with sqlite: or postgresql://");
}

Result<Settings> resolve_settings(const std::vector<std::string>& args, const EnvLookup& env,
                                  const std::string& data_dir) {
  Settings settings;
  // The defaults name files inside data_dir; an explicit database or secret replaces them below.
  settings.database = {DatabaseKind::kSqlite, data_dir + "/service.db"};
  settings.secret = data_dir + "/jwt-secret";

  std::optional<std::string> listen = env("OVRA_SERVICE_LISTEN");
  std::optional<std::string> database = env("OVRA_SERVICE_DATABASE");
  std::optional<std::string> secret_file = env("OVRA_SERVICE_JWT_SECRET_FILE");
  std::optional<std::string> threads = env("OVRA_SERVICE_THREADS");

  // Flags are read after the environment, so a flag overrides its variable, and a repeated flag
  // keeps its last value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only options starting with "--" may carry "=value", so "-h=x" stays one unknown name.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "--help" || name == "-h") {
      settings.help = true;
      continue;
    }
    // Refused in both the spaced and the "=" form, because the name is compared after splitting.
    if (name == "--jwt-secret") {
      return bad_setting(
          "the JWT secret is never read from the command line, where other users can see it; "
          "use OVRA_SERVICE_JWT_SECRET or --jwt-secret-file");
    }
    if (name != "--listen" && name != "--database" && name != "--jwt-secret-file" && name != "--threads") {
      return bad_setting("unknown option " + name.substr(0, 64));
    }
    if (!value) {
      // The next argument becomes the value whatever it looks like, so "--listen --threads" sets
      // listen to "--threads".
      if (i + 1 == args.size()) return bad_setting(name + " needs a value");
      value = args[++i];
    }
    if (name == "--listen") listen = value;
    if (name == "--database") database = value;
    if (name == "--jwt-secret-file") secret_file = value;
    if (name == "--threads") threads = value;
  }

  // Values are checked only after every argument is read, so a bad environment value that a flag
  // replaced never fails.
  if (listen) {
    if (auto parsed = parse_listen(*listen, settings); !parsed) return parsed.error();
  }
  if (database) {
    auto url = parse_database_url(*database);
    if (!url) return url.error();
    settings.database = url.value();
  }
  if (threads) {
    if (auto parsed = parse_threads(*threads, settings); !parsed) return parsed.error();
  }
  // A secret file, from flag or variable, wins over OVRA_SERVICE_JWT_SECRET; with neither, the
  // generated-file source and its default path stay.
  if (secret_file) {
    settings.secret_source = SecretSource::kFile;
    settings.secret = *secret_file;
  } else if (auto secret = env("OVRA_SERVICE_JWT_SECRET")) {
    settings.secret_source = SecretSource::kValue;
    settings.secret = *secret;
  }
  return settings;
}

}  // namespace ovra::service
