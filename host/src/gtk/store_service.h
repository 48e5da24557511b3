// The named key/value store files the page opens by name. Each open store has
// a resource id; changes are held in memory and written a short while after
// the last change (and on "save" and at quit), on a worker thread.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "kv_store.h"

namespace ovra {

class StoreService {
 public:
  static constexpr guint kDefaultAutoSaveMs = 100;
  static constexpr size_t kMaxOpenStores = 64;

  using SaveDone = std::function<void(Result<void>)>;

  explicit StoreService(std::filesystem::path data_dir);
  // Writes every store with unsaved changes.
  ~StoreService();
  StoreService(const StoreService&) = delete;
  StoreService& operator=(const StoreService&) = delete;

  // Opens a store by file name (or returns the id of the one already open).
  // auto_save_ms 0 turns automatic saving off.
  Result<uint64_t> load(std::string_view name, KvStore::Json defaults, guint auto_save_ms);
  std::optional<uint64_t> find_by_name(std::string_view name) const;

  // The open store behind an id, for reading.
  Result<KvStore*> store(uint64_t rid);

  // Call after changing the store behind rid: schedules the automatic save.
  void changed(uint64_t rid);

  // Replaces the contents with the file's; pending changes are dropped.
  Result<void> reload(uint64_t rid);

  void save(uint64_t rid, SaveDone done);

  // Writes every store with unsaved changes, blocking; used at quit.
  void save_all_now();

 private:
  struct OpenStore;
  using OpenStorePtr = std::shared_ptr<OpenStore>;

  void start_save(const OpenStorePtr& open);
  static void on_saved(GObject*, GAsyncResult* result, gpointer data);

  std::filesystem::path data_dir_;
  std::map<uint64_t, OpenStorePtr> stores_;
  uint64_t next_rid_ = 1;
};

}  // namespace ovra
