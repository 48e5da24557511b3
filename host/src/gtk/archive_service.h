// Comic archives the page has handed over for reading. Opening one lists it
// and keeps it under a resource id with a reader positioned where the last
// read ended, so the page can take its files one by one in archive order at
// the cost of a single pass; a solid archive decoded anew for each file would
// cost a pass per file. All libarchive work runs on worker threads.
#pragma once

#include <glib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive_reader.h"

namespace ovra {

class ArchiveService {
 public:
  // Each open archive holds its bytes (an upload of up to 256 MiB); the
  // page converts one archive at a time.
  static constexpr size_t kMaxOpenArchives = 4;
  // An archive the page forgot to close, for instance because it was
  // reloaded in the middle of an import, is dropped after this long unused.
  static constexpr std::chrono::seconds kIdleLifetime{120};

  struct Opened {
    uint64_t rid;
    ArchiveListing listing;
  };
  using OpenDone = std::function<void(Result<Opened>)>;
  using ReadDone = std::function<void(Result<std::string>)>;

  ArchiveService();
  // Stops the work in flight; its callbacks are not called.
  ~ArchiveService();
  ArchiveService(const ArchiveService&) = delete;
  ArchiveService& operator=(const ArchiveService&) = delete;

  void open(std::string bytes, OpenDone done);
  // One read at a time per archive: a second one while the first runs fails
  // with Unavailable.
  void read(uint64_t rid, size_t index, ReadDone done);
  // Drops the archive; a read in flight ends with Cancelled.
  Result<void> close(uint64_t rid);

 private:
  struct Handle;
  struct State;

  std::shared_ptr<State> state_;
};

}  // namespace ovra
