// The archive linked into the executable. This file is compiled into the
// ovra_assets target together with the assembly that includes the packed
// blob, so ovra_core itself never needs the blob.
#include <cstdio>

#include "asset_archive.h"

extern "C" {
extern const unsigned char ovra_assets_start[];
extern const unsigned char ovra_assets_end[];
}

namespace ovra {

const AssetArchive& AssetArchive::embedded() {
  static const AssetArchive archive = [] {
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(ovra_assets_start),
                                     static_cast<size_t>(ovra_assets_end - ovra_assets_start));
    auto opened = AssetArchive::open(bytes);
    if (!opened) {
      std::fprintf(stderr, "ovra: embedded %s\n", opened.error().message.c_str());
      return AssetArchive();
    }
    return opened.value();
  }();
  return archive;
}

}  // namespace ovra
