/*
 * Turns a folder into an asset archive: pack_directory walks the folder, keys each regular file by
 * its relative path, and compresses every file with Brotli at the quality brotli_quality_for
 * picks. Compression runs on a small pool of threads that share one atomic counter. Each result is
 * written to its own slot, so the output bytes depend only on the folder's contents. The entries
 * then go to write_asset_archive, and the optional PackStats is filled in along the way.
 */
#include "asset_pack.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "asset_archive_writer.h"

namespace ovra {
namespace fs = std::filesystem;
namespace {

Result<std::vector<std::byte>> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file and a read that fails partway both come back as Io errors naming the path.
  if (!in) return make_error(ErrorCode::Io, "cannot open " + path.string());
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return make_error(ErrorCode::Io, "cannot read " + path.string());
  std::vector<std::byte> out(chars.size());
  std::transform(chars.begin(), chars.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
  return out;
}

}  // namespace

// Suffix checks come first: "logo.png" gets 5 at any size. A 200 KiB "app.js" falls in the second
// band and gets 10, and a 6 MiB one gets 7.
int brotli_quality_for(std::string_view key, size_t size) {
  static constexpr std::string_view kCompressedFormats[] = {
      ".png", ".jpg",  ".jpeg", ".gif", ".webp", ".avif", ".woff2", ".gz",   ".br",
      ".zip", ".epub", ".mp3",  ".ogg", ".opus", ".m4a",  ".mp4",   ".webm",
  };
  for (auto ext : kCompressedFormats) {
    if (key.ends_with(ext)) return 5;
  }
  if (size <= (128u << 10)) return 11;
  if (size <= (512u << 10)) return 10;
  if (size <= (4u << 20)) return 9;
  return 7;
}

Result<std::vector<std::byte>> brotli_compress(std::span<const std::byte> input, int quality) {
  size_t capacity = BrotliEncoderMaxCompressedSize(input.size());
  // If the bound comes back as zero, the buffer falls back to the input size plus 1 KiB.
  if (capacity == 0) capacity = input.size() + 1024;
  std::vector<std::byte> out(capacity);
  size_t out_size = out.size();
  // On success out_size is lowered to the bytes actually written, and the resize below trims the
  // buffer to that.
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                             reinterpret_cast<const uint8_t*>(input.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return make_error(ErrorCode::Internal, "Brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

Result<std::vector<std::byte>> pack_directory(const fs::path& root, unsigned threads, PackStats* stats) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return make_error(ErrorCode::NotFound, "not a folder: " + root.string());

  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Symlinks are skipped even when they point at regular files, so nothing outside root is
    // packed through a link.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    files.push_back(it->path());
  }
  if (ec) return make_error(ErrorCode::Io, "cannot walk " + root.string() + ": " + ec.message());
  // Sorting makes entry order, and so the archive bytes, independent of the order the directory
  // walk returns files in.
  std::sort(files.begin(), files.end());

  std::vector<ArchiveEntry> entries(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    // For example, root/js/app.js becomes "/js/app.js" on every platform, because generic_string
    // uses forward slashes.
    entries[i].key = "/" + files[i].lexically_relative(root).generic_string();
  }

  // Each worker takes the next file, largest first so the slow ones do not
  // end up alone at the tail; results land in their own slot, so the order
  // of completion cannot change the output.
  std::vector<size_t> order(files.size());
  std::vector<uintmax_t> sizes(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    order[i] = i;
    // Sizes only steer the scheduling order; the entries keep the sorted path order.
    sizes[i] = fs::file_size(files[i], ec);
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
  std::vector<std::optional<Error>> errors(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each fetch of next hands a distinct index to exactly one thread, so no two threads touch the
    // same slot of entries or errors.
    for (size_t n = next++; n < files.size(); n = next++) {
      const size_t i = order[n];
      auto raw = read_bytes(files[i]);
      if (!raw) {
        errors[i] = raw.error();
        continue;
      }
      // The archive records uncompressed sizes as uint32_t, so anything over 4 GiB minus one byte
      // is refused.
      if (raw.value().size() > 0xffffffffu) {
        errors[i] = make_error(ErrorCode::InvalidArgument, "file too large: " + files[i].string());
        continue;
      }
      auto packed = brotli_compress(raw.value(), brotli_quality_for(entries[i].key, raw.value().size()));
      if (!packed) {
        errors[i] = packed.error();
        continue;
      }
      entries[i].uncompressed_size = static_cast<uint32_t>(raw.value().size());
      entries[i].compressed = std::move(packed).value();
    }
  };
  unsigned count = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  // The pool never exceeds the file count, and an empty folder still gets one thread; for example,
  // 8 cores and 3 files give 3 threads.
  count = static_cast<unsigned>(std::min<size_t>(count, std::max<size_t>(files.size(), 1)));
  std::vector<std::jthread> pool;
  // The calling thread is the last worker, so only count minus 1 threads are started.
  for (unsigned t = 1; t < count; ++t) pool.emplace_back(work);
  work();
  // Destroying the jthreads joins them, so every slot is final before the errors are read.
  pool.clear();
  // The reported error is the first one in sorted path order, not the first to occur, so failures
  // are reported the same way on every run.
  for (auto& error : errors) {
    if (error) return *error;
  }

  if (stats) {
    stats->files = entries.size();
    stats->input_bytes = 0;
    for (const auto& e : entries) stats->input_bytes += e.uncompressed_size;
  }
  auto archive = write_asset_archive(std::move(entries));
  if (archive && stats) stats->output_bytes = archive.value().size();
  return archive;
}

}  // namespace ovra
