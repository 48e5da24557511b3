// Ovra's desktop host: the process, its window and the native services the
// web application uses. Start-up only wires; see gtk/app.cpp.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app.h"
#include "identity.h"
#include "software_rendering.h"

int main(int argc, char** argv) {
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
