/*
 * Decides whether a path names a book that may be imported, and reads it. check_book_file resolves
 * the path, stats it, checks its name and size and test-opens it, then returns either the resolved
 * file or the first problem it finds. read_book_file later reads that path whole, checking the
 * file type and the size cap again on the open descriptor, because the file may have changed
 * between the two calls.
 */
#include "book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "text_util.h"

namespace ovra {

bool is_book_file_name(std::string_view name) {
  std::string lower = ascii_lower(name);
  // Checked before the single-extension test, where the last extension would only be "zip".
  if (lower.ends_with(".fb2.zip")) return true;
  size_t dot = lower.rfind('.');
  // A dot that only appears in a directory name, as in "dir.d/book", is not an extension.
  if (dot == std::string::npos || lower.find('/', dot) != std::string::npos) return false;
  std::string_view extension = std::string_view(lower).substr(dot + 1);
  for (const auto& type : protocol::kBookFileTypes) {
    if (type.extension == extension) return true;
  }
  return false;
}

BookFileCheck check_book_file(const std::string& path, uint64_t max_bytes) {
  // When given null, realpath allocates its result with malloc, so it is released with free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) {
    // The errno comes from realpath: permission denied maps to Unreadable, and any other failure
    // to Missing.
    if (errno == EACCES) return LaunchFileProblem::Unreadable;
    return LaunchFileProblem::Missing;
  }
  struct stat info {};
  if (::stat(resolved.get(), &info) != 0) return LaunchFileProblem::Missing;
  // Directories, devices and other non-regular files are refused.
  if (!S_ISREG(info.st_mode)) return LaunchFileProblem::NotAFile;
  // Judged by the name given, which is the one the user sees: a link named
  // "book.epub" to a file without an extension is still that book.
  if (!is_book_file_name(path)) return LaunchFileProblem::Unsupported;
  if (static_cast<uint64_t>(info.st_size) > max_bytes) return LaunchFileProblem::TooLarge;
  // Opening and closing the file shows it is readable now, without holding a descriptor open.
  int fd = ::open(resolved.get(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LaunchFileProblem::Unreadable;
  ::close(fd);
  return BookFile{resolved.get(), static_cast<uint64_t>(info.st_size)};
}

Result<std::string> read_book_file(const std::string& path, uint64_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return make_error(ErrorCode::NotFound, "The file is gone");
    return make_error(ErrorCode::Io, std::string("The file cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return make_error(ErrorCode::InvalidArgument, "The file is no longer a regular file");
  }
  std::string bytes;
  // The reservation is capped at max_bytes, so a huge st_size cannot cause an allocation larger
  // than the cap.
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), max_bytes)));
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      return make_error(ErrorCode::Io, std::string("The file cannot be read: ") + std::strerror(error));
    }
    if (got == 0) break;
    // The cap holds for what is read, not what stat said: the file may grow.
    if (bytes.size() + static_cast<size_t>(got) > max_bytes) {
      ::close(fd);
      return make_error(ErrorCode::TooLarge, "The file is larger than the limit");
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

std::string_view launch_file_problem_name(LaunchFileProblem problem) {
  // Indexes the name table by the enum's underlying value.
  return protocol::kLaunchFileProblemNames[static_cast<size_t>(problem)];
}

}  // namespace ovra
