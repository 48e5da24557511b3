// How the webview should draw on a machine without a GPU. Without a DRM
// render node Mesa falls back to llvmpipe, and WebKit's GPU paths (the
// DMA-BUF renderer, GPU painting, accelerated compositing) then cost more
// than they save: start-up loses half a second to compiling GL shaders on
// the CPU and every frame goes through an emulated GPU.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

// True when dri_dir (normally /dev/dri) holds a render node ("renderD128").
bool has_render_node(const std::filesystem::path& dri_dir);

// WebKit's environment switches for drawing on the CPU, as name and value.
// Set them before WebKit starts, and only where the user has not set them.
const std::vector<std::pair<std::string_view, std::string_view>>& software_rendering_environment();

}  // namespace ovra
