#include "desktop_entry.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "host_protocol.h"
#include "identity.h"

namespace ovra {
namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool safe_key_part(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f || c == '=' || c == '[' || c == ']') return false;
  }
  return true;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

bool is_group_header(std::string_view line) {
  line = trim(line);
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

std::string scheme_handler_desktop_file_name() { return std::string(kIdentifier) + "-handler.desktop"; }

std::string scheme_handler_mime_type() { return "x-scheme-handler/" + std::string(kDeepLinkScheme); }

std::string quote_exec_argument(std::string_view arg) {
  // Quoting rule first: inside double quotes, '"', '`', '$' and '\' take a
  // backslash. Then the string-value escapes apply to the whole value, which
  // doubles every backslash again and spells out line breaks and tabs.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '%':
        out += "%%";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::vector<std::string_view> book_mime_types() {
  std::vector<std::string_view> types;
  for (const auto& type : protocol::kBookFileTypes) {
    for (auto mime : type.mime_types) {
      if (std::find(types.begin(), types.end(), mime) == types.end()) types.push_back(mime);
    }
  }
  return types;
}

namespace {

// The scheme first, then every book type: "Open with" in a file manager
// offers the app for any of them, and a link of the scheme still starts it.
std::string mime_type_line() {
  std::string line = "MimeType=" + scheme_handler_mime_type() + ";";
  for (auto mime : book_mime_types()) line += std::string(mime) + ";";
  return line + "\n";
}

// %U: file managers hand over several files at once, as file: URIs (which
// also reach files outside the local file system's paths, such as mounted
// shares); a deep link arrives the same way, as one URL.
std::string exec_line(std::string_view exec_path) { return "Exec=" + quote_exec_argument(exec_path) + " %U\n"; }

}  // namespace

std::string scheme_handler_desktop_entry(std::string_view exec_path) {
  std::string out;
  out += "[Desktop Entry]\n";
  out += "Type=Application\n";
  out += "Name=" + std::string(kProductName) + "\n";
  out += exec_line(exec_path);
  out += "Terminal=false\n";
  out += "NoDisplay=true\n";
  out += mime_type_line();
  return out;
}

std::string application_desktop_file_name() { return std::string(kIdentifier) + ".desktop"; }

std::string application_desktop_entry(std::string_view exec_path) {
  const std::string id(kIdentifier);
  std::string out;
  out += "[Desktop Entry]\n";
  out += "Type=Application\n";
  out += "Name=" + std::string(kProductName) + "\n";
  out += "GenericName=Reader and language learning\n";
  out += "Comment=Read, listen and learn languages in your own library\n";
  out += exec_line(exec_path);
  out += "Icon=" + id + "\n";
  out += "Terminal=false\n";
  out += "Categories=Education;Languages;\n";
  out += mime_type_line();
  out += "StartupNotify=true\n";
  out += "StartupWMClass=" + id + "\n";
  return out;
}

std::string set_default_in_mimeapps(std::string_view existing_contents, std::string_view mime,
                                    std::string_view desktop_file) {
  if (!safe_key_part(mime) || !safe_key_part(desktop_file) || trim(mime) != mime) {
    return std::string(existing_contents);
  }
  const std::string line_for_mime = std::string(mime) + "=" + std::string(desktop_file);
  std::vector<std::string> lines;
  for (auto line : split_lines(existing_contents)) lines.emplace_back(line);

  // A file may repeat a group; readers merge them, so the key is set in
  // every copy of the group and added to the first when absent.
  bool in_group = false;
  bool replaced = false;
  std::optional<size_t> first_group_end;
  std::optional<size_t> last_in_first_group;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (is_group_header(line)) {
      if (in_group && !first_group_end) first_group_end = i;
      in_group = trim(line) == kDefaultGroup;
      if (in_group && !first_group_end && !last_in_first_group) last_in_first_group = i;
      continue;
    }
    if (!in_group) continue;
    if (!first_group_end && !trim(line).empty()) last_in_first_group = i;
    size_t eq = line.find('=');
    if (eq != std::string_view::npos && trim(line.substr(0, eq)) == mime) {
      lines[i] = line_for_mime;
      replaced = true;
    }
  }
  if (!replaced) {
    if (last_in_first_group) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*last_in_first_group + 1), line_for_mime);
    } else {
      while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
      if (!lines.empty()) lines.emplace_back();
      lines.emplace_back(kDefaultGroup);
      lines.push_back(line_for_mime);
    }
  }
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

}  // namespace ovra
