// Shared fixture builders for the host unit tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asset_archive.h"
#include "asset_archive_writer.h"
#include "asset_pack.h"

namespace ovra::testing {

// A fresh folder under the system temp directory, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovra-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::span<const std::byte> as_bytes(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

struct FixtureFile {
  std::string key;
  std::string contents;
};

// An archive of the given files, compressed as the packer does.
inline std::vector<std::byte> build_archive(const std::vector<FixtureFile>& files) {
  std::vector<ArchiveEntry> entries;
  for (const auto& f : files) {
    auto packed = brotli_compress(as_bytes(f.contents), 5);
    entries.push_back({f.key, std::move(packed).value(), static_cast<uint32_t>(f.contents.size())});
  }
  return write_asset_archive(std::move(entries)).value();
}

}  // namespace ovra::testing
