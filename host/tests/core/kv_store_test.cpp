/*
 * Tests KvStore, a JSON object kept in one file. load starts from the given defaults when the file
 * is absent and fails without touching a damaged file. set, erase and clear mark the store dirty
 * and keep key insertion order. save writes a private file and clears dirty only on success, and
 * reload replaces memory with the file's contents. resolve_store_path limits store files to plain
 * .json names in the data folder.
 */
#include "kv_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.h"

namespace ovra {
namespace {

using Json = KvStore::Json;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(KvStore, MissingFileStartsFromTheDefaults) {
  TempDir dir;
  auto store = KvStore::load(dir.path() / "ovra-auth.json", Json{{"theme", "dark"}});
  ASSERT_TRUE(store.ok()) << store.error().message;
  EXPECT_EQ(store.value().length(), 1u);
  EXPECT_EQ(*store.value().get("theme"), "dark");
  EXPECT_FALSE(store.value().dirty());
  // Loading alone never creates the file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ovra-auth.json"));
}

TEST(KvStore, OperationsKeepInsertionOrderAndTrackChanges) {
  TempDir dir;
  auto store = KvStore::load(dir.path() / "s.json", Json{{"a", 1}}).value();
  store.set("z", "last");
  store.set("m", Json{{"nested", Json::array({1, 2})}});
  store.set("a", 2);  // replacing keeps the key's position
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "z", "m"}));
  EXPECT_EQ(store.values(), (std::vector<Json>{2, "last", Json{{"nested", Json::array({1, 2})}}}));
  EXPECT_EQ(store.entries().front(), (std::pair<std::string, Json>{"a", 2}));
  EXPECT_TRUE(store.has("m"));
  EXPECT_EQ(store.get("absent"), nullptr);

  EXPECT_TRUE(store.erase("z"));
  EXPECT_FALSE(store.erase("z"));
  EXPECT_EQ(store.length(), 2u);

  store.clear();
  EXPECT_EQ(store.length(), 0u);
  // reset goes back to the defaults passed to load, not to the empty object that clear left.
  store.reset();
  EXPECT_EQ(store.data(), (Json{{"a", 1}}));
}

TEST(KvStore, SaveWritesAPrivateFileThatReloads) {
  TempDir dir;
  const auto path = dir.path() / "nested" / "ovra-auth.json";
  auto store = KvStore::load(path).value();
  // The token holds a quote and a newline and the next value is non-ASCII, so the reload below
  // checks that escaping survives a round trip.
  store.set("session", Json{{"token", "t\"ok\nen"}, {"expires", 1700000000000}});
  store.set("unicode", "日本語");
  ASSERT_TRUE(store.save().ok());
  EXPECT_FALSE(store.dirty());

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Owner read and write only, with nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  // Only the store file is left; no temporary file lingers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

  auto again = KvStore::load(path).value();
  EXPECT_EQ(again.data(), store.data());
  EXPECT_EQ(again.keys(), store.keys());

  // reload() takes what another writer put in the file and clears dirty.
  store.set("local", true);
  write_file(path, R"({"external": 1})");
  ASSERT_TRUE(store.reload().ok());
  EXPECT_EQ(store.data(), (Json{{"external", 1}}));
  EXPECT_FALSE(store.dirty());
}

TEST(KvStore, SaveReplacesTheWholeFile) {
  TempDir dir;
  const auto path = dir.path() / "s.json";
  // The old file is over 10000 bytes and the new object is tiny, so any stale tail left behind
  // would make the parse fail.
  write_file(path, R"({"old": ")" + std::string(10000, 'x') + R"("})");
  auto store = KvStore::load(path).value();
  store.clear();
  store.set("k", 1);
  ASSERT_TRUE(store.save().ok());
  EXPECT_EQ(Json::parse(read_file(path)), (Json{{"k", 1}}));
}

TEST(KvStore, DamagedFilesAreReportedAndKept) {
  // Every damaged case, including 100000 nested arrays and 200 nested objects, must fail with Io,
  // say the file was left in place, and keep its bytes exactly.
  const std::pair<std::string_view, std::string> cases[] = {
      {"truncated", R"({"a": 1, "b": )"},
      {"not an object", "[1, 2, 3]"},
      {"a bare string", R"("text")"},
      {"empty", ""},
      {"garbage", "\x89PNG\r\n"},
      {"nested too deeply", std::string(100000, '[') + std::string(100000, ']')},
      {"deep objects",
       [] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += "{\"a\":";
         s += "1";
         for (int i = 0; i < 200; ++i) s += "}";
         return s;
       }()},
  };
  for (const auto& [name, contents] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const auto path = dir.path() / "ovra-auth.json";
    write_file(path, contents);
    auto store = KvStore::load(path);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.error().code, ErrorCode::Io);
    EXPECT_NE(store.error().message.find("left in place"), std::string::npos);
    EXPECT_EQ(read_file(path), contents);
  }
}

TEST(KvStore, FailedReloadKeepsTheContents) {
  TempDir dir;
  const auto path = dir.path() / "s.json";
  auto store = KvStore::load(path).value();
  store.set("keep", "me");
  write_file(path, "{broken");
  EXPECT_FALSE(store.reload().ok());
  EXPECT_EQ(*store.get("keep"), "me");
  // A failed reload keeps unsaved changes and the dirty flag, so a later save can still write
  // them.
  EXPECT_TRUE(store.dirty());
}

TEST(KvStore, SaveFailsCleanlyWhenTheFolderIsNotWritable) {
  // Root ignores the 0500 mode, so the save would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0500);
  auto store = KvStore::load(dir.path() / "s.json").value();
  store.set("k", 1);
  auto saved = store.save();
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, ErrorCode::Io);
  EXPECT_TRUE(store.dirty());
}

TEST(KvStore, SaveFailsCleanlyWhenTheTargetIsAFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "s.json" / "inside");
  auto loaded = KvStore::load(dir.path() / "s.json");
  ASSERT_FALSE(loaded.ok());  // a folder cannot be read as a store
  auto store = KvStore::load(dir.path() / "t.json").value();
  std::filesystem::create_directories(dir.path() / "t.json" / "inside");
  store.set("k", 1);
  EXPECT_FALSE(store.save().ok());
  EXPECT_TRUE(store.dirty());
  // Only the two folders remain, so a failed save leaves no temporary file beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(StorePath, AcceptsPlainJsonFileNamesOnly) {
  const std::filesystem::path data = "/data/ai.ovra.app";
  for (std::string_view good : {"ovra-auth.json", "settings.json", "a.b_c-D9.json"}) {
    auto path = resolve_store_path(data, good);
    ASSERT_TRUE(path.ok()) << good;
    EXPECT_EQ(path.value(), data / std::string(good));
  }
  // Only plain names ending in .json pass. The rejected cases show no empty stem, no leading dot,
  // no "..", no slash or backslash, no NUL or newline, no space and no non-ASCII letters.
  const std::string bad[] = {
      "",
      "store",
      ".json",
      "store.txt",
      "store.json.bak",
      ".hidden.json",
      "../escape.json",
      "a..json",
      "dir/store.json",
      "/abs.json",
      "dir\\store.json",
      std::string("a\0.json", 7),
      "new\nline.json",
      "space here.json",
      "ünïcode.json",
      std::string(124, 'a') + ".json",
  };
  for (const auto& name : bad) {
    auto path = resolve_store_path(data, name);
    ASSERT_FALSE(path.ok()) << name;
    EXPECT_EQ(path.error().code, ErrorCode::InvalidArgument);
  }
  // 123 characters plus ".json" make 128 and pass, while 124 plus ".json" make 129 and fail.
  EXPECT_TRUE(resolve_store_path(data, std::string(123, 'a') + ".json").ok());
}

}  // namespace
}  // namespace ovra
