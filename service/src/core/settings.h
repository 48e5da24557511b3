// The service's settings, from flags first and the environment second:
//   --listen / OVRA_SERVICE_LISTEN             host:port, default 127.0.0.1:8787
//   --database / OVRA_SERVICE_DATABASE         sqlite:PATH or postgresql://...
//   --jwt-secret-file / OVRA_SERVICE_JWT_SECRET_FILE, or OVRA_SERVICE_JWT_SECRET
//   --threads / OVRA_SERVICE_THREADS           request threads, default 8
// The secret itself is never accepted as a flag: a command line is readable
// by every user of the machine.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "result.h"

namespace ovra::service {

enum class DatabaseKind { kSqlite, kPostgres };

struct DatabaseUrl {
  DatabaseKind kind = DatabaseKind::kSqlite;
  std::string target;  // a file path, or the PostgreSQL connection URI as given
};

enum class SecretSource { kValue, kFile, kGeneratedFile };

struct Settings {
  std::string listen_address = "127.0.0.1";
  unsigned short listen_port = 8787;
  DatabaseUrl database;
  SecretSource secret_source = SecretSource::kGeneratedFile;
  std::string secret;  // the value, or the path of the file holding it
  std::size_t threads = 8;
  bool help = false;
};

using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// data_dir is where defaults live ($XDG_DATA_HOME/ovra-service, or
// ~/.local/share/ovra-service); the caller works it out.
Result<Settings> resolve_settings(const std::vector<std::string>& args, const EnvLookup& env,
                                  const std::string& data_dir);

Result<DatabaseUrl> parse_database_url(const std::string& url);

std::string default_data_dir(const EnvLookup& env);

extern const char* const kUsage;

}  // namespace ovra::service
