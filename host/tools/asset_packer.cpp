// ovra_asset_packer <folder> <archive>: packs the built web application
// into the archive the executable embeds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "asset_pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <archive>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[2];
  const auto started = std::chrono::steady_clock::now();
  ovra::PackStats stats;
  auto archive = ovra::pack_directory(argv[1], 0, &stats);
  if (!archive) {
    std::fprintf(stderr, "asset packer: %s\n", archive.error().message.c_str());
    return 1;
  }

  // Write beside the target and rename, so an interrupted run never leaves
  // a half-written archive that looks up to date.
  const std::filesystem::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.value().data()),
              static_cast<std::streamsize>(archive.value().size()));
    if (!out.flush()) {
      std::fprintf(stderr, "asset packer: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, output, ec);
  if (ec) {
    std::fprintf(stderr, "asset packer: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    return 1;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("asset packer: %zu files, %zu bytes -> %zu bytes in %lld ms\n", stats.files, stats.input_bytes,
              stats.output_bytes, static_cast<long long>(ms.count()));
  return 0;
}
