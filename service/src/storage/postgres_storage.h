// The back end for deployments that outgrow one machine: PostgreSQL through
// libpqxx, shared by any number of service processes. A push takes a row
// lock on its user's sequence, so pushes of one user commit one after the
// other, in sequence order, whichever process serves them.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage.h"

namespace ovra::service {

class PostgresStorage final : public Storage {
 public:
  // Connects and creates the tables when missing.
  static Result<std::unique_ptr<PostgresStorage>> open(const std::string& url, std::size_t connections = 8);
  ~PostgresStorage() override;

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
  struct Connection;  // a pqxx connection, kept out of this header
  explicit PostgresStorage(std::vector<std::unique_ptr<Connection>> pool);
  Lease borrow();
  // Runs one unit of work on a pooled connection, turning libpqxx's
  // exceptions into errors; a broken connection is replaced for the next call.
  template <class T, class Work>
  Result<T> with_connection(Work&& work);

  std::string url_;
  std::mutex pool_mutex_;
  std::condition_variable pool_ready_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace ovra::service
