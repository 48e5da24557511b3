// Fixture builders shared by the service's tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace ovra::service::testing {

// A fresh directory under TMPDIR, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovra-service-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An HLC time at the given millisecond on device "d".
inline std::string hlc(std::uint64_t millis, std::uint32_t counter = 0, const std::string& device = "d") {
  char head[32];
  std::snprintf(head, sizeof head, "%013llx-%08x-", static_cast<unsigned long long>(millis), counter);
  return head + device;
}

// A row on the wire with one field "v" written at `millis`.
inline nlohmann::json wire_row(const std::string& kind, const std::string& id, const nlohmann::json& value,
                               std::uint64_t millis, std::int64_t reincarnation = 0) {
  return {{"kind", kind},
          {"replicaId", id},
          {"fields", {{"v", {{"v", value}, {"t", hlc(millis)}, {"s", "d"}}}}},
          {"deletedAt", nullptr},
          {"reincarnation", reincarnation},
          {"updatedAt", hlc(millis)},
          {"schemaVersion", 1}};
}

}  // namespace ovra::service::testing
