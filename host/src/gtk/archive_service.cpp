/*
 * Keeps opened archives in a map from a rising resource id to a shared Handle that carries the
 * reader, a busy flag, a cancel flag and a last-use time. open() and read() run the archive work
 * through run_on_worker and finish on the main loop in a callback that holds the state only
 * weakly, so a callback arriving after the service is destroyed returns without calling done. The
 * busy flag keeps the main loop and the idle sweep away from a reader that a worker holds. The
 * cancel flag is how close() and the destructor tell a running worker to stop.
 */
#include "archive_service.h"

#include <gio/gio.h>

#include <atomic>
#include <map>
#include <utility>

#include "worker.h"

namespace ovra {

namespace {

using Clock = std::chrono::steady_clock;

// Sweep period; an unused archive therefore goes between 120 and about 150 seconds after its last
// use, unless an open() or read() sweeps first.
constexpr guint kSweepIntervalSeconds = 30;

Error cancelled_error() { return make_error(ErrorCode::Cancelled, "The archive was closed"); }

}  // namespace

struct ArchiveService::Handle {
  uint64_t rid = 0;
  // Set on close; the worker's reader stops at its next input block.
  std::atomic<bool> cancel{false};
  // While busy a worker owns the reader and the main loop leaves it alone.
  bool busy = false;
  std::unique_ptr<ArchiveReader> reader;
  // Refreshed whenever a worker's completion runs; it is compared against kIdleLifetime only while
  // the handle is not busy.
  Clock::time_point last_used = Clock::now();
};

struct ArchiveService::State {
  std::map<uint64_t, std::shared_ptr<Handle>> handles;
  uint64_t next_rid = 1;
  guint sweep_timer = 0;

  // Sets cancel before erasing, so a worker that still holds the handle through its own shared_ptr
  // sees it; the Handle lives until that worker's completion releases it.
  void drop(std::map<uint64_t, std::shared_ptr<Handle>>::iterator it) {
    it->second->cancel = true;
    handles.erase(it);
  }

  void drop_idle() {
    auto now = Clock::now();
    for (auto it = handles.begin(); it != handles.end();) {
      auto next = std::next(it);
      // next is taken before drop(), because erasing invalidates it.
      if (!it->second->busy && now - it->second->last_used > kIdleLifetime) drop(it);
      it = next;
    }
  }

  void schedule_sweep() {
    if (sweep_timer) return;
    sweep_timer = g_timeout_add_seconds(
        kSweepIntervalSeconds,
        [](gpointer data) -> gboolean {
          auto* state = static_cast<State*>(data);
          state->drop_idle();
          // The timer keeps running while anything is open; otherwise it clears sweep_timer so
          // that schedule_sweep() can start a fresh timer later.
          if (!state->handles.empty()) return G_SOURCE_CONTINUE;
          state->sweep_timer = 0;
          return G_SOURCE_REMOVE;
        },
        this);
  }
};

ArchiveService::ArchiveService() : state_(std::make_shared<State>()) {}

ArchiveService::~ArchiveService() {
  if (state_->sweep_timer) g_source_remove(state_->sweep_timer);
  // Only flags the handles: workers stop at their next input block, and their completions find the
  // weak pointer expired.
  for (auto& [rid, handle] : state_->handles) handle->cancel = true;
}

void ArchiveService::open(std::string bytes, OpenDone done) {
  // Sweeping first frees the slots of abandoned archives before the limit is checked.
  state_->drop_idle();
  if (state_->handles.size() >= kMaxOpenArchives) {
    return done(make_error(ErrorCode::Unavailable, "Too many archives are open"));
  }
  auto handle = std::make_shared<Handle>();
  handle->rid = state_->next_rid++;
  // Busy from the start, so the sweep cannot drop the entry before its reader exists.
  handle->busy = true;
  state_->handles.emplace(handle->rid, handle);
  state_->schedule_sweep();

  auto input = std::make_shared<const std::string>(std::move(bytes));
  // Filled by the worker lambda and read by the completion, which runs after the worker has
  // finished.
  auto outcome = std::make_shared<std::optional<Result<std::unique_ptr<ArchiveReader>>>>();
  run_on_worker([handle, input, outcome] { outcome->emplace(ArchiveReader::open(input, {}, &handle->cancel)); },
                [weak = std::weak_ptr(state_), handle, outcome, done = std::move(done)] {
                  auto state = weak.lock();
                  if (!state) return;
                  handle->busy = false;
                  handle->last_used = Clock::now();
                  // While the handle is busy only close() can set cancel, and close() has already
                  // erased the entry, so the caller just gets Cancelled.
                  if (handle->cancel) return done(cancelled_error());
                  auto& opened = **outcome;
                  if (!opened.ok()) {
                    // A failed open frees its slot at once instead of waiting for the sweep.
                    state->handles.erase(handle->rid);
                    return done(opened.error());
                  }
                  handle->reader = std::move(opened).value();
                  done(Opened{handle->rid, handle->reader->listing()});
                });
}

void ArchiveService::read(uint64_t rid, size_t index, ReadDone done) {
  state_->drop_idle();
  auto it = state_->handles.find(rid);
  if (it == state_->handles.end()) return done(make_error(ErrorCode::NotFound, "Unknown archive"));
  std::shared_ptr<Handle> handle = it->second;
  if (handle->busy) return done(make_error(ErrorCode::Unavailable, "The archive is busy with another read"));
  handle->busy = true;

  auto outcome = std::make_shared<std::optional<Result<std::string>>>();
  run_on_worker([handle, index, outcome] { outcome->emplace(handle->reader->read(index)); },
                [weak = std::weak_ptr(state_), handle, outcome, done = std::move(done)] {
                  if (!weak.lock()) return;
                  handle->busy = false;
                  handle->last_used = Clock::now();
                  if (handle->cancel) return done(cancelled_error());
                  done(std::move(**outcome));
                });
}

// Does not wait for a busy worker; its completion later reports Cancelled to the reader's caller.
Result<void> ArchiveService::close(uint64_t rid) {
  auto it = state_->handles.find(rid);
  if (it == state_->handles.end()) return make_error(ErrorCode::NotFound, "Unknown archive");
  state_->drop(it);
  return {};
}

}  // namespace ovra
