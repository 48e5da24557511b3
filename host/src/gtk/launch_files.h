// Book files named on the command line, of this start or a forwarded one,
// waiting for the page to open them. The page never names a path: it takes
// the waiting files as opaque tokens (or the reason a file cannot be opened)
// and reads a token's bytes once, parked in the blob store like any body.
// So the page gains no way to read other files than those the user named.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "blob_store.h"
#include "book_file.h"
#include "result.h"

namespace ovra {

class LaunchFiles {
 public:
  // Files offered to the page and not read yet; older ones are dropped
  // beyond this, so a page that never reads cannot grow the list.
  static constexpr size_t kMaxOffered = 64;

  using ReadDone = std::function<void(Result<std::string>)>;

  explicit LaunchFiles(BlobStore& downloads, uint64_t max_bytes = kMaxBookFileBytes);
  ~LaunchFiles();
  LaunchFiles(const LaunchFiles&) = delete;
  LaunchFiles& operator=(const LaunchFiles&) = delete;

  // Checks each absolute path and queues it, or its problem, for the page.
  void add(const std::vector<std::string>& paths);

  // The queued files, each handed out once and in order: {token, name, size}
  // for a file to read, {name, problem} for one that cannot be opened.
  nlohmann::json take();

  // Reads the file of a token taken before (once; the token is then spent)
  // on a worker thread and answers with the blob token of its bytes.
  void read(std::string_view token, ReadDone done);

 private:
  struct Waiting {
    std::string name;  // the file's name, for showing (valid UTF-8)
    std::string token;
    LaunchFileProblem problem{};
    uint64_t size = 0;
  };
  struct Offered {
    std::string token;
    std::string path;
  };

  BlobStore& downloads_;
  uint64_t max_bytes_;
  std::vector<Waiting> waiting_;
  std::vector<Offered> offered_;
  // Cleared when the service goes, so a read finishing later answers no one.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ovra
