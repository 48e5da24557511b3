/*
 * Checks each command-line path once in add, queuing a display entry for take() and, for a usable
 * file, a token-to-path pair that read() consumes once. read loads the bytes on a worker thread
 * and parks them in the downloads blob store, answering with that blob's token. The shared alive_
 * flag lets a worker result that arrives after destruction answer no one. Both lists keep at most
 * kMaxOffered entries, dropping the oldest.
 */
#include "launch_files.h"

#include <glib.h>

#include <algorithm>
#include <optional>
#include <variant>

#include "worker.h"

namespace ovra {

LaunchFiles::LaunchFiles(BlobStore& downloads, uint64_t max_bytes) : downloads_(downloads), max_bytes_(max_bytes) {}

// The completion lambdas hold their own copy of the flag, so they can still see it after this
// object is gone.
LaunchFiles::~LaunchFiles() { *alive_ = false; }

void LaunchFiles::add(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    // File names need not be UTF-8; the page gets a readable form.
    g_autofree char* display = g_filename_display_basename(path.c_str());
    // An empty token marks a problem entry for take().
    Waiting item{display, {}, {}, 0};
    auto checked = check_book_file(path, max_bytes_);
    if (auto* file = std::get_if<BookFile>(&checked)) {
      item.token = random_token();
      item.size = file->size;
      offered_.push_back({item.token, file->path});
      // Dropping the oldest offer means its token can no longer be read.
      if (offered_.size() > kMaxOffered) offered_.erase(offered_.begin());
    } else {
      item.problem = std::get<LaunchFileProblem>(checked);
    }
    waiting_.push_back(std::move(item));
  }
  // With 70 entries waiting, the first 6 are dropped.
  if (waiting_.size() > kMaxOffered) waiting_.erase(waiting_.begin(), waiting_.end() - kMaxOffered);
}

nlohmann::json LaunchFiles::take() {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& item : waiting_) {
    if (item.token.empty()) {
      files.push_back({{"name", item.name}, {"problem", launch_file_problem_name(item.problem)}});
    } else {
      files.push_back({{"token", item.token}, {"name", item.name}, {"size", item.size}});
    }
  }
  waiting_.clear();
  return files;
}

void LaunchFiles::read(std::string_view token, ReadDone done) {
  auto it = std::find_if(offered_.begin(), offered_.end(), [token](const Offered& o) { return o.token == token; });
  if (it == offered_.end()) return done(make_error(ErrorCode::NotFound, "No file waits under this token"));
  // The token is erased before the read starts, so it is spent even if the read fails.
  std::string path = std::move(it->path);
  offered_.erase(it);
  // Shared slot that carries the worker's result to the completion callback.
  auto outcome = std::make_shared<std::optional<Result<std::string>>>();
  run_on_worker([path, max = max_bytes_, outcome] { outcome->emplace(read_book_file(path, max)); },
                [alive = alive_, &downloads = downloads_, outcome, done = std::move(done)] {
                  if (!*alive) return;
                  auto& bytes = **outcome;
                  if (!bytes.ok()) return done(bytes.error());
                  auto blob = downloads.put(std::move(bytes).value());
                  // put yields no token when the store is full.
                  if (!blob) return done(make_error(ErrorCode::Unavailable, "Too many bodies waiting to be read"));
                  done(std::move(*blob));
                });
}

}  // namespace ovra
