// Ovra's desktop host: the process, its window and the native services the
// web application uses. Start-up only wires; see gtk/app.cpp.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app.h"
#include "identity.h"

int main(int argc, char** argv) {
  // The program name becomes the window class (X11) and app id (Wayland),
  // which the desktop matches with the installed desktop entry.
  g_set_prgname(std::string(ovra::kIdentifier).c_str());
  if (!gtk_init_check(&argc, &argv)) {
    std::puts("Ovra needs a graphical display. Run it under Xvfb: xvfb-run -a build/ovra");
    return 1;
  }
  ovra::AppOptions options;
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
