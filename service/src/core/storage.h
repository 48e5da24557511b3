// The one storage interface of the service. Back ends (SQLite, PostgreSQL)
// implement it; everything above talks only to this. Each call is one
// transaction: a push is applied wholly or not at all, and a pull page is
// read from one snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "result.h"
#include "sync_protocol.h"
#include "sync_row.h"

namespace ovra::service {

struct PushOutcome {
  std::vector<Row> merged;  // one per pushed row, as now stored
  std::vector<Conflict> conflicts;
};

struct PullPage {
  std::vector<Row> rows;  // in sequence order
  Cursors cursors;
  bool has_more = false;
};

struct User {
  std::string id;
  std::string email;  // lower-cased
  std::string password_hash;
  std::int64_t created_at = 0;  // epoch seconds
  std::int64_t last_sign_in_at = 0;
};

// A session and the user it belongs to, found through a refresh token.
struct SessionRef {
  std::string session_id;
  std::string user_id;
};

enum class SignOutScope { kThisSession, kAllSessions, kOtherSessions };

struct Profile {
  std::string id;
  std::optional<std::string> display_name;
  std::optional<std::string> avatar_url;
};

// Columns to change in a profile; an outer nullopt leaves the column alone.
struct ProfilePatch {
  std::optional<std::optional<std::string>> display_name;
  std::optional<std::optional<std::string>> avatar_url;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // A cheap round trip to the database, for the health endpoint.
  virtual Result<void> check() = 0;

  // Merges each row into the user's stored row; every row that changes takes
  // the next position in the user's change sequence.
  virtual Result<PushOutcome> push_rows(const std::string& user_id, const std::vector<Row>& rows) = 0;
  // Rows after each kind's cursor, oldest change first, at most page_rows.
  virtual Result<PullPage> pull_rows(const std::string& user_id, const Cursors& cursors, std::size_t page_rows) = 0;

  // Fails with kConflict when the e-mail is taken. Creates the empty profile.
  virtual Result<User> create_user(const User& user) = 0;
  virtual Result<std::optional<User>> find_user_by_email(const std::string& email) = 0;
  virtual Result<std::optional<User>> find_user(const std::string& id) = 0;
  virtual Result<void> record_sign_in(const std::string& user_id, std::int64_t now) = 0;

  // Refresh tokens are stored only as hashes.
  virtual Result<void> create_session(const SessionRef& session, const std::string& refresh_hash, std::int64_t now) = 0;
  virtual Result<bool> session_alive(const SessionRef& session) = 0;
  // Marks the old token used and stores its successor in the same session;
  // nothing when the old token is unknown, already used or its session ended.
  virtual Result<std::optional<SessionRef>> rotate_refresh_token(const std::string& old_hash,
                                                                 const std::string& new_hash, std::int64_t now) = 0;
  virtual Result<void> end_sessions(const SessionRef& current, SignOutScope scope) = 0;

  virtual Result<std::optional<Profile>> get_profile(const std::string& user_id) = 0;
  virtual Result<Profile> update_profile(const std::string& user_id, const ProfilePatch& patch) = 0;

  // Removes the user and every row that belongs to them, in one transaction.
  virtual Result<void> delete_user(const std::string& user_id) = 0;
};

// What a push does to one row, shared by every back end: the stored row is
// merged first, so on equal times what the server already holds stays.
// Conflicts name the pushed fields that lost to a different stored value.
struct RowMerge {
  Row row;
  std::vector<Conflict> conflicts;
  bool changed = false;
};
RowMerge merge_pushed_row(const std::optional<Row>& stored, const Row& pushed);

// Chooses one page from each kind's next rows (each list in sequence order,
// at most page_rows + 1 long): the oldest changes across kinds, the kinds'
// new cursors and whether more remain.
struct KindRows {
  std::string kind;
  std::vector<std::pair<std::int64_t, Row>> rows;
};
PullPage assemble_pull_page(std::vector<KindRows> candidates, const Cursors& cursors, std::size_t page_rows);

}  // namespace ovra::service
