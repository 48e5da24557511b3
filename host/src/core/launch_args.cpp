/*
 * Classifies start arguments one at a time with launch_arg_kind. It uses scheme_of to tell URLs
 * from paths and file_uri_path to accept only local file URIs. classify_launch_args turns the
 * accepted files into absolute paths with absolute_path, and takes deep links as filter_deep_links
 * returns them.
 */
#include "launch_args.h"

#include "deep_link.h"
#include "text_util.h"

namespace ovra {
namespace {

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme of a URL-looking argument, or empty. One letter before the
// colon is not taken for a scheme: that is how a drive or a short file name
// looks, never a URL the desktop hands to us.
std::string_view scheme_of(std::string_view arg) {
  size_t colon = arg.find(':');
  // colon < 2 excludes "C:foo" (colon at 1) but accepts "ab:x"; the scheme must start with a
  // letter and use only scheme characters up to the first colon.
  if (colon == std::string_view::npos || colon < 2) return {};
  char first = arg[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return {};
  for (size_t i = 1; i < colon; ++i) {
    if (!is_scheme_char(arg[i])) return {};
  }
  return arg.substr(0, colon);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool has_control_or_nul(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

LaunchArgKind launch_arg_kind(std::string_view arg, std::span<const std::string_view> schemes) {
  // An argument with any control byte or over 4096 bytes is dropped before parsing.
  if (arg.empty() || arg.size() > kMaxLaunchPathLength || has_control_or_nul(arg)) return LaunchArgKind::Ignored;
  std::string_view scheme = scheme_of(arg);
  if (!scheme.empty()) {
    if (iequals(scheme, "file")) return file_uri_path(arg) ? LaunchArgKind::File : LaunchArgKind::Ignored;
    const std::vector<std::string> one{std::string(arg)};
    // Any other scheme is a deep link only when filter_deep_links keeps it for the given schemes.
    return filter_deep_links(one, schemes).empty() ? LaunchArgKind::Ignored : LaunchArgKind::DeepLink;
  }
  // Options are for the host (and GTK has taken its own); none is a file.
  if (arg.front() == '-') return LaunchArgKind::Ignored;
  return LaunchArgKind::File;
}

LaunchArgs classify_launch_args(const std::vector<std::string>& args, std::string_view cwd,
                                std::span<const std::string_view> schemes) {
  LaunchArgs sorted;
  sorted.deep_links = filter_deep_links(args, schemes);
  for (const auto& arg : args) {
    if (sorted.files.size() == kMaxLaunchFiles) break;
    if (launch_arg_kind(arg, schemes) != LaunchArgKind::File) continue;
    // The dereference holds because a URL argument is File only when file_uri_path gave a value,
    // and that path starts with '/'.
    std::string path = scheme_of(arg).empty() ? arg : *file_uri_path(arg);
    if (path.front() != '/' && (cwd.empty() || cwd.front() != '/')) continue;
    sorted.files.push_back(absolute_path(path, cwd));
  }
  return sorted;
}

std::optional<std::string> file_uri_path(std::string_view uri) {
  constexpr std::string_view kPrefix = "file://";
  if (uri.size() < kPrefix.size() || !iequals(uri.substr(0, kPrefix.size()), kPrefix)) return std::nullopt;
  std::string_view rest = uri.substr(kPrefix.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !iequals(host, "localhost")) return std::nullopt;
  std::string_view encoded = rest.substr(slash);
  // A query or fragment has no meaning for a local file.
  if (encoded.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    if (i + 2 >= encoded.size()) return std::nullopt;
    int high = hex_value(encoded[i + 1]);
    int low = hex_value(encoded[i + 2]);
    // An encoded NUL (%00) is refused. Other escapes decode to one byte each, e.g. "%2F" to '/'
    // and "%C3%A9" to two UTF-8 bytes.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // The limit applies to the decoded path as well as to the argument.
  if (path.size() > kMaxLaunchPathLength) return std::nullopt;
  return path;
}

std::string absolute_path(std::string_view path, std::string_view cwd) {
  if (path.starts_with('/')) return std::string(path);
  std::string joined(cwd);
  // cwd "/home/u" with "b.epub" gives "/home/u/b.epub"; a trailing slash on cwd is not doubled.
  if (!joined.ends_with('/')) joined += '/';
  return joined + std::string(path);
}

}  // namespace ovra
