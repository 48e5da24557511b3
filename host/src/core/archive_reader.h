// Reads RAR (4 and 5), 7z and ZIP archives held in memory with libarchive:
// lists their regular files and returns the bytes of one at a time. The
// archive comes from the user and is treated as hostile: the number of
// entries, the bytes taken out of it and the time a pass may run are capped,
// and password protection is reported as its own error rather than as a
// broken archive.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "result.h"

struct archive;
struct archive_entry;

namespace ovra {

// Comic archives hold a few hundred pages; ten thousand headers is far
// beyond any real one and still lists in moments.
inline constexpr size_t kMaxArchiveEntries = 10'000;
// One page, or one entry of any kind the page asks for.
inline constexpr uint64_t kMaxArchiveEntryBytes = 128ull << 20;
// Everything one archive may hand out, re-reads included: the page holds
// all of it at once while it builds the converted book.
inline constexpr uint64_t kMaxArchiveExtractedBytes = 512ull << 20;
// One listing or one read. Decompression is driven by the input it consumes,
// so this also stops an archive whose tiny input expands without end.
inline constexpr std::chrono::seconds kMaxArchivePassTime{60};

struct ArchiveLimits {
  size_t max_entries = kMaxArchiveEntries;
  uint64_t max_entry_bytes = kMaxArchiveEntryBytes;
  uint64_t max_extracted_bytes = kMaxArchiveExtractedBytes;
  std::chrono::steady_clock::duration max_pass_time = kMaxArchivePassTime;
};

struct ArchiveEntryInfo {
  size_t index = 0;              // the entry's position among all the archive's headers
  std::string path;              // normalised (archive_entry_path.h)
  std::optional<uint64_t> size;  // as the header states it, when it does
  bool encrypted = false;
};

struct ArchiveListing {
  // libarchive saw password-protected data somewhere in the archive.
  bool encrypted = false;
  // Regular files only, in archive order. A path that does not normalise is
  // left out, and so is a later entry with a path already listed.
  std::vector<ArchiveEntryInfo> entries;
};

class ArchiveReader {
 public:
  // Lists the archive in one pass. Fails with Encrypted when its headers are
  // password-protected, TooLarge past a limit, Cancelled once *cancel is set,
  // and InvalidArgument for anything that is not a readable archive of the
  // accepted formats. cancel, when given, must outlive the reader.
  static Result<std::unique_ptr<ArchiveReader>> open(std::shared_ptr<const std::string> bytes,
                                                     ArchiveLimits limits = {},
                                                     const std::atomic<bool>* cancel = nullptr);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  const ArchiveListing& listing() const { return listing_; }

  // The bytes of the listed entry with this index. Reading entries in
  // archive order continues one pass, which matters for solid archives where
  // an entry can only be decoded after everything before it; going back
  // starts a new pass. Fails with NotFound for an index that is not listed,
  // Encrypted for protected data and TooLarge past a limit.
  Result<std::string> read(size_t index);

  uint64_t extracted_bytes() const { return extracted_bytes_; }

  // The state libarchive's input callbacks work on; public for them only.
  struct Input;

 private:
  ArchiveReader(std::shared_ptr<const std::string> bytes, ArchiveLimits limits, const std::atomic<bool>* cancel);

  Result<void> start_pass();
  Result<void> list_entries();
  Result<void> pass_over(struct archive_entry* header);
  Result<std::string> read_data(const ArchiveEntryInfo& entry);
  Error failure(std::string_view what) const;

  struct ArchiveFree {
    void operator()(struct archive* handle) const;
  };

  std::unique_ptr<Input> input_;
  ArchiveLimits limits_;
  std::unique_ptr<struct archive, ArchiveFree> pass_;
  bool pass_opened_ = false;
  size_t next_header_ = 0;  // the index the pass's next header will have
  uint64_t extracted_bytes_ = 0;
  std::string scratch_;  // where entries passed over are decoded
  ArchiveListing listing_;
};

}  // namespace ovra
