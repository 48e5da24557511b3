// Text builders for the desktop's files: the application's menu entry
// (written by scripts/install.sh through `ovra --print-desktop-entry`), the
// hidden handler entry registering the deep-link scheme, and the
// default-application line in "mimeapps.list". Writing the files is the GTK
// layer's job, or the install script's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// "<identifier>-handler.desktop".
std::string scheme_handler_desktop_file_name();

// "x-scheme-handler/ovra".
std::string scheme_handler_mime_type();

// The media types of every kind of file the library imports, each once.
std::vector<std::string_view> book_mime_types();

// A hidden application entry that opens "ovra:" URLs and book files with
// the executable; it is made the default for the scheme only.
std::string scheme_handler_desktop_entry(std::string_view exec_path);

// "<identifier>.desktop".
std::string application_desktop_file_name();

// The menu entry of an installed executable, which also opens "ovra:" URLs
// and book files.
std::string application_desktop_entry(std::string_view exec_path);

// The argument as the Exec key needs it: double-quoted, with the quoting
// and string escapes of the Desktop Entry format and "%" doubled.
std::string quote_exec_argument(std::string_view arg);

// Returns existing_contents with mime's default set to desktop_file in the
// "[Default Applications]" group: an existing line for mime is replaced,
// otherwise one is added, creating the group when missing. Every other
// group, key and comment is kept. Inputs that would break the file (line
// breaks, "=", "[" or "]" in mime or desktop_file, or empty ones) leave the
// contents unchanged.
std::string set_default_in_mimeapps(std::string_view existing_contents, std::string_view mime,
                                    std::string_view desktop_file);

}  // namespace ovra
