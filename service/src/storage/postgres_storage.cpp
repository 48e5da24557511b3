/*
 * Keeps users, sessions, refresh tokens, profiles and sync rows in PostgreSQL through libpqxx.
 * open() connects a fixed pool and creates the schema. Every public method runs through
 * with_connection, which borrows a connection as a Lease, reopens it if it is closed, and turns
 * exceptions into kUnavailable errors; the Lease hands the connection back when it goes out of
 * scope. push_rows gives each changed row the next position of a per-user counter in
 * sync_sequence, and pull_rows reads rows above a client's cursor in that order.
 */
#include "postgres_storage.h"

#include <map>
#include <pqxx/pqxx>

#include "stored_row.h"

namespace ovra::service {
namespace {

using nlohmann::json;

// The same tables as the SQLite back end, in PostgreSQL's types. Rows stay
// JSON text so both back ends hand out exactly what they stored.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  last_sign_in_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  used BOOLEAN NOT NULL DEFAULT FALSE,
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_session ON refresh_tokens (session_id);
CREATE TABLE IF NOT EXISTS profiles (
  id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  display_name TEXT,
  avatar_url TEXT
);
CREATE TABLE IF NOT EXISTS sync_sequence (
  user_id TEXT PRIMARY KEY,
  position BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS sync_rows (
  user_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  replica_id TEXT NOT NULL,
  position BIGINT NOT NULL,
  row TEXT NOT NULL,
  PRIMARY KEY (user_id, kind, replica_id)
);
CREATE INDEX IF NOT EXISTS sync_rows_by_position ON sync_rows (user_id, kind, position);
)sql";

// Several processes may start at once on an empty database; the advisory
// lock makes them create the tables one after the other.
constexpr std::int64_t kSchemaLock = 0x6f767261;

// The column order must match the SELECT lists in find_user and find_user_by_email: id, email,
// password_hash, created_at, last_sign_in_at.
User read_user(const pqxx::row& row) {
  return User{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(), row[3].as<std::int64_t>(),
              row[4].as<std::int64_t>()};
}

// SQL NULL becomes std::nullopt rather than an empty string.
std::optional<std::string> optional_text(const pqxx::field& field) {
  if (field.is_null()) return std::nullopt;
  return field.as<std::string>();
}

Profile read_profile(const pqxx::row& row) {
  return Profile{row[0].as<std::string>(), optional_text(row[1]), optional_text(row[2])};
}

}  // namespace

struct PostgresStorage::Connection {
  // Constructing a pqxx::connection connects at once and throws on failure.
  explicit Connection(const std::string& url) : db(url) {}
  pqxx::connection db;
};

// Holds one pooled connection for the length of a call. Its destructor puts the connection back on
// the idle list and wakes one waiter in borrow(). It cannot be copied; borrow() returns it as a
// prvalue, which C++17 elides.
class PostgresStorage::Lease {
 public:
  Lease(PostgresStorage& owner, std::unique_ptr<Connection> connection)
      : owner_(owner), connection_(std::move(connection)) {}
  Lease(const Lease&) = delete;
  ~Lease() {
    if (!connection_) return;
    std::lock_guard lock(owner_.pool_mutex_);
    owner_.idle_.push_back(std::move(connection_));
    owner_.pool_ready_.notify_one();
  }
  // Returns a reference, so with_connection can replace a closed connection and the replacement is
  // what goes back to the pool.
  std::unique_ptr<Connection>& handle() { return connection_; }

 private:
  PostgresStorage& owner_;
  std::unique_ptr<Connection> connection_;
};

Result<std::unique_ptr<PostgresStorage>> PostgresStorage::open(const std::string& url, std::size_t connections) {
  try {
    std::vector<std::unique_ptr<Connection>> pool;
    // Every connection is opened up front; 0 is treated as 1, and one failure fails the whole open
    // with kUnavailable.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i) {
      pool.push_back(std::make_unique<Connection>(url));
    }
    pqxx::work work(pool.front()->db);
    // The transaction-level advisory lock is held until commit. Concurrent starts therefore run
    // the CREATE statements one after another, and IF NOT EXISTS makes the later runs no-ops.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    work.exec(kSchema);
    work.commit();
    auto storage = std::unique_ptr<PostgresStorage>(new PostgresStorage(std::move(pool)));
    // The URL is kept for reopening closed connections.
    storage->url_ = url;
    return storage;
  } catch (const std::exception& error) {
    return make_error(ErrorKind::kUnavailable, std::string("database: ") + error.what());
  }
}

PostgresStorage::PostgresStorage(std::vector<std::unique_ptr<Connection>> pool) : idle_(std::move(pool)) {}

PostgresStorage::~PostgresStorage() = default;

PostgresStorage::Lease PostgresStorage::borrow() {
  std::unique_lock lock(pool_mutex_);
  // Waits with no timeout until a Lease returns a connection, so no more calls reach the database
  // at once than the pool holds.
  pool_ready_.wait(lock, [this] { return !idle_.empty(); });
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return Lease(*this, std::move(connection));
}

template <class T, class Work>
Result<T> PostgresStorage::with_connection(Work&& work) {
  auto lease = borrow();
  try {
    // A connection found closed is replaced before use; if reconnecting throws, that error is
    // returned like any other.
    if (!lease.handle()->db.is_open()) lease.handle() = std::make_unique<Connection>(url_);
    return work(lease.handle()->db);
  } catch (const pqxx::broken_connection& error) {
    return make_error(ErrorKind::kUnavailable, std::string("database connection lost: ") + error.what());
  } catch (const std::exception& error) {
    return make_error(ErrorKind::kUnavailable, std::string("database: ") + error.what());
  }
}

Result<void> PostgresStorage::check() {
  return with_connection<void>([](pqxx::connection& connection) -> Result<void> {
    pqxx::nontransaction work(connection);
    work.exec("SELECT 1");
    return {};
  });
}

Result<PushOutcome> PostgresStorage::push_rows(const std::string& user_id, const std::vector<Row>& rows) {
  return with_connection<PushOutcome>([&](pqxx::connection& connection) -> Result<PushOutcome> {
    pqxx::work work(connection);
    // Makes sure the user's counter row exists, starting at 0. ON CONFLICT DO NOTHING keeps a
    // concurrent first push from failing on the key.
    work.exec_params("INSERT INTO sync_sequence (user_id, position) VALUES ($1, 0) ON CONFLICT (user_id) DO NOTHING",
                     user_id);
    // FOR UPDATE holds the counter row until commit, so two pushes of one user run one after the
    // other and never hand out the same position. delete_user waits on the same lock.
    std::int64_t position =
        work.exec_params1("SELECT position FROM sync_sequence WHERE user_id = $1 FOR UPDATE", user_id)[0]
            .as<std::int64_t>();
    const std::int64_t first_position = position;

    // One round trip reads every stored row the push touches and one writes
    // the changed ones: per-row statements made a 1,000-row push wait on
    // 2,000 round trips. Rows repeated within the push merge in memory.
    json keys = json::array();
    // A key pushed twice appears twice here, and insert_or_assign below keeps one stored row for
    // it.
    for (const Row& pushed : rows) keys.push_back({{"kind", pushed.kind}, {"replica_id", pushed.replica_id}});
    auto found = work.exec_params(
        "SELECT s.kind, s.replica_id, s.row FROM sync_rows s "
        "JOIN json_to_recordset($2::json) AS k(kind TEXT, replica_id TEXT) "
        "ON s.kind = k.kind AND s.replica_id = k.replica_id WHERE s.user_id = $1",
        user_id, keys.dump());
    std::map<std::pair<std::string, std::string>, Row> current;
    for (const auto& record : found) {
      auto row = read_stored_row(record[2].as<std::string>());
      if (!row) return row.error();
      current.insert_or_assign({record[0].as<std::string>(), record[1].as<std::string>()}, std::move(row).value());
    }

    PushOutcome outcome;
    outcome.merged.reserve(rows.size());
    std::map<std::pair<std::string, std::string>, std::int64_t> changed;  // key -> position of its last change
    for (const Row& pushed : rows) {
      const auto key = std::make_pair(pushed.kind, pushed.replica_id);
      auto stored = current.find(key);
      // merge_pushed_row gets std::nullopt for a row not yet stored. current already holds the
      // results of earlier rows in this push, so a repeated key merges with the result of its
      // first copy.
      RowMerge merge =
          merge_pushed_row(stored == current.end() ? std::nullopt : std::optional<Row>(stored->second), pushed);
      if (merge.changed) {
        // Each changed row takes the next position. With the counter at 10 and three rows of which
        // the first and third change, they get 11 and 12, and the counter ends at 12. A key
        // changed twice keeps only its last position.
        changed[key] = ++position;
        current.insert_or_assign(key, merge.row);
      }
      // merged holds one row per pushed row, in push order, whether it changed or not.
      outcome.merged.push_back(std::move(merge.row));
      for (auto& conflict : merge.conflicts) outcome.conflicts.push_back(std::move(conflict));
    }
    if (!changed.empty()) {
      json writes = json::array();
      // changed is keyed by kind and replica id, so each row appears only once in the upsert;
      // PostgreSQL refuses an ON CONFLICT DO UPDATE that would touch the same row twice in one
      // statement.
      for (const auto& [key, at] : changed) {
        writes.push_back({{"kind", key.first},
                          {"replica_id", key.second},
                          {"position", at},
                          {"row", write_stored_row(current.at(key))}});
      }
      work.exec_params(
          "INSERT INTO sync_rows (user_id, kind, replica_id, position, row) "
          "SELECT $1, w.kind, w.replica_id, w.position, w.row "
          "FROM json_to_recordset($2::json) AS w(kind TEXT, replica_id TEXT, position BIGINT, row TEXT) "
          "ON CONFLICT (user_id, kind, replica_id) DO UPDATE SET position = EXCLUDED.position, row = EXCLUDED.row",
          user_id, writes.dump());
    }
    // The counter is written only when some row changed.
    if (position != first_position) {
      work.exec_params("UPDATE sync_sequence SET position = $2 WHERE user_id = $1", user_id, position);
    }
    // An early return above leaves the transaction uncommitted, and pqxx rolls it back when work
    // is destroyed.
    work.commit();
    return outcome;
  });
}

Result<PullPage> PostgresStorage::pull_rows(const std::string& user_id, const Cursors& cursors, std::size_t page_rows) {
  return with_connection<PullPage>([&](pqxx::connection& connection) -> Result<PullPage> {
    // Repeatable read: every kind is read from the transaction's one snapshot.
    pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(connection);
    std::vector<KindRows> candidates;
    // Only the kinds in kSyncKinds are read, in that order. Cursors for other kinds are never
    // looked at, and a kind without a cursor reads rows above position 0.
    for (std::string_view kind_name : kSyncKinds) {
      const std::string kind(kind_name);
      auto cursor = cursors.find(kind);
      // Asks for one row more than a page, 1001 for kPullPageRows; assemble_pull_page then builds
      // the page from these candidates and the cursors.
      auto result = work.exec_params(
          "SELECT position, row FROM sync_rows WHERE user_id = $1 AND kind = $2 AND position > $3 "
          "ORDER BY position LIMIT $4",
          user_id, kind, cursor == cursors.end() ? std::int64_t{0} : cursor->second,
          static_cast<std::int64_t>(page_rows + 1));
      // Kinds with nothing above their cursor are left out of the candidates.
      if (result.empty()) continue;
      KindRows rows{kind, {}};
      for (const auto& record : result) {
        auto row = read_stored_row(record[1].as<std::string>());
        if (!row) return row.error();
        rows.rows.emplace_back(record[0].as<std::int64_t>(), std::move(row).value());
      }
      candidates.push_back(std::move(rows));
    }
    work.commit();
    return assemble_pull_page(std::move(candidates), cursors, page_rows);
  });
}

Result<User> PostgresStorage::create_user(const User& user) {
  return with_connection<User>([&](pqxx::connection& connection) -> Result<User> {
    pqxx::work work(connection);
    // With ON CONFLICT (email) DO NOTHING, RETURNING yields no rows when the email is taken, and
    // that becomes the kConflict error below.
    auto inserted = work.exec_params(
        "INSERT INTO users (id, email, password_hash, created_at, last_sign_in_at) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (email) DO NOTHING RETURNING id",
        user.id, user.email, user.password_hash, user.created_at, user.last_sign_in_at);
    if (inserted.empty()) return make_error(ErrorKind::kConflict, "User already registered", "user_already_exists");
    // The empty profile row is made in the same transaction, so every user created here has one.
    work.exec_params("INSERT INTO profiles (id) VALUES ($1)", user.id);
    work.commit();
    return user;
  });
}

Result<std::optional<User>> PostgresStorage::find_user_by_email(const std::string& email) {
  return with_connection<std::optional<User>>([&](pqxx::connection& connection) -> Result<std::optional<User>> {
    pqxx::read_transaction work(connection);
    auto found = work.exec_params(
        "SELECT id, email, password_hash, created_at, last_sign_in_at FROM users WHERE email = $1", email);
    if (found.empty()) return std::optional<User>();
    return std::optional<User>(read_user(found[0]));
  });
}

Result<std::optional<User>> PostgresStorage::find_user(const std::string& id) {
  return with_connection<std::optional<User>>([&](pqxx::connection& connection) -> Result<std::optional<User>> {
    pqxx::read_transaction work(connection);
    auto found =
        work.exec_params("SELECT id, email, password_hash, created_at, last_sign_in_at FROM users WHERE id = $1", id);
    if (found.empty()) return std::optional<User>();
    return std::optional<User>(read_user(found[0]));
  });
}

Result<void> PostgresStorage::record_sign_in(const std::string& user_id, std::int64_t now) {
  return with_connection<void>([&](pqxx::connection& connection) -> Result<void> {
    pqxx::work work(connection);
    // A user id with no row updates nothing and still succeeds.
    work.exec_params("UPDATE users SET last_sign_in_at = $2 WHERE id = $1", user_id, now);
    work.commit();
    return {};
  });
}

Result<void> PostgresStorage::create_session(const SessionRef& session, const std::string& refresh_hash,
                                             std::int64_t now) {
  return with_connection<void>([&](pqxx::connection& connection) -> Result<void> {
    // The session and its first refresh token are written in one transaction, so neither exists
    // without the other.
    pqxx::work work(connection);
    work.exec_params("INSERT INTO sessions (id, user_id, created_at) VALUES ($1, $2, $3)", session.session_id,
                     session.user_id, now);
    work.exec_params("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES ($1, $2, $3)",
                     refresh_hash, session.session_id, now);
    work.commit();
    return {};
  });
}

Result<bool> PostgresStorage::session_alive(const SessionRef& session) {
  return with_connection<bool>([&](pqxx::connection& connection) -> Result<bool> {
    pqxx::read_transaction work(connection);
    // A session is alive only while a row with this id belongs to this user; end_sessions deletes
    // such rows.
    return !work.exec_params("SELECT 1 FROM sessions WHERE id = $1 AND user_id = $2", session.session_id,
                             session.user_id)
                .empty();
  });
}

Result<std::optional<SessionRef>> PostgresStorage::rotate_refresh_token(const std::string& old_hash,
                                                                        const std::string& new_hash, std::int64_t now) {
  return with_connection<std::optional<SessionRef>>(
      [&](pqxx::connection& connection) -> Result<std::optional<SessionRef>> {
        pqxx::work work(connection);
        // Marking the token used is the test-and-set: of two refreshes with
        // one token, only the one whose UPDATE matched goes on.
        auto used = work.exec_params(
            "UPDATE refresh_tokens SET used = TRUE WHERE token_hash = $1 AND NOT used RETURNING session_id", old_hash);
        if (used.empty()) return std::optional<SessionRef>();
        const std::string session_id = used[0][0].as<std::string>();
        auto session = work.exec_params("SELECT user_id FROM sessions WHERE id = $1", session_id);
        // Returning without commit rolls back the UPDATE above, so the token is not left marked as
        // used.
        if (session.empty()) return std::optional<SessionRef>();
        // The new token joins the same session. The old one stays, marked as used, so presenting
        // it again finds nothing to update.
        work.exec_params("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES ($1, $2, $3)",
                         new_hash, session_id, now);
        work.commit();
        return std::optional<SessionRef>(SessionRef{session_id, session[0][0].as<std::string>()});
      });
}

Result<void> PostgresStorage::end_sessions(const SessionRef& current, SignOutScope scope) {
  return with_connection<void>([&](pqxx::connection& connection) -> Result<void> {
    // Refresh tokens of deleted sessions are removed by the ON DELETE CASCADE on refresh_tokens.
    pqxx::work work(connection);
    switch (scope) {
      case SignOutScope::kThisSession:
        work.exec_params("DELETE FROM sessions WHERE user_id = $1 AND id = $2", current.user_id, current.session_id);
        break;
      case SignOutScope::kAllSessions:
        work.exec_params("DELETE FROM sessions WHERE user_id = $1", current.user_id);
        break;
      case SignOutScope::kOtherSessions:
        work.exec_params("DELETE FROM sessions WHERE user_id = $1 AND id <> $2", current.user_id, current.session_id);
        break;
    }
    work.commit();
    return {};
  });
}

Result<std::optional<Profile>> PostgresStorage::get_profile(const std::string& user_id) {
  return with_connection<std::optional<Profile>>([&](pqxx::connection& connection) -> Result<std::optional<Profile>> {
    pqxx::read_transaction work(connection);
    auto found = work.exec_params("SELECT id, display_name, avatar_url FROM profiles WHERE id = $1", user_id);
    if (found.empty()) return std::optional<Profile>();
    return std::optional<Profile>(read_profile(found[0]));
  });
}

Result<Profile> PostgresStorage::update_profile(const std::string& user_id, const ProfilePatch& patch) {
  return with_connection<Profile>([&](pqxx::connection& connection) -> Result<Profile> {
    pqxx::work work(connection);
    // $2 and $4 say whether the patch carries each field, and $3 and $5 are its values, NULL when
    // the patch carries nullopt. A display_name patched to nullopt is set to NULL, while one not
    // in the patch keeps its value. With no profile row yet, the INSERT uses $3 and $5 directly.
    auto updated = work.exec_params(
        "INSERT INTO profiles (id, display_name, avatar_url) VALUES ($1, $3, $5) "
        "ON CONFLICT (id) DO UPDATE SET "
        "display_name = CASE WHEN $2 THEN $3 ELSE profiles.display_name END, "
        "avatar_url = CASE WHEN $4 THEN $5 ELSE profiles.avatar_url END "
        "RETURNING id, display_name, avatar_url",
        user_id, patch.display_name.has_value(), patch.display_name.value_or(std::nullopt),
        patch.avatar_url.has_value(), patch.avatar_url.value_or(std::nullopt));
    work.commit();
    // The upsert always returns exactly one row, so updated[0] exists.
    return read_profile(updated[0]);
  });
}

Result<void> PostgresStorage::delete_user(const std::string& user_id) {
  return with_connection<void>([&](pqxx::connection& connection) -> Result<void> {
    pqxx::work work(connection);
    // Taking the sequence lock first waits out a push of this user in
    // flight, so none can write rows back after they are gone.
    work.exec_params("SELECT 1 FROM sync_sequence WHERE user_id = $1 FOR UPDATE", user_id);
    // Sync rows and the counter are keyed by user id with no foreign key, so they are deleted
    // here; the rest goes by cascade from users.
    work.exec_params("DELETE FROM sync_rows WHERE user_id = $1", user_id);
    work.exec_params("DELETE FROM sync_sequence WHERE user_id = $1", user_id);
    work.exec_params("DELETE FROM users WHERE id = $1", user_id);  // sessions, tokens and profile by cascade
    work.commit();
    return {};
  });
}

}  // namespace ovra::service
