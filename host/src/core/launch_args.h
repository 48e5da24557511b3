// Sorts the arguments of a start into what the app acts on: deep links of
// its own scheme, and files to open as books (plain paths, relative to the
// start's working directory, or file: URIs as file managers pass them).
// Everything else (options, other schemes, remote file URIs) is dropped.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// More than a file manager hands over for one "Open with"; the rest is left out.
inline constexpr size_t kMaxLaunchFiles = 32;
inline constexpr size_t kMaxLaunchPathLength = 4096;

struct LaunchArgs {
  std::vector<std::string> deep_links;
  std::vector<std::string> files;  // absolute paths, not yet resolved
};

enum class LaunchArgKind { DeepLink, File, Ignored };

// What one argument is. An argument is a URL when it starts with a scheme
// name of two or more characters and a colon; a path that looks like one
// ("notes:1.txt") must be given as "./notes:1.txt".
LaunchArgKind launch_arg_kind(std::string_view arg, std::span<const std::string_view> schemes);

// Classifies every argument, in order. cwd is the directory relative paths
// are read against; when it is not absolute, relative paths are dropped.
LaunchArgs classify_launch_args(const std::vector<std::string>& args, std::string_view cwd,
                                std::span<const std::string_view> schemes);

// The local path of a "file:" URI ("file:///p" or "file://localhost/p"),
// percent-decoded; nullopt for another host, a relative path, an encoded NUL
// or a malformed escape.
std::optional<std::string> file_uri_path(std::string_view uri);

// path read against cwd. Steps such as ".." are left for the file system to
// resolve: across a symbolic link only it knows where they lead.
std::string absolute_path(std::string_view path, std::string_view cwd);

}  // namespace ovra
