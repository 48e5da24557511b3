/*
 * Implements Storage on one SQLite file shared by a fixed pool of connections. Each call borrows a
 * connection through a Lease that returns it to the pool when the call ends. Calls that write
 * first take write_mutex_, which queues them one at a time within this process, and then open an
 * IMMEDIATE transaction, which queues them against other processes. Reads take no mutex. A push
 * numbers each changed row from the user's counter in sync_sequence, and a pull returns the rows
 * past the client's cursor for each kind.
 */
#include "sqlite_storage.h"

#include "sqlite_connection.h"
#include "stored_row.h"

namespace ovra::service {
namespace {

// The ON DELETE CASCADE clauses work only because every connection turns on foreign_keys.
// sync_rows and sync_sequence have no foreign keys, so delete_user removes them itself. The index
// on (user_id, kind, position) serves the ordered range read in pull_rows.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_sign_in_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  used INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_session ON refresh_tokens (session_id);
CREATE TABLE IF NOT EXISTS profiles (
  id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  display_name TEXT,
  avatar_url TEXT
);
CREATE TABLE IF NOT EXISTS sync_sequence (
  user_id TEXT PRIMARY KEY,
  position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sync_rows (
  user_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  replica_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  row TEXT NOT NULL,
  PRIMARY KEY (user_id, kind, replica_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sync_rows_by_position ON sync_rows (user_id, kind, position);
)sql";

User read_user(const SqliteStatement& statement) {
  // Column order must match the SELECTs in find_user and find_user_by_email: id, email,
  // password_hash, created_at, last_sign_in_at.
  return User{statement.text(0), statement.text(1), statement.text(2), statement.integer(3), statement.integer(4)};
}

// A NULL column maps to nullopt. Checking this first keeps NULL apart from the empty string that
// text() also returns for NULL.
std::optional<std::string> optional_text(const SqliteStatement& statement, int column) {
  if (statement.is_null(column)) return std::nullopt;
  return statement.text(column);
}

void bind_optional(SqliteStatement& statement, int index, const std::optional<std::string>& text) {
  if (text) {
    statement.bind(index, *text);
  } else {
    statement.bind_null(index);
  }
}

}  // namespace

// A connection taken from the pool for one call and given back after.
class SqliteStorage::Lease {
 public:
  Lease(SqliteStorage& owner, std::unique_ptr<SqliteConnection> connection)
      : owner_(owner), connection_(std::move(connection)) {}
  Lease(const Lease&) = delete;
  // Gives the connection back under the pool mutex and wakes one caller that is waiting in borrow.
  ~Lease() {
    std::lock_guard lock(owner_.pool_mutex_);
    owner_.idle_.push_back(std::move(connection_));
    owner_.pool_ready_.notify_one();
  }
  SqliteConnection& operator*() { return *connection_; }
  SqliteConnection* operator->() { return connection_.get(); }

 private:
  SqliteStorage& owner_;
  std::unique_ptr<SqliteConnection> connection_;
};

Result<std::unique_ptr<SqliteStorage>> SqliteStorage::open(const std::string& path, std::size_t connections) {
  std::vector<std::unique_ptr<SqliteConnection>> pool;
  // A request for zero connections still opens one, so borrow always has a connection to wait for.
  for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i) {
    auto connection = SqliteConnection::open(path);
    if (!connection) return connection.error();
    pool.push_back(std::move(connection).value());
  }
  // The schema runs once, on the first connection. The tables live in the file, so the other
  // connections see them.
  if (auto created = pool.front()->exec(kSchema); !created) return created.error();
  return std::unique_ptr<SqliteStorage>(new SqliteStorage(std::move(pool)));
}

SqliteStorage::SqliteStorage(std::vector<std::unique_ptr<SqliteConnection>> pool) : idle_(std::move(pool)) {}

SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Lease SqliteStorage::borrow() {
  std::unique_lock lock(pool_mutex_);
  // Blocks until a Lease destructor returns a connection. The last idle connection is handed out
  // first.
  pool_ready_.wait(lock, [this] { return !idle_.empty(); });
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return Lease(*this, std::move(connection));
}

// Declares name from the expression and returns its error at once on failure. Later steps can then
// use name.value() freely.
#define OVRA_TRY(name, expression) \
  auto name = (expression);        \
  if (!name) return name.error()

Result<void> SqliteStorage::check() {
  // Declaration order matters in every method here: statements are reset first, then the
  // transaction rolls back, then the Lease returns the connection. No connection goes back to the
  // pool with an open transaction.
  auto db = borrow();
  OVRA_TRY(statement, db->prepare("SELECT 1"));
  return statement.value()->run();
}

Result<PushOutcome> SqliteStorage::push_rows(const std::string& user_id, const std::vector<Row>& rows) {
  // The mutex is taken before borrowing, so waiting writers do not tie up pool connections that
  // readers could use.
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));

  std::int64_t position = 0;
  {
    OVRA_TRY(read, db->prepare("SELECT position FROM sync_sequence WHERE user_id = ?1"));
    read.value()->bind(1, user_id);
    OVRA_TRY(found, read.value()->step());
    // A user with no sequence row starts at 0.
    if (found.value()) position = read.value()->integer(0);
  }
  const std::int64_t first_position = position;

  PushOutcome outcome;
  outcome.merged.reserve(rows.size());
  // Rows are handled in order inside one transaction. If a replica appears twice in one push, the
  // second read sees the first write.
  for (const Row& pushed : rows) {
    std::optional<Row> stored;
    {
      OVRA_TRY(read, db->prepare("SELECT row FROM sync_rows WHERE user_id = ?1 AND kind = ?2 AND replica_id = ?3"));
      read.value()->bind(1, user_id).bind(2, pushed.kind).bind(3, pushed.replica_id);
      OVRA_TRY(found, read.value()->step());
      if (found.value()) {
        OVRA_TRY(row, read_stored_row(read.value()->text(0)));
        stored = std::move(row).value();
      }
    }
    RowMerge merge = merge_pushed_row(stored, pushed);
    if (merge.changed) {
      OVRA_TRY(
          write,
          db->prepare("INSERT INTO sync_rows (user_id, kind, replica_id, position, row) VALUES (?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT (user_id, kind, replica_id) DO UPDATE SET position = ?4, row = ?5"));
      write.value()->bind(1, user_id).bind(2, pushed.kind).bind(3, pushed.replica_id);
      // Only changed rows take a new position. Example: the counter is 7 and three rows are
      // pushed, of which the first and third change. They get 8 and 9, and the counter ends at 9.
      write.value()->bind(4, ++position).bind(5, write_stored_row(merge.row));
      if (auto done = write.value()->run(); !done) return done.error();
    }
    // Every pushed row has an entry in merged, including unchanged ones, in push order.
    outcome.merged.push_back(std::move(merge.row));
    for (auto& conflict : merge.conflicts) outcome.conflicts.push_back(std::move(conflict));
  }

  // If nothing changed, the sequence row is left as it was, and a user who never stored a row gets
  // no sequence row.
  if (position != first_position) {
    OVRA_TRY(write, db->prepare("INSERT INTO sync_sequence (user_id, position) VALUES (?1, ?2) "
                                "ON CONFLICT (user_id) DO UPDATE SET position = ?2"));
    write.value()->bind(1, user_id).bind(2, position);
    if (auto done = write.value()->run(); !done) return done.error();
  }
  // Any early return above leaves the transaction uncommitted, so its destructor rolls back every
  // row written so far.
  if (auto done = transaction.value().commit(); !done) return done.error();
  return outcome;
}

Result<PullPage> SqliteStorage::pull_rows(const std::string& user_id, const Cursors& cursors, std::size_t page_rows) {
  auto db = borrow();
  // One read transaction: every kind is read from the same snapshot, so a
  // push committing meanwhile is seen whole or not at all.
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, false));
  std::vector<KindRows> candidates;
  for (std::string_view kind : kSyncKinds) {
    KindRows rows{std::string(kind), {}};
    auto cursor = cursors.find(rows.kind);
    OVRA_TRY(read, db->prepare("SELECT position, row FROM sync_rows WHERE user_id = ?1 AND kind = ?2 AND position > ?3 "
                               "ORDER BY position LIMIT ?4"));
    // A kind with no cursor starts after position 0, which is from its first row.
    read.value()->bind(1, user_id).bind(2, kind).bind(3, cursor == cursors.end() ? 0 : cursor->second);
    // One row more than page_rows is fetched for each kind, so assemble_pull_page receives more
    // than a page whenever more rows exist.
    read.value()->bind(4, static_cast<std::int64_t>(page_rows + 1));
    for (;;) {
      OVRA_TRY(found, read.value()->step());
      if (!found.value()) break;
      OVRA_TRY(row, read_stored_row(read.value()->text(1)));
      rows.rows.emplace_back(read.value()->integer(0), std::move(row).value());
    }
    // Kinds with nothing past their cursor are left out of the candidates.
    if (!rows.rows.empty()) candidates.push_back(std::move(rows));
  }
  // The read transaction is never committed. It ends by ROLLBACK when it goes out of scope, after
  // the page is built from its snapshot.
  return assemble_pull_page(std::move(candidates), cursors, page_rows);
}

Result<User> SqliteStorage::create_user(const User& user) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));
  {
    OVRA_TRY(taken, db->prepare("SELECT 1 FROM users WHERE email = ?1"));
    taken.value()->bind(1, user.email);
    OVRA_TRY(found, taken.value()->step());
    // Checking inside the write transaction reports a taken email as kConflict, not as a failed
    // UNIQUE insert. Returning here rolls back.
    if (found.value()) return make_error(ErrorKind::kConflict, "User already registered", "user_already_exists");
  }
  {
    OVRA_TRY(insert, db->prepare("INSERT INTO users (id, email, password_hash, created_at, last_sign_in_at) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)"));
    insert.value()->bind(1, user.id).bind(2, user.email).bind(3, user.password_hash);
    insert.value()->bind(4, user.created_at).bind(5, user.last_sign_in_at);
    if (auto done = insert.value()->run(); !done) return done.error();
  }
  {
    // Every new user gets an empty profile row in the same transaction, so get_profile finds one
    // from the start.
    OVRA_TRY(insert, db->prepare("INSERT INTO profiles (id) VALUES (?1)"));
    insert.value()->bind(1, user.id);
    if (auto done = insert.value()->run(); !done) return done.error();
  }
  if (auto done = transaction.value().commit(); !done) return done.error();
  return user;
}

Result<std::optional<User>> SqliteStorage::find_user_by_email(const std::string& email) {
  auto db = borrow();
  OVRA_TRY(read,
           db->prepare("SELECT id, email, password_hash, created_at, last_sign_in_at FROM users WHERE email = ?1"));
  read.value()->bind(1, email);
  OVRA_TRY(found, read.value()->step());
  if (!found.value()) return std::optional<User>();
  return std::optional<User>(read_user(*read.value()));
}

Result<std::optional<User>> SqliteStorage::find_user(const std::string& id) {
  auto db = borrow();
  OVRA_TRY(read, db->prepare("SELECT id, email, password_hash, created_at, last_sign_in_at FROM users WHERE id = ?1"));
  read.value()->bind(1, id);
  OVRA_TRY(found, read.value()->step());
  if (!found.value()) return std::optional<User>();
  return std::optional<User>(read_user(*read.value()));
}

Result<void> SqliteStorage::record_sign_in(const std::string& user_id, std::int64_t now) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  // A single statement runs in SQLite's own implicit transaction. An unknown id updates nothing
  // and still succeeds.
  OVRA_TRY(write, db->prepare("UPDATE users SET last_sign_in_at = ?2 WHERE id = ?1"));
  write.value()->bind(1, user_id).bind(2, now);
  return write.value()->run();
}

Result<void> SqliteStorage::create_session(const SessionRef& session, const std::string& refresh_hash,
                                           std::int64_t now) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  // The session and its first refresh token commit together or not at all.
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));
  {
    OVRA_TRY(insert, db->prepare("INSERT INTO sessions (id, user_id, created_at) VALUES (?1, ?2, ?3)"));
    insert.value()->bind(1, session.session_id).bind(2, session.user_id).bind(3, now);
    if (auto done = insert.value()->run(); !done) return done.error();
  }
  {
    OVRA_TRY(insert,
             db->prepare("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?1, ?2, ?3)"));
    insert.value()->bind(1, refresh_hash).bind(2, session.session_id).bind(3, now);
    if (auto done = insert.value()->run(); !done) return done.error();
  }
  return transaction.value().commit();
}

Result<bool> SqliteStorage::session_alive(const SessionRef& session) {
  auto db = borrow();
  OVRA_TRY(read, db->prepare("SELECT 1 FROM sessions WHERE id = ?1 AND user_id = ?2"));
  read.value()->bind(1, session.session_id).bind(2, session.user_id);
  // step() reports true only if a session matches both the id and the user, so a session id used
  // with another user is not alive.
  return read.value()->step();
}

Result<std::optional<SessionRef>> SqliteStorage::rotate_refresh_token(const std::string& old_hash,
                                                                      const std::string& new_hash, std::int64_t now) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));
  SessionRef session;
  {
    OVRA_TRY(read, db->prepare("SELECT s.id, s.user_id FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id "
                               "WHERE t.token_hash = ?1 AND t.used = 0"));
    read.value()->bind(1, old_hash);
    OVRA_TRY(found, read.value()->step());
    // An unknown or already used hash returns nullopt and changes nothing.
    if (!found.value()) return std::optional<SessionRef>();
    session = SessionRef{read.value()->text(0), read.value()->text(1)};
  }
  {
    // The old token is kept and marked used, not deleted, so presenting it again finds no match.
    OVRA_TRY(write, db->prepare("UPDATE refresh_tokens SET used = 1 WHERE token_hash = ?1"));
    write.value()->bind(1, old_hash);
    if (auto done = write.value()->run(); !done) return done.error();
  }
  {
    OVRA_TRY(insert,
             db->prepare("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?1, ?2, ?3)"));
    insert.value()->bind(1, new_hash).bind(2, session.session_id).bind(3, now);
    if (auto done = insert.value()->run(); !done) return done.error();
  }
  if (auto done = transaction.value().commit(); !done) return done.error();
  return std::optional<SessionRef>(session);
}

Result<void> SqliteStorage::end_sessions(const SessionRef& current, SignOutScope scope) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  const char* sql = nullptr;
  switch (scope) {
    case SignOutScope::kThisSession:
      sql = "DELETE FROM sessions WHERE user_id = ?1 AND id = ?2";
      break;
    case SignOutScope::kAllSessions:
      // The always-true ?2 = ?2 keeps both parameters in every variant, so the binding below is
      // the same for all three scopes.
      sql = "DELETE FROM sessions WHERE user_id = ?1 AND ?2 = ?2";
      break;
    case SignOutScope::kOtherSessions:
      sql = "DELETE FROM sessions WHERE user_id = ?1 AND id <> ?2";
      break;
  }
  OVRA_TRY(write, db->prepare(sql));
  write.value()->bind(1, current.user_id).bind(2, current.session_id);
  // Deleting sessions cascades to their refresh tokens.
  return write.value()->run();
}

Result<std::optional<Profile>> SqliteStorage::get_profile(const std::string& user_id) {
  auto db = borrow();
  OVRA_TRY(read, db->prepare("SELECT id, display_name, avatar_url FROM profiles WHERE id = ?1"));
  read.value()->bind(1, user_id);
  OVRA_TRY(found, read.value()->step());
  if (!found.value()) return std::optional<Profile>();
  const auto& row = *read.value();
  // Example: a row with display_name NULL and avatar_url set gives a Profile with display_name
  // empty and avatar_url holding the text.
  return std::optional<Profile>(Profile{row.text(0), optional_text(row, 1), optional_text(row, 2)});
}

Result<Profile> SqliteStorage::update_profile(const std::string& user_id, const ProfilePatch& patch) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));
  {
    // ?2 and ?4 say whether the patch touches a field, and ?3 and ?5 give the new value. A new row
    // takes ?3 and ?5 directly.
    OVRA_TRY(write, db->prepare("INSERT INTO profiles (id, display_name, avatar_url) VALUES (?1, ?3, ?5) "
                                "ON CONFLICT (id) DO UPDATE SET "
                                "display_name = CASE WHEN ?2 THEN ?3 ELSE display_name END, "
                                "avatar_url = CASE WHEN ?4 THEN ?5 ELSE avatar_url END"));
    auto& statement = *write.value();
    statement.bind(1, user_id);
    // Each patch field is an optional holding an optional: the outer level says whether to change
    // the field, and an inner nullopt binds NULL. Example: display_name set to nullopt and
    // avatar_url absent binds 1, NULL, 0, NULL. This clears display_name and keeps avatar_url.
    statement.bind(2, std::int64_t{patch.display_name.has_value()});
    bind_optional(statement, 3, patch.display_name.value_or(std::nullopt));
    statement.bind(4, std::int64_t{patch.avatar_url.has_value()});
    bind_optional(statement, 5, patch.avatar_url.value_or(std::nullopt));
    if (auto done = statement.run(); !done) return done.error();
  }
  Profile profile;
  {
    // Re-read in the same transaction, so the returned profile is the stored result of this patch.
    OVRA_TRY(read, db->prepare("SELECT id, display_name, avatar_url FROM profiles WHERE id = ?1"));
    read.value()->bind(1, user_id);
    OVRA_TRY(found, read.value()->step());
    const auto& row = *read.value();
    profile = Profile{row.text(0), optional_text(row, 1), optional_text(row, 2)};
  }
  if (auto done = transaction.value().commit(); !done) return done.error();
  return profile;
}

Result<void> SqliteStorage::delete_user(const std::string& user_id) {
  std::lock_guard writer(write_mutex_);
  auto db = borrow();
  OVRA_TRY(transaction, SqliteTransaction::begin(*db, true));
  // Sessions, refresh tokens and the profile go with the user by cascade.
  for (const char* sql : {"DELETE FROM sync_rows WHERE user_id = ?1", "DELETE FROM sync_sequence WHERE user_id = ?1",
                          "DELETE FROM users WHERE id = ?1"}) {
    OVRA_TRY(write, db->prepare(sql));
    write.value()->bind(1, user_id);
    if (auto done = write.value()->run(); !done) return done.error();
  }
  return transaction.value().commit();
}

}  // namespace ovra::service
