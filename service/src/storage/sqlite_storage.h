// The embedded back end: one SQLite file in WAL mode. Readers never wait for
// the writer; writers of this process queue on a mutex (SQLite allows one at
// a time) instead of spinning on SQLITE_BUSY.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage.h"

namespace ovra::service {

class SqliteConnection;

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when missing) the database file and its tables.
  static Result<std::unique_ptr<SqliteStorage>> open(const std::string& path, std::size_t connections = 8);
  ~SqliteStorage() override;

  Result<void> check() override;
  Result<PushOutcome> push_rows(const std::string& user_id, const std::vector<Row>& rows) override;
  Result<PullPage> pull_rows(const std::string& user_id, const Cursors& cursors, std::size_t page_rows) override;

  Result<User> create_user(const User& user) override;
  Result<std::optional<User>> find_user_by_email(const std::string& email) override;
  Result<std::optional<User>> find_user(const std::string& id) override;
  Result<void> record_sign_in(const std::string& user_id, std::int64_t now) override;
  Result<void> create_session(const SessionRef& session, const std::string& refresh_hash, std::int64_t now) override;
  Result<bool> session_alive(const SessionRef& session) override;
  Result<std::optional<SessionRef>> rotate_refresh_token(const std::string& old_hash, const std::string& new_hash,
                                                         std::int64_t now) override;
  Result<void> end_sessions(const SessionRef& current, SignOutScope scope) override;
  Result<std::optional<Profile>> get_profile(const std::string& user_id) override;
  Result<Profile> update_profile(const std::string& user_id, const ProfilePatch& patch) override;
  Result<void> delete_user(const std::string& user_id) override;

 private:
  class Lease;
  explicit SqliteStorage(std::vector<std::unique_ptr<SqliteConnection>> pool);
  Lease borrow();

  std::mutex pool_mutex_;
  std::condition_variable pool_ready_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  std::mutex write_mutex_;
};

}  // namespace ovra::service
