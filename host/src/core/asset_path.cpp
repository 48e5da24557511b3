/*
 * Turns a request path into an archive key. normalize_asset_path strips any query or fragment,
 * percent-decodes, refuses control characters, turns backslashes into slashes and resolves "." and
 * ".." segments. resolve_asset_key then tries that key, then the key's folder index, and finally
 * falls back to the root document.
 */
#include "asset_path.h"

#include <vector>

namespace ovra {
namespace {

constexpr size_t kMaxPathLength = 4096;
constexpr std::string_view kIndex = "index.html";
constexpr std::string_view kRootIndex = "/index.html";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string normalize_asset_path(std::string_view url_path) {
  // A full request path may still carry its query or fragment.
  url_path = url_path.substr(0, url_path.find_first_of("?#"));
  if (url_path.size() > kMaxPathLength) return {};

  std::string decoded;
  decoded.reserve(url_path.size());
  for (size_t i = 0; i < url_path.size(); ++i) {
    char c = url_path[i];
    if (c == '%') {
      // Two characters must follow the '%', so "%4" at the end of the path is refused.
      if (i + 2 >= url_path.size()) return {};
      int hi = hex_value(url_path[i + 1]);
      int lo = hex_value(url_path[i + 2]);
      if (hi < 0 || lo < 0) return {};
      // The decoded byte goes through the same check as a literal one, so "%00" or "%0A" is
      // refused.
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    decoded.push_back(c == '\\' ? '/' : c);
  }

  std::vector<std::string_view> segments;
  std::string_view rest = decoded;
  // Taken from the decoded text before it is split: "/docs/" becomes "/docs/index.html", while
  // "/docs" is tried as a file first.
  const bool folder = rest.empty() || rest.back() == '/';
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // A ".." at the root is dropped, so "/../a" gives "/a".
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }

  std::string key;
  for (auto segment : segments) {
    key += '/';
    key += segment;
  }
  // For example, "/a/./b/" gives "/a/b/index.html", and an empty path gives "/index.html".
  if (folder || segments.empty()) {
    key += '/';
    key += kIndex;
  }
  return key;
}

AssetLookup resolve_asset_key(const AssetArchive& archive, std::string_view url_path) {
  std::string key = normalize_asset_path(url_path);
  if (key.empty()) return {std::string(kRootIndex), true};
  if (archive.compressed(key)) return {key, false};
  // For a key of "/docs", this tries "/docs/index.html".
  std::string folder_index = key + "/" + std::string(kIndex);
  if (archive.compressed(folder_index)) return {folder_index, false};
  return {std::string(kRootIndex), true};
}

}  // namespace ovra
