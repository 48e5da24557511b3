/*
 * Checks that a save requested through save_all_now at quit wins over an earlier save that may
 * still be running on a worker. Each round loads a store, sets "round" to "old" and starts an
 * asynchronous save, then sets "new" and forces a save of everything. It spins the GLib main
 * context until the first save's callback has run, then reads the file back.
 */
#include "store_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ovra {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Quitting while an earlier save still runs on a worker: whichever write
// lands last on disk, it must be the newest contents.
TEST(StoreService, SaveAtQuitIsNeverOverwrittenByAnOlderSaveInFlight) {
  auto dir = std::filesystem::temp_directory_path() / ("ovra-store-service-" + std::to_string(::getpid()));
  // Two hundred rounds give the interleavings of the two writes many chances to differ.
  for (int round = 0; round < 200; ++round) {
    std::filesystem::remove_all(dir);
    bool answered = false;
    {
      StoreService service(dir);
      auto loaded = service.load("settings.json", KvStore::Json::object(), 0);
      ASSERT_TRUE(loaded.ok());
      uint64_t rid = loaded.value();
      KvStore* store = service.store(rid).value();
      store->set("round", "old");
      service.changed(rid);
      service.save(rid, [&answered](Result<void>) { answered = true; });
      store->set("round", "new");
      service.changed(rid);
      // Runs while the first save may still be in flight, which is the race the test targets.
      service.save_all_now();
      while (!answered) g_main_context_iteration(nullptr, TRUE);
    }
    // The file is read only after the block ends and the service is destroyed, so no write can
    // still follow.
    auto stored = parse_store_contents(read_file(dir / "settings.json"));
    ASSERT_TRUE(stored.ok()) << "round " << round;
    ASSERT_EQ(stored.value().value("round", ""), "new") << "round " << round;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ovra
