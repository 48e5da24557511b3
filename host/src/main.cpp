// Ovra's desktop host: the process, its window and the native services the
// web application uses. Start-up only wires; see gtk/app.cpp.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app.h"
#include "desktop_entry.h"
#include "identity.h"
#include "software_rendering.h"

namespace {

// Switches for scripts/install.sh, answered before any display is needed, so
// the installed files follow the same rules as the ones the app writes.
//   --print-app-id                 the identifier (icon and entry names)
//   --print-desktop-entry <path>   the menu entry for the executable at path
// Returns the exit status, or -1 when the arguments are not such a switch.
int print_install_facts(int argc, char** argv) {
  if (argc < 2) return -1;
  std::string_view command = argv[1];
  if (command == "--print-app-id" && argc == 2) {
    std::printf("%s\n", std::string(ovra::kIdentifier).c_str());
    return 0;
  }
  if (command == "--print-desktop-entry") {
    if (argc != 3) {
      std::fputs("Usage: ovra --print-desktop-entry <installed executable path>\n", stderr);
      return 2;
    }
    std::fputs(ovra::application_desktop_entry(argv[2]).c_str(), stdout);
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = print_install_facts(argc, argv); status >= 0) return status;
  // The program name becomes the window class (X11) and app id (Wayland),
  // which the desktop matches with the installed desktop entry.
  g_set_prgname(std::string(ovra::kIdentifier).c_str());
  // Decided before WebKit starts: it reads these switches once, and its
  // helper processes inherit them.
  bool gpu = ovra::has_render_node("/dev/dri");
  if (!gpu) {
    for (const auto& [name, value] : ovra::software_rendering_environment()) {
      g_setenv(std::string(name).c_str(), std::string(value).c_str(), FALSE);
    }
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::puts("Ovra needs a graphical display. Run it under Xvfb: xvfb-run -a build/ovra");
    return 1;
  }
  ovra::AppOptions options;
  options.gpu = gpu;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--automation") {
      options.automation = true;
    } else {
      options.args.push_back(std::move(arg));
    }
  }
  return ovra::run_app(options);
}
