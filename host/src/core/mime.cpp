/*
 * Picks a Content-Type for a served file. mime_type_for looks the extension up in kByExtension and
 * falls back to sniff_mime_type. That checks a list of file signatures, then an HTML prefix, then
 * whether the start reads as UTF-8 text. Anything left becomes application/octet-stream.
 */
#include "mime.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text_util.h"

namespace ovra {
namespace {

constexpr std::string_view kUtf8 = "; charset=utf-8";
constexpr std::string_view kOctetStream = "application/octet-stream";

struct MimeRow {
  std::string_view extension;
  std::string_view type;
  // Rows marked text get "; charset=utf-8" appended to their type.
  bool text;
};

constexpr std::array kByExtension = {
    MimeRow{"html", "text/html", true},
    MimeRow{"htm", "text/html", true},
    MimeRow{"js", "text/javascript", true},
    MimeRow{"mjs", "text/javascript", true},
    MimeRow{"css", "text/css", true},
    MimeRow{"json", "application/json", true},
    MimeRow{"map", "application/json", true},
    MimeRow{"webmanifest", "application/manifest+json", true},
    MimeRow{"txt", "text/plain", true},
    MimeRow{"md", "text/markdown", true},
    MimeRow{"csv", "text/csv", true},
    MimeRow{"tsv", "text/tab-separated-values", true},
    MimeRow{"xml", "application/xml", true},
    MimeRow{"svg", "image/svg+xml", true},
    MimeRow{"wasm", "application/wasm", false},
    MimeRow{"png", "image/png", false},
    MimeRow{"jpg", "image/jpeg", false},
    MimeRow{"jpeg", "image/jpeg", false},
    MimeRow{"gif", "image/gif", false},
    MimeRow{"webp", "image/webp", false},
    MimeRow{"avif", "image/avif", false},
    MimeRow{"ico", "image/x-icon", false},
    MimeRow{"bmp", "image/bmp", false},
    MimeRow{"woff", "font/woff", false},
    MimeRow{"woff2", "font/woff2", false},
    MimeRow{"ttf", "font/ttf", false},
    MimeRow{"otf", "font/otf", false},
    MimeRow{"pfb", "application/x-font-type1", false},
    MimeRow{"bcmap", "application/octet-stream", false},
    MimeRow{"bin", "application/octet-stream", false},
    MimeRow{"dat", "application/octet-stream", false},
    MimeRow{"onnx", "application/octet-stream", false},
    MimeRow{"mp3", "audio/mpeg", false},
    MimeRow{"ogg", "audio/ogg", false},
    MimeRow{"oga", "audio/ogg", false},
    MimeRow{"opus", "audio/ogg", false},
    MimeRow{"wav", "audio/wav", false},
    MimeRow{"m4a", "audio/mp4", false},
    MimeRow{"mp4", "video/mp4", false},
    MimeRow{"webm", "video/webm", false},
    MimeRow{"gz", "application/gzip", false},
    MimeRow{"zip", "application/zip", false},
    MimeRow{"pdf", "application/pdf", false},
    MimeRow{"epub", "application/epub+zip", false},
};

bool starts_with(std::span<const std::byte> content, std::string_view prefix, size_t at = 0) {
  return content.size() >= at + prefix.size() && std::memcmp(content.data() + at, prefix.data(), prefix.size()) == 0;
}

// Valid UTF-8 without control characters other than whitespace. A sequence
// cut by the end of the sniffed window still counts as text.
bool looks_like_utf8_text(std::span<const std::byte> content) {
  const size_t n = content.size();
  size_t i = 0;
  while (i < n) {
    auto c = static_cast<unsigned char>(content[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f) return false;
      ++i;
      continue;
    }
    // The lead byte gives the sequence length: e.g. 0xC3 starts 2 bytes, 0xE2 3 and 0xF0 4. A
    // stray continuation byte (0x80 to 0xBF) gives 0 and fails.
    size_t len = (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would exceed U+10FFFF,
    // so they are refused.
    if (len == 0 || c == 0xc0 || c == 0xc1 || c > 0xf4) return false;
    for (size_t k = 1; k < len; ++k) {
      // A sequence running past the window's end is accepted, since the 8192-byte cut can split a
      // character.
      if (i + k >= n) return true;
      if ((static_cast<unsigned char>(content[i + k]) & 0xc0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

std::string sniff_mime_type(std::span<const std::byte> content) {
  if (starts_with(content, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts_with(content, "\xff\xd8\xff")) return "image/jpeg";
  if (starts_with(content, "GIF87a") || starts_with(content, "GIF89a")) return "image/gif";
  // WebP has "RIFF" at 0 and "WEBP" at offset 8, after the 4-byte RIFF size field.
  if (starts_with(content, "RIFF") && starts_with(content, "WEBP", 8)) return "image/webp";
  if (starts_with(content, "%PDF-")) return "application/pdf";
  // The wasm signature starts with a NUL byte, so its length is given explicitly; a plain literal
  // would stop at that byte.
  if (starts_with(content, std::string_view("\0asm", 4))) return "application/wasm";
  if (starts_with(content, "\x1f\x8b")) return "application/gzip";
  if (starts_with(content, "PK\x03\x04")) return "application/zip";
  if (starts_with(content, "wOF2")) return "font/woff2";
  if (starts_with(content, "wOFF")) return "font/woff";

  // Only the first 8192 bytes are examined for text, so binary data further on does not stop a
  // file counting as text.
  auto window = content.first(std::min<size_t>(content.size(), 8192));
  if (window.empty()) return {};
  // A UTF-8 byte order mark and leading whitespace are skipped for the HTML check only; the UTF-8
  // check still runs over the whole window.
  size_t start = starts_with(window, "\xef\xbb\xbf") ? 3 : 0;
  while (start < window.size()) {
    auto c = static_cast<char>(window[start]);
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') break;
    ++start;
  }
  // 14 characters is exactly the length of "<!doctype html", the longer prefix, so "<HTML>" and
  // "<!DOCTYPE HTML>" both match after lowercasing.
  std::string head(reinterpret_cast<const char*>(window.data()) + start, std::min<size_t>(window.size() - start, 14));
  head = ascii_lower(head);
  if (head.starts_with("<!doctype html") || head.starts_with("<html")) return "text/html; charset=utf-8";
  if (looks_like_utf8_text(window)) return "text/plain; charset=utf-8";
  return {};
}

std::string mime_type_for(std::string_view path, std::span<const std::byte> content) {
  // Only the last path component is searched for an extension, so "a.d/file" has none, and a
  // trailing dot ("file.") also leaves the type to sniffing.
  std::string_view name =
      path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot + 1 < name.size()) {
    std::string ext = ascii_lower(name.substr(dot + 1));
    for (const auto& row : kByExtension) {
      // E.g. "Cover.JPG" gives "image/jpeg" and "index.html" gives "text/html; charset=utf-8". An
      // unlisted extension, such as "bashrc" in ".bashrc", falls through to sniffing.
      if (row.extension == ext) return std::string(row.type) + (row.text ? std::string(kUtf8) : std::string());
    }
  }
  std::string sniffed = sniff_mime_type(content);
  // Empty content sniffs to an empty string and so ends as application/octet-stream.
  return sniffed.empty() ? std::string(kOctetStream) : sniffed;
}

}  // namespace ovra
