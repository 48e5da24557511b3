/*
 * Loads, edits and saves one JSON object per file. load and reload go through read_store, which
 * reads the whole file with read_file and validates it with parse_store_contents. Edits change
 * only data_ in memory and set dirty_. save writes data_ to a temporary file and renames it over
 * the store. resolve_store_path turns a store name into a file inside the data directory.
 */
#include "kv_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ovra {
namespace {

// 64 MiB (64 << 20 = 67,108,864 bytes); reading stops with an error as soon as the text passes it,
// so at most one more 64 KiB buffer is held.
constexpr size_t kMaxStoreFileSize = 64u << 20;
constexpr int kMaxDepth = 128;
constexpr size_t kMaxNameLength = 128;

Error io_error(const std::string& what, const std::filesystem::path& path, int err) {
  return make_error(ErrorCode::Io, what + " " + path.string() + ": " + std::strerror(err));
}

// Reads the file; nullopt contents means it does not exist.
Result<std::optional<std::string>> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file counts as empty; any other open failure, such as a permission error, is
    // reported so the caller does not start over from the defaults.
    if (errno == ENOENT) return std::optional<std::string>{};
    return io_error("cannot open store file", path, errno);
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return io_error("cannot read store file", path, err);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kMaxStoreFileSize) {
      ::close(fd);
      return make_error(ErrorCode::Io, "store file " + path.string() + " is too large; it was left in place");
    }
  }
  ::close(fd);
  return std::optional<std::string>(std::move(text));
}

Result<KvStore::Json> read_store(const std::filesystem::path& path, const KvStore::Json& defaults) {
  auto text = read_file(path);
  if (!text) return text.error();
  if (!text.value()) return defaults;
  auto parsed = parse_store_contents(*text.value());
  if (!parsed) {
    return make_error(ErrorCode::Io, "store file " + path.string() + " is damaged (" + parsed.error().message +
                                         "); it was left in place");
  }
  return parsed;
}

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

Result<KvStore::Json> parse_store_contents(std::string_view text) {
  bool too_deep = false;
  // The callback sees every parse event with its depth. The flag records that some element went
  // past 128 levels, and returning false discards that element. The flag is therefore checked
  // before the discarded state.
  auto limit_depth = [&](int depth, KvStore::Json::parse_event_t, KvStore::Json&) {
    if (depth > kMaxDepth) too_deep = true;
    return !too_deep;
  };
  KvStore::Json doc = KvStore::Json::parse(text, limit_depth, /*allow_exceptions=*/false);
  if (too_deep) return make_error(ErrorCode::InvalidArgument, "nested too deeply");
  if (doc.is_discarded()) return make_error(ErrorCode::InvalidArgument, "not valid JSON");
  if (!doc.is_object()) return make_error(ErrorCode::InvalidArgument, "not a JSON object");
  return doc;
}

Result<KvStore> KvStore::load(std::filesystem::path path, Json defaults) {
  if (!defaults.is_object()) defaults = Json::object();
  auto data = read_store(path, defaults);
  if (!data) return data.error();
  return KvStore(std::move(path), std::move(defaults), std::move(data).value());
}

// The pointer refers into data_, and ordered_json keeps members in a vector, so it should not be
// held across set, erase, clear, reset or reload.
const KvStore::Json* KvStore::get(std::string_view key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

bool KvStore::has(std::string_view key) const { return data_.contains(key); }

void KvStore::set(std::string key, Json value) {
  data_[std::move(key)] = std::move(value);
  dirty_ = true;
}

bool KvStore::erase(std::string_view key) {
  auto it = data_.find(key);
  if (it == data_.end()) return false;
  data_.erase(it);
  dirty_ = true;
  return true;
}

void KvStore::clear() {
  data_ = Json::object();
  dirty_ = true;
}

void KvStore::reset() {
  data_ = defaults_;
  dirty_ = true;
}

// ordered_json keeps insertion order, so keys, values and entries list members in the order they
// were first set or read; each returns copies.
std::vector<std::string> KvStore::keys() const {
  std::vector<std::string> out;
  for (const auto& item : data_.items()) out.push_back(item.key());
  return out;
}

std::vector<KvStore::Json> KvStore::values() const {
  std::vector<Json> out;
  for (const auto& item : data_.items()) out.push_back(item.value());
  return out;
}

std::vector<std::pair<std::string, KvStore::Json>> KvStore::entries() const {
  std::vector<std::pair<std::string, Json>> out;
  for (const auto& item : data_.items()) out.emplace_back(item.key(), item.value());
  return out;
}

Result<void> KvStore::reload() {
  auto data = read_store(path_, defaults_);
  if (!data) return data.error();
  data_ = std::move(data).value();
  dirty_ = false;
  return {};
}

Result<void> KvStore::save() {
  const std::filesystem::path dir = path_.parent_path().empty() ? "." : path_.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return make_error(ErrorCode::Io, "cannot create " + dir.string() + ": " + ec.message());

  // Indented by 2 with non-ASCII kept as UTF-8; invalid UTF-8 in strings is replaced instead of
  // throwing, so the dump itself cannot fail.
  const std::string text = data_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // The temporary file sits next to the store, e.g. "/d/.prefs.json.AbC123" for "/d/prefs.json".
  // This keeps the rename on one file system, so the old file is replaced in one step.
  std::string temp = (dir / ("." + path_.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return io_error("cannot create a temporary file in", dir, errno);
  // mkostemp creates the file 0600 already; fchmod keeps that true under any
  // umask handling of the platform.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  // errno is taken right after the chain so close cannot overwrite the first failure's code; a
  // close error counts only when nothing failed before it.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  // On any failure the temporary file is removed and the old store file stays as it was.
  if (!ok) {
    ::unlink(temp.c_str());
    return io_error("cannot write store file", path_, err);
  }
  // Make the rename itself durable.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The directory sync is best effort: its outcome does not change the result.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  dirty_ = false;
  return {};
}

Result<std::filesystem::path> resolve_store_path(const std::filesystem::path& data_dir, std::string_view name) {
  auto refuse = [&](std::string why) {
    return make_error(ErrorCode::InvalidArgument,
                      "invalid store name \"" + std::string(name.substr(0, 64)) + "\": " + why);
  };
  if (name.empty()) return refuse("empty");
  if (name.size() > kMaxNameLength) return refuse("longer than 128 characters");
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return refuse("only letters, digits, '.', '_' and '-' are allowed");
  }
  if (name.front() == '.') return refuse("hidden file");
  if (name.find("..") != std::string_view::npos) return refuse("contains \"..\"");
  // The size check rejects a bare ".json". E.g. "ovra-auth.json" passes, "a..json" fails on "..",
  // and "x/y.json" fails the character check, so the result stays directly inside data_dir.
  if (!name.ends_with(".json") || name.size() == 5) return refuse("must end in .json");
  return data_dir / std::string(name);
}

}  // namespace ovra
