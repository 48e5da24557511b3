/*
 * Tests mime_type_for, which picks a Content-Type from the path's extension regardless of case. It
 * inspects the content's leading bytes only when the extension is missing or unknown. Text types
 * carry a UTF-8 charset, and anything unrecognised is application/octet-stream.
 */
#include "mime.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace ovra {
namespace {

using testing::as_bytes;
using namespace std::string_literals;

TEST(Mime, ExtensionDecidesRegardlessOfContent) {
  struct Case {
    std::string_view path;
    std::string_view type;
  };
  const Case cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/static/app.4f2a.js", "text/javascript; charset=utf-8"},
      {"/static/worker.mjs", "text/javascript; charset=utf-8"},
      {"/static/style.CSS", "text/css; charset=utf-8"},
      {"/data/list.json", "application/json; charset=utf-8"},
      {"/manifest.webmanifest", "application/manifest+json; charset=utf-8"},
      {"/library/index.txt", "text/plain; charset=utf-8"},
      {"/icon.svg", "image/svg+xml; charset=utf-8"},
      {"/feed.xml", "application/xml; charset=utf-8"},
      {"/ort/ort-wasm-simd.wasm", "application/wasm"},
      {"/icon.png", "image/png"},
      {"/a.jpg", "image/jpeg"},
      {"/a.JPEG", "image/jpeg"},
      {"/a.gif", "image/gif"},
      {"/a.webp", "image/webp"},
      {"/a.avif", "image/avif"},
      {"/favicon.ico", "image/x-icon"},
      {"/fonts/a.woff", "font/woff"},
      {"/fonts/a.woff2", "font/woff2"},
      {"/fonts/a.ttf", "font/ttf"},
      {"/fonts/a.otf", "font/otf"},
      {"/cmaps/UniJIS-UTF16-H.bcmap", "application/octet-stream"},
      {"/sounds/ding.mp3", "audio/mpeg"},
      {"/sounds/ding.ogg", "audio/ogg"},
      {"/sounds/ding.wav", "audio/wav"},
      {"/models/ocr.onnx", "application/octet-stream"},
      {"/dict/base.dat.gz", "application/gzip"},
      {"/docs/guide.pdf", "application/pdf"},
      {"/books/sample.epub", "application/epub+zip"},
  };
  // The content is a PNG, to show that a known extension wins.
  const std::string png = "\x89PNG\r\n\x1a\n....";
  for (const auto& c : cases) EXPECT_EQ(mime_type_for(c.path, as_bytes(png)), c.type) << c.path;
}

TEST(Mime, UnknownExtensionsSniffTheContent) {
  struct Case {
    std::string_view name;
    std::string content;
    std::string_view type;
  };
  // Sniffing matches the signatures named in each case. A RIFF header counts as WebP only with the
  // WEBP tag, and HTML is still found after a byte-order mark and whitespace. Text must be valid
  // UTF-8 without NUL bytes, and overlong encodings are refused.
  const Case cases[] = {
      {"png", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"jpeg", "\xff\xd8\xff\xe0rest", "image/jpeg"},
      {"gif", "GIF89a....", "image/gif"},
      {"webp", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"riff but not webp", "RIFF\x10\0\0\0WAVEfmt \x01"s, "application/octet-stream"},
      {"pdf", "%PDF-1.7\n", "application/pdf"},
      {"wasm", std::string("\0asm\x01\0\0\0", 8), "application/wasm"},
      {"gzip", "\x1f\x8b\x08\0"s, "application/gzip"},
      {"zip", "PK\x03\x04rest", "application/zip"},
      {"doctype", "\xef\xbb\xbf\n  <!DOCTYPE HTML><html>", "text/html; charset=utf-8"},
      {"html tag", "<html lang=en>", "text/html; charset=utf-8"},
      {"utf-8 text", "Привет, 世界\n\ttab", "text/plain; charset=utf-8"},
      {"text cut inside a character", std::string(8191, 'a') + "\xe4\xb8\x96", "text/plain; charset=utf-8"},
      {"invalid utf-8", "caf\xe9 au lait", "application/octet-stream"},
      {"overlong encoding", "\xc0\xaf", "application/octet-stream"},
      {"control characters", std::string("ab\0cd", 5), "application/octet-stream"},
      {"empty", "", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    // No extension, an unknown one, a trailing dot and a leading-dot name all fall through to
    // sniffing.
    for (std::string_view path : {"/noext", "/file.unknownext", "/trailing.", "/.hidden"}) {
      EXPECT_EQ(mime_type_for(path, as_bytes(c.content)), c.type) << c.name << " at " << path;
    }
  }
}

TEST(Mime, DotInAFolderNameIsNotAnExtension) {
  // Only the last path component's extension counts. LICENSE has none, so v1.2 is ignored and the
  // words sniff as text, and blob under v1.js sniffs as PNG rather than JavaScript.
  EXPECT_EQ(mime_type_for("/v1.2/LICENSE", as_bytes("plain words")), "text/plain; charset=utf-8");
  EXPECT_EQ(mime_type_for("/v1.js/blob", as_bytes("\x89PNG\r\n\x1a\n")), "image/png");
}

}  // namespace
}  // namespace ovra
