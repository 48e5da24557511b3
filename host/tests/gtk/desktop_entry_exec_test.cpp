// The Exec line is read back the way the desktop reads it: GLib's key file
// parser undoes the string escapes, "%%" is a literal percent sign and %U
// the files or links, and the rest is split by shell quoting rules.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop_entry.h"

namespace ovra {
namespace {

std::string launched_program(const std::string& entry) {
  g_autoptr(GKeyFile) file = g_key_file_new();
  if (!g_key_file_load_from_data(file, entry.c_str(), entry.size(), G_KEY_FILE_NONE, nullptr)) return "<unreadable>";
  g_autofree char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
  if (!exec) return "<no Exec>";
  std::string expanded;
  for (const char* c = exec; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      expanded += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 'U') {
      ++c;
    } else {
      expanded += *c;
    }
  }
  int argc = 0;
  g_auto(GStrv) argv = nullptr;
  if (!g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr) || argc != 1) return "<not one argument>";
  return argv[0];
}

TEST(DesktopEntry, ExecReadsBackAsTheExecutablePath) {
  const char* paths[] = {
      "/opt/Ovra/ovra",           "/home/u/My Apps/ovra", "/home/u/\"q\"/ovra", "/home/u/$HOME/`x`/ovra",
      "/home/u/back\\slash/ovra", "/home/u/100%/ovra %u", "/home/u/it's/ovra",  "/home/u/tab\there/ovra",
  };
  for (const char* path : paths) {
    EXPECT_EQ(launched_program(application_desktop_entry(path)), path);
    EXPECT_EQ(launched_program(scheme_handler_desktop_entry(path)), path);
  }
}

}  // namespace
}  // namespace ovra
