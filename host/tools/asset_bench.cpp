// ovra_asset_bench [archive]: how fast the scheme handler's core work runs,
// looking up every asset and decompressing it, over the embedded archive or
// the given file. Prints uncompressed megabytes per second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "asset_archive.h"

namespace {

constexpr int kWarmupRounds = 2;
constexpr int kRounds = 9;

std::vector<std::byte> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(chars.size());
  std::transform(chars.begin(), chars.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::byte> file;
  ovra::AssetArchive archive = ovra::AssetArchive::embedded();
  if (argc > 1) {
    file = read_file(argv[1]);
    auto opened = ovra::AssetArchive::open(file);
    if (!opened) {
      std::fprintf(stderr, "asset bench: %s\n", opened.error().message.c_str());
      return 1;
    }
    archive = opened.value();
  }
  const auto keys = archive.keys();
  if (keys.empty()) {
    std::fprintf(stderr, "asset bench: the archive is empty\n");
    return 1;
  }

  std::vector<double> rates;
  size_t total = 0;
  for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
    total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& key : keys) {
      auto data = archive.read(key);
      if (!data) {
        std::fprintf(stderr, "asset bench: %s\n", data.error().message.c_str());
        return 1;
      }
      total += data.value().size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (round >= kWarmupRounds) rates.push_back(static_cast<double>(total) / 1e6 / seconds);
  }
  std::sort(rates.begin(), rates.end());
  // The slowest round stands in for p95 at this sample size.
  std::printf("asset_lookup_decompress median %.1f MB/s p95 %.1f MB/s (%zu assets, %.2f MB per round)\n",
              rates[rates.size() / 2], rates.front(), keys.size(), static_cast<double>(total) / 1e6);
  return 0;
}
