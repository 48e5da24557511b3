// A named key/value store file: one JSON object per file in the
// application's data directory, held in memory and written on save.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "result.h"

namespace ovra {

class KvStore {
 public:
  using Json = nlohmann::ordered_json;

  // Reads the store at path. A missing file gives the defaults (an object).
  // A file that cannot be read or is not a JSON object is an error and is
  // left untouched on disk, so nothing the user had is lost.
  static Result<KvStore> load(std::filesystem::path path, Json defaults = Json::object());

  const std::filesystem::path& path() const { return path_; }

  const Json* get(std::string_view key) const;
  bool has(std::string_view key) const;
  void set(std::string key, Json value);
  bool erase(std::string_view key);  // true if the key existed
  void clear();
  void reset();  // back to the defaults given at load
  std::vector<std::string> keys() const;
  std::vector<Json> values() const;
  std::vector<std::pair<std::string, Json>> entries() const;
  size_t length() const { return data_.size(); }
  const Json& data() const { return data_; }

  // Replaces the contents with the file's; on error the contents stay.
  Result<void> reload();

  // Writes the contents atomically: a private temporary file in the same
  // directory, flushed to disk, then renamed over the store file (0600).
  Result<void> save();

  // True when the contents changed since the last load, reload or save; the
  // caller schedules an automatic save from it.
  bool dirty() const { return dirty_; }

 private:
  KvStore(std::filesystem::path path, Json defaults, Json data)
      : path_(std::move(path)), defaults_(std::move(defaults)), data_(std::move(data)) {}

  std::filesystem::path path_;
  Json defaults_;
  Json data_;
  bool dirty_ = false;
};

// The file of a named store inside data_dir. Names are plain file names
// ending in ".json" ("ovra-auth.json"): letters, digits, ".", "_" and "-",
// at most 128 characters, not hidden, no "..".
Result<std::filesystem::path> resolve_store_path(const std::filesystem::path& data_dir, std::string_view name);

// Parses store file contents: a JSON object, nested at most 128 deep.
Result<KvStore::Json> parse_store_contents(std::string_view text);

}  // namespace ovra
