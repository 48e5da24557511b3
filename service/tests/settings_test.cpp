/*
 * Checks how resolve_settings combines command-line flags, an injected environment lookup and a
 * data folder into listen, database and secret settings. Flags outrank the environment, and
 * anything left unset falls back to paths inside that folder. Tests pass their environments
 * through env_of, so the real process environment is never read. Refused inputs are also checked
 * to keep any secret text out of the error message.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <map>

namespace ovra::service {
namespace {

// Builds an EnvLookup over a fixed map. The lambda captures the map by value, so it stays valid
// after env_of returns. A name missing from the map gives nullopt, not an empty string.
EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Settings, DefaultsLiveInTheDataFolder) {
  auto settings = resolve_settings({}, env_of({}), "/data/ovra-service").value();
  EXPECT_EQ(settings.listen_address, "127.0.0.1");
  EXPECT_EQ(settings.listen_port, 8787);
  EXPECT_EQ(settings.database.kind, DatabaseKind::kSqlite);
  EXPECT_EQ(settings.database.target, "/data/ovra-service/service.db");
  EXPECT_EQ(settings.secret_source, SecretSource::kGeneratedFile);
  EXPECT_EQ(settings.secret, "/data/ovra-service/jwt-secret");
  EXPECT_EQ(default_data_dir(env_of({{"HOME", "/home/a"}})), "/home/a/.local/share/ovra-service");
  // When both are set, XDG_DATA_HOME outranks HOME, and the service folder name is appended to it
  // directly.
  EXPECT_EQ(default_data_dir(env_of({{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/x"}})), "/x/ovra-service");
}

TEST(Settings, FlagsOverrideTheEnvironment) {
  auto env = env_of({{"OVRA_SERVICE_LISTEN", "0.0.0.0:9000"},
                     {"OVRA_SERVICE_DATABASE", "postgresql://ovra@db/ovra"},
                     {"OVRA_SERVICE_JWT_SECRET", "from-env"}});
  auto from_env = resolve_settings({}, env, "/d").value();
  EXPECT_EQ(from_env.listen_address, "0.0.0.0");
  EXPECT_EQ(from_env.listen_port, 9000);
  EXPECT_EQ(from_env.database.kind, DatabaseKind::kPostgres);
  EXPECT_EQ(from_env.secret_source, SecretSource::kValue);
  EXPECT_EQ(from_env.secret, "from-env");

  // The bracketed form lets an IPv6 address carry a port, and the brackets do not appear in
  // listen_address. Both "--flag=value" and "--flag value" are accepted.
  auto flagged =
      resolve_settings({"--listen=[::1]:81", "--database", "sqlite:///srv/s.db", "--jwt-secret-file", "/run/k"}, env,
                       "/d")
          .value();
  EXPECT_EQ(flagged.listen_address, "::1");
  EXPECT_EQ(flagged.listen_port, 81);
  EXPECT_EQ(flagged.database.target, "/srv/s.db");
  EXPECT_EQ(flagged.secret_source, SecretSource::kFile);
  EXPECT_EQ(flagged.secret, "/run/k");
}

TEST(Settings, RefusesBadValuesAndASecretOnTheCommandLine) {
  // Every case here must be refused: a secret as a flag in either form, a bare port, a port out of
  // range, an unknown database scheme, an empty sqlite target, a zero thread count, a flag without
  // its value and an unknown flag.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--jwt-secret", "hunter2hunter2"},
           {"--jwt-secret=hunter2hunter2"},
           {"--listen", "8787"},
           {"--listen", "host:99999"},
           {"--database", "mysql://x"},
           {"--database", "sqlite:"},
           {"--threads", "0"},
           {"--database"},
           {"--verbose"},
       }) {
    auto settings = resolve_settings(args, env_of({}), "/d");
    EXPECT_FALSE(settings) << args[0];
    if (!settings) {
      // A secret given on the command line must not be repeated back in the error message.
      EXPECT_EQ(settings.error().message.find("hunter2"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ovra::service
