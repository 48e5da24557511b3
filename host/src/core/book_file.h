// Whether a file named on the command line may be handed to the page as a
// book: it resolves to a regular file the user can read, of a kind the
// library imports, no larger than the page can take in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host_protocol.h"
#include "result.h"

namespace ovra {

using protocol::LaunchFileProblem;

// The page reads a book whole into memory to hash and store it, and the
// bytes wait in the host's parked-bytes store on the way; a book file is far
// smaller, so anything above this is refused rather than risked.
inline constexpr uint64_t kMaxBookFileBytes = 512ull << 20;

struct BookFile {
  std::string path;  // resolved: absolute, without symbolic links
  uint64_t size = 0;
};

using BookFileCheck = std::variant<BookFile, LaunchFileProblem>;

// True when the name ends in an extension the library imports (any case),
// or in ".fb2.zip", which it reads as a zipped FictionBook.
bool is_book_file_name(std::string_view name);

// Resolves path and checks it; max_bytes is the size cap.
BookFileCheck check_book_file(const std::string& path, uint64_t max_bytes = kMaxBookFileBytes);

// Reads a checked file whole, checking again as it opens it: the file may
// have been replaced or grown since. A file that is gone fails with
// NotFound, one past max_bytes (or no longer a regular file) with TooLarge
// or InvalidArgument, a read error with Io.
Result<std::string> read_book_file(const std::string& path, uint64_t max_bytes = kMaxBookFileBytes);

std::string_view launch_file_problem_name(LaunchFileProblem problem);

}  // namespace ovra
