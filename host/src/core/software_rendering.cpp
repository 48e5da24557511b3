#include "software_rendering.h"

#include <system_error>

namespace ovra {

bool has_render_node(const std::filesystem::path& dri_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

const std::vector<std::pair<std::string_view, std::string_view>>& software_rendering_environment() {
  static const std::vector<std::pair<std::string_view, std::string_view>> environment = {
      // The DMA-BUF renderer probes EGL and GBM in this process before the
      // first view exists; without a GPU that probe alone takes 100-200 ms.
      {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
      // Paint with Skia on the CPU instead of on llvmpipe.
      {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1"},
      // The render node WebKit hands its web process. Unset, this process
      // asks EGL for it, and that loads Mesa and LLVM here (60-100 ms of CPU
      // while the web process starts) only to learn there is none. A path
      // that names no DRM device gives the web process the same answer.
      {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"},
  };
  return environment;
}

}  // namespace ovra
