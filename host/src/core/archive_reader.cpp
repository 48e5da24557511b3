#include "archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "archive_entry_path.h"
#include "text_util.h"

namespace ovra {

using Clock = std::chrono::steady_clock;

struct ArchiveReader::Input {
  std::shared_ptr<const std::string> bytes;
  size_t offset = 0;
  const std::atomic<bool>* cancel = nullptr;
  Clock::time_point deadline;

  bool cancelled() const { return cancel && cancel->load(); }
  bool timed_out() const { return Clock::now() > deadline; }
};

namespace {

// libarchive asks for input a block at a time; each request is where a
// cancellation or an expired pass is noticed, so a block is kept small
// enough that even a maximally compressed one decodes in well under a second.
constexpr size_t kInputBlockBytes = 64u << 10;
constexpr size_t kOutputChunkBytes = 256u << 10;

using Input = ArchiveReader::Input;

la_ssize_t read_input(struct archive* handle, void* data, const void** buffer) {
  auto* input = static_cast<Input*>(data);
  if (input->cancelled() || input->timed_out()) {
    archive_set_error(handle, ECANCELED, "Reading the archive was stopped");
    return -1;
  }
  const std::string& bytes = *input->bytes;
  size_t count = std::min(kInputBlockBytes, bytes.size() - input->offset);
  *buffer = bytes.data() + input->offset;
  input->offset += count;
  return static_cast<la_ssize_t>(count);
}

la_int64_t skip_input(struct archive*, void* data, la_int64_t request) {
  auto* input = static_cast<Input*>(data);
  if (request <= 0) return 0;
  auto count = std::min(static_cast<uint64_t>(request), static_cast<uint64_t>(input->bytes->size() - input->offset));
  input->offset += count;
  return static_cast<la_int64_t>(count);
}

la_int64_t seek_input(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* input = static_cast<Input*>(data);
  auto size = static_cast<la_int64_t>(input->bytes->size());
  la_int64_t base = whence == SEEK_CUR ? static_cast<la_int64_t>(input->offset) : whence == SEEK_END ? size : 0;
  if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
  input->offset = static_cast<size_t>(base + offset);
  return base + offset;
}

// Hard links and symbolic links carry no bytes of their own, and directories
// and devices are not files: only regular files are listed.
bool is_listed_file(struct archive_entry* entry) {
  return archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr;
}

std::string_view raw_name(struct archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
  if (const char* raw = archive_entry_pathname(entry)) return raw;
  return {};
}

// libarchive reads no encrypted data and says so in its error text; archives
// whose headers are encrypted fail before any entry is seen, so that text is
// the only sign of them ("The archive header is encrypted, but currently not
// supported" for 7z, "RAR encryption support unavailable." for RAR).
bool mentions_encryption(const char* message) {
  return message && ascii_lower(message).find("encrypt") != std::string::npos;
}

std::string limit_text(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

void ArchiveReader::ArchiveFree::operator()(struct archive* handle) const { archive_read_free(handle); }

ArchiveReader::ArchiveReader(std::shared_ptr<const std::string> bytes, ArchiveLimits limits,
                             const std::atomic<bool>* cancel)
    : input_(std::make_unique<Input>()), limits_(limits) {
  input_->bytes = std::move(bytes);
  input_->cancel = cancel;
}

ArchiveReader::~ArchiveReader() = default;

Result<std::unique_ptr<ArchiveReader>> ArchiveReader::open(std::shared_ptr<const std::string> bytes,
                                                           ArchiveLimits limits, const std::atomic<bool>* cancel) {
  if (!bytes) return make_error(ErrorCode::InvalidArgument, "No archive bytes were given");
  std::unique_ptr<ArchiveReader> reader(new ArchiveReader(std::move(bytes), limits, cancel));
  reader->input_->deadline = Clock::now() + limits.max_pass_time;
  if (auto listed = reader->list_entries(); !listed.ok()) return listed.error();
  return reader;
}

Error ArchiveReader::failure(std::string_view what) const {
  if (input_->cancelled()) return make_error(ErrorCode::Cancelled, "Reading the archive was cancelled");
  if (input_->timed_out()) {
    return make_error(ErrorCode::TooLarge,
                      "The archive takes too long to read (over " +
                          std::to_string(std::chrono::ceil<std::chrono::seconds>(limits_.max_pass_time).count()) +
                          " s)");
  }
  const char* message = pass_ ? archive_error_string(pass_.get()) : nullptr;
  // Asking a reader whose open failed about encryption crashes libarchive
  // (3.6): it has no format to ask.
  bool has_encrypted = pass_opened_ && archive_read_has_encrypted_entries(pass_.get()) > 0;
  if (has_encrypted || mentions_encryption(message)) {
    return make_error(ErrorCode::Encrypted, "The archive is password-protected");
  }
  return make_error(ErrorCode::InvalidArgument, std::string(what) + ": " + (message ? message : "unknown error"));
}

Result<void> ArchiveReader::start_pass() {
  pass_.reset(archive_read_new());
  pass_opened_ = false;
  if (!pass_) return make_error(ErrorCode::Internal, "libarchive could not start a reader");
  struct archive* handle = pass_.get();
  // The formats comic archives come in; ZIP because many ".cbr" files are
  // ZIP archives under another name.
  archive_read_support_format_rar(handle);
  archive_read_support_format_rar5(handle);
  archive_read_support_format_7zip(handle);
  archive_read_support_format_zip(handle);
  input_->offset = 0;
  next_header_ = 0;
  archive_read_set_callback_data(handle, input_.get());
  archive_read_set_read_callback(handle, read_input);
  archive_read_set_skip_callback(handle, skip_input);
  archive_read_set_seek_callback(handle, seek_input);
  if (archive_read_open1(handle) != ARCHIVE_OK) {
    Error error = failure("The archive could not be opened");
    pass_.reset();
    return error;
  }
  pass_opened_ = true;
  return {};
}

Result<void> ArchiveReader::list_entries() {
  if (auto started = start_pass(); !started.ok()) return started;
  std::unordered_set<std::string> seen;
  for (;;) {
    struct archive_entry* entry = nullptr;
    int status = archive_read_next_header(pass_.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) return failure("The archive could not be read");
    size_t index = next_header_++;
    if (index >= limits_.max_entries) {
      return make_error(ErrorCode::TooLarge,
                        "The archive has more than " + std::to_string(limits_.max_entries) + " entries");
    }
    if (!is_listed_file(entry)) continue;
    auto path = normalize_entry_path(raw_name(entry));
    if (!path || !seen.insert(*path).second) continue;
    ArchiveEntryInfo info;
    info.index = index;
    info.path = std::move(*path);
    if (archive_entry_size_is_set(entry))
      info.size = static_cast<uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry)));
    info.encrypted = archive_entry_is_encrypted(entry) != 0;
    listing_.encrypted = listing_.encrypted || info.encrypted;
    listing_.entries.push_back(std::move(info));
  }
  listing_.encrypted = listing_.encrypted || archive_read_has_encrypted_entries(pass_.get()) > 0;
  pass_.reset();
  return {};
}

Result<std::string> ArchiveReader::read(size_t index) {
  auto found = std::lower_bound(listing_.entries.begin(), listing_.entries.end(), index,
                                [](const ArchiveEntryInfo& entry, size_t wanted) { return entry.index < wanted; });
  if (found == listing_.entries.end() || found->index != index) {
    return make_error(ErrorCode::NotFound, "The archive lists no file with index " + std::to_string(index));
  }
  const ArchiveEntryInfo& entry = *found;
  if (entry.encrypted) return make_error(ErrorCode::Encrypted, "The archive is password-protected");
  if (entry.size && *entry.size > limits_.max_entry_bytes) {
    return make_error(ErrorCode::TooLarge, entry.path + " is larger than " + limit_text(limits_.max_entry_bytes));
  }

  input_->deadline = Clock::now() + limits_.max_pass_time;
  if (!pass_ || next_header_ > index) {
    if (auto started = start_pass(); !started.ok()) return started.error();
  }
  for (;;) {
    struct archive_entry* header = nullptr;
    int status = archive_read_next_header(pass_.get(), &header);
    if (status == ARCHIVE_EOF || status < ARCHIVE_WARN) {
      Error error = status == ARCHIVE_EOF
                        ? make_error(ErrorCode::InvalidArgument, "The archive ended before " + entry.path)
                        : failure("The archive could not be read");
      pass_.reset();
      return error;
    }
    if (next_header_++ == index) break;
    if (auto passed = pass_over(header); !passed.ok()) {
      pass_.reset();
      return passed.error();
    }
  }
  auto bytes = read_data(entry);
  if (!bytes.ok()) pass_.reset();
  return bytes;
}

Result<void> ArchiveReader::pass_over(struct archive_entry* header) {
  // libarchive (3.6) loses its place in a solid 7z block when it skips a
  // large entry itself, so entries on the way are decoded and dropped. Data
  // it cannot decode, because it is encrypted, is skipped unread.
  if (archive_entry_is_encrypted(header)) {
    if (archive_read_data_skip(pass_.get()) != ARCHIVE_OK) return failure("The archive could not be read");
    return {};
  }
  scratch_.resize(kOutputChunkBytes);
  for (;;) {
    la_ssize_t count = archive_read_data(pass_.get(), scratch_.data(), scratch_.size());
    if (count == 0) return {};
    if (count < 0) return failure("The archive could not be read");
  }
}

Result<std::string> ArchiveReader::read_data(const ArchiveEntryInfo& entry) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(std::min(entry.size.value_or(0), limits_.max_entry_bytes)));
  for (;;) {
    // One byte beyond what is left is enough to tell that a limit is passed.
    uint64_t entry_room = limits_.max_entry_bytes - bytes.size();
    uint64_t total_room =
        extracted_bytes_ < limits_.max_extracted_bytes ? limits_.max_extracted_bytes - extracted_bytes_ : 0;
    size_t want = static_cast<size_t>(std::min<uint64_t>({kOutputChunkBytes, entry_room + 1, total_room + 1}));
    size_t start = bytes.size();
    bytes.resize(start + want);
    la_ssize_t count = archive_read_data(pass_.get(), bytes.data() + start, want);
    bytes.resize(start + static_cast<size_t>(std::max<la_ssize_t>(count, 0)));
    if (count == 0) break;
    if (count < 0) return failure("The archive could not be read at " + entry.path);
    extracted_bytes_ += static_cast<uint64_t>(count);
    if (static_cast<uint64_t>(count) > total_room) {
      return make_error(ErrorCode::TooLarge,
                        "The archive holds more than " + limit_text(limits_.max_extracted_bytes) + " to extract");
    }
    if (static_cast<uint64_t>(count) > entry_room) {
      return make_error(ErrorCode::TooLarge, entry.path + " is larger than " + limit_text(limits_.max_entry_bytes));
    }
  }
  return bytes;
}

}  // namespace ovra
