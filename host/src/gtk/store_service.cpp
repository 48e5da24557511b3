/*
 * Keeps named key/value stores in memory and writes them out on a GIO worker thread. changed bumps
 * a store's generation and, with auto-save on, restarts a debounce timer. The timer or save calls
 * start_save, which copies the store into a SaveJob and runs at most one write per store at a
 * time. on_saved records what was written, answers the callers, and starts the next write if
 * changes or callers queued meanwhile. save_all_now writes synchronously at quit, and the shared
 * WriteGate stops a late worker write from replacing it with older data.
 */
#include "store_service.h"

#include <gio/gio.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace ovra {

namespace {

// Orders the writes of one file between the worker and a save at quit: a
// write never lands after a newer one, whichever thread gets there last.
struct WriteGate {
  std::mutex lock;
  uint64_t written_generation = 0;
  bool any_written = false;

  template <class Write>
  Result<void> write(uint64_t generation, Write&& write_file) {
    std::lock_guard guard(lock);
    // An older snapshot arriving after a newer write is skipped and reported as success, while an
    // equal generation is written again. Example: quit writes generation 5, then a worker holding
    // generation 4 finishes and writes nothing.
    if (any_written && generation < written_generation) return {};
    auto written = write_file();
    if (written.ok()) {
      // Only a successful write moves the mark, so a failed write does not block a later one of
      // the same generation.
      written_generation = generation;
      any_written = true;
    }
    return written;
  }
};

}  // namespace

struct StoreService::OpenStore {
  StoreService* owner;
  uint64_t rid;
  KvStore store;
  guint auto_save_ms;
  guint timer = 0;
  // Each change bumps the generation; a save records the generation it
  // wrote, so a change made while a save runs is not mistaken for saved.
  uint64_t generation = 0;
  uint64_t saved_generation = 0;
  bool saving = false;
  bool save_again = false;
  std::vector<SaveDone> waiting;    // answered when the save in flight ends
  std::vector<SaveDone> next_save;  // answered by the save after that
  // Shared with every SaveJob, so worker writes and save_all_now take the same lock.
  std::shared_ptr<WriteGate> gate = std::make_shared<WriteGate>();

  ~OpenStore() {
    if (timer) g_source_remove(timer);
  }
  bool unsaved() const { return generation != saved_generation; }
};

namespace {

struct SaveJob {
  KvStore snapshot;
  uint64_t generation;
  std::shared_ptr<WriteGate> gate;
  // on_saved casts this back to reach the store's state after the write.
  std::shared_ptr<void> open;  // keeps the store entry alive
};

}  // namespace

StoreService::StoreService(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

StoreService::~StoreService() {
  save_all_now();
  // Pending timers and save completions check owner, so clearing it stops them from starting saves
  // on a destroyed service.
  for (auto& [rid, open] : stores_) open->owner = nullptr;
}

Result<uint64_t> StoreService::load(std::string_view name, KvStore::Json defaults, guint auto_save_ms) {
  auto path = resolve_store_path(data_dir_, name);
  if (!path) return path.error();
  for (const auto& [rid, open] : stores_) {
    // Two names that resolve to the same file share one entry and one id.
    if (open->store.path() == path.value()) return rid;
  }
  if (stores_.size() >= kMaxOpenStores) return make_error(ErrorCode::Unavailable, "Too many open stores");
  std::error_code ignored;
  std::filesystem::create_directories(data_dir_, ignored);
  auto store = KvStore::load(path.value(), std::move(defaults));
  if (!store) return store.error();
  // Ids start at 1 and are never reused.
  uint64_t rid = next_rid_++;
  stores_.emplace(rid, std::make_shared<OpenStore>(OpenStore{this,
                                                             rid,
                                                             std::move(store).value(),
                                                             auto_save_ms,
                                                             0,
                                                             0,
                                                             0,
                                                             false,
                                                             false,
                                                             {},
                                                             {},
                                                             std::make_shared<WriteGate>()}));
  return rid;
}

std::optional<uint64_t> StoreService::find_by_name(std::string_view name) const {
  auto path = resolve_store_path(data_dir_, name);
  if (!path) return std::nullopt;
  for (const auto& [rid, open] : stores_) {
    if (open->store.path() == path.value()) return rid;
  }
  return std::nullopt;
}

Result<KvStore*> StoreService::store(uint64_t rid) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) return make_error(ErrorCode::NotFound, "Unknown store");
  return &it->second->store;
}

void StoreService::changed(uint64_t rid) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) return;
  OpenStore& open = *it->second;
  ++open.generation;
  if (open.auto_save_ms == 0) return;
  // Debounce: a burst of changes is written once, shortly after the last.
  if (open.timer) g_source_remove(open.timer);
  open.timer = g_timeout_add_full(
      G_PRIORITY_DEFAULT, open.auto_save_ms,
      [](gpointer data) -> gboolean {
        // The timer holds only a weak reference, so it keeps no store alive. Its box is deleted by
        // the destroy notify when the source ends or is removed.
        auto open = static_cast<std::weak_ptr<OpenStore>*>(data)->lock();
        if (open && open->owner) {
          // Cleared first because returning G_SOURCE_REMOVE ends the source, and its id must not
          // be removed a second time later.
          open->timer = 0;
          open->owner->start_save(open);
        }
        return G_SOURCE_REMOVE;
      },
      new std::weak_ptr<OpenStore>(it->second),
      [](gpointer data) { delete static_cast<std::weak_ptr<OpenStore>*>(data); });
}

Result<void> StoreService::reload(uint64_t rid) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) return make_error(ErrorCode::NotFound, "Unknown store");
  OpenStore& open = *it->second;
  auto reloaded = open.store.reload();
  if (!reloaded.ok()) return reloaded;
  if (open.timer) g_source_remove(std::exchange(open.timer, 0));
  // The memory now matches the file, so the store counts as saved and the auto-save timer is
  // dropped.
  open.saved_generation = open.generation;
  return {};
}

void StoreService::save(uint64_t rid, SaveDone done) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) return done(make_error(ErrorCode::NotFound, "Unknown store"));
  const OpenStorePtr& open = it->second;
  if (open->timer) g_source_remove(std::exchange(open->timer, 0));
  (open->saving ? open->next_save : open->waiting).push_back(std::move(done));
  start_save(open);
}

void StoreService::start_save(const OpenStorePtr& open) {
  // Only one write per store runs at a time; a request made meanwhile is remembered and started by
  // on_saved.
  if (open->saving) {
    open->save_again = true;
    return;
  }
  open->saving = true;
  // The worker writes a copy, so the page can keep changing the store.
  auto* job = new SaveJob{open->store, open->generation, open->gate, open};
  GTask* task = g_task_new(nullptr, nullptr, &StoreService::on_saved, job);
  // No destroy function is given: on_saved takes ownership of the job through its own user data.
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<SaveJob*>(data);
    auto saved = job->gate->write(job->generation, [job] { return job->snapshot.save(); });
    if (saved.ok()) {
      g_task_return_boolean(task, TRUE);
    } else {
      g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_FAILED, "%s", saved.error().message.c_str());
    }
  });
  g_object_unref(task);
}

void StoreService::on_saved(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SaveJob> job(static_cast<SaveJob*>(data));
  auto open = std::static_pointer_cast<OpenStore>(job->open);
  g_autoptr(GError) error = nullptr;
  bool ok = g_task_propagate_boolean(G_TASK(result), &error);
  open->saving = false;
  Result<void> outcome;
  if (ok) {
    // max stops an older write from lowering a higher mark set meanwhile by reload or
    // save_all_now.
    open->saved_generation = std::max(open->saved_generation, job->generation);
  } else {
    g_warning("Saving a store failed: %s", error->message);
    outcome = make_error(ErrorCode::Io, error->message);
  }
  // A failure goes to every waiting caller, and the generation stays unsaved.
  for (auto& done : std::exchange(open->waiting, {})) done(outcome);
  open->waiting = std::exchange(open->next_save, {});
  // Another write starts if a change arrived during this one or callers moved up from next_save,
  // unless the service is gone.
  if (open->owner && (std::exchange(open->save_again, false) || !open->waiting.empty())) {
    open->owner->start_save(open);
  }
}

void StoreService::save_all_now() {
  for (auto& [rid, open] : stores_) {
    if (!open->unsaved()) continue;
    // Runs on the calling thread and writes the live store. The gate waits for any worker write in
    // progress and keeps an older one from landing afterwards.
    auto saved = open->gate->write(open->generation, [&open] { return open->store.save(); });
    if (saved.ok()) {
      open->saved_generation = open->generation;
    } else {
      g_warning("Saving a store at quit failed: %s", saved.error().message.c_str());
    }
  }
}

}  // namespace ovra
