/*
 * Wraps the SQLite C API for the storage code. A SqliteConnection owns one handle and caches one
 * prepared statement per SQL literal, handing it out as a SqliteStatement that resets and clears
 * its bindings when destroyed. SqliteTransaction rolls back in its destructor unless commit
 * succeeded. Failures become kUnavailable errors carrying SQLite's message.
 */
#include "sqlite_connection.h"

namespace ovra::service {

Error sqlite_error(sqlite3* db, std::string_view doing) {
  return make_error(ErrorKind::kUnavailable, "database: " + std::string(doing) + ": " + sqlite3_errmsg(db));
}

// Resetting lets the cached statement run again from the top, and clearing drops old values; the
// statement stays in the connection's cache.
SqliteStatement::~SqliteStatement() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's buffer need not live until
  // the step.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number) {
  sqlite3_bind_int64(statement_, index, number);
  return *this;
}

SqliteStatement& SqliteStatement::bind_null(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

Result<bool> SqliteStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return sqlite_error(sqlite3_db_handle(statement_), "step");
}

Result<void> SqliteStatement::run() {
  // Steps until SQLITE_DONE and discards any rows, for statements whose result is not read.
  for (;;) {
    auto more = step();
    if (!more) return more.error();
    if (!more.value()) return {};
  }
}

std::string SqliteStatement::text(int column) const {
  // A NULL column gives a null pointer, read here as the empty string; the byte count keeps
  // embedded NUL bytes.
  auto bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : "";
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool SqliteStatement::is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // The handle is owned before rc is checked, so the destructor closes whatever sqlite3_open_v2
  // returned even when opening failed.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  if (rc != SQLITE_OK) return sqlite_error(db, "open");
  // WAL lets readers keep their snapshot while a push commits. FULL makes a
  // commit durable before the push is acknowledged. Another process holding
  // the write lock is waited for, not reported.
  for (const char* pragma :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=10000"}) {
    if (auto done = connection->exec(pragma); !done) return done.error();
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

Result<void> SqliteConnection::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite_error(db_, "exec");
  return {};
}

// Statements are cached by the address of their SQL literal: every caller
// passes a string literal, so the address names the statement.
Result<std::unique_ptr<SqliteStatement>> SqliteConnection::prepare(const char* sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      return sqlite_error(db_, "prepare");
    }
    it = statements_.emplace(sql, statement).first;
  }
  // Each prepare of one SQL wraps the same sqlite3_stmt, so a statement is released before its SQL
  // is prepared again on this connection.
  return std::make_unique<SqliteStatement>(it->second);
}

Result<SqliteTransaction> SqliteTransaction::begin(SqliteConnection& connection, bool write) {
  // IMMEDIATE takes the write lock at BEGIN, so waiting on another writer happens there under
  // busy_timeout, not midway through the work.
  if (auto begun = connection.exec(write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"); !begun) return begun.error();
  return SqliteTransaction(&connection);
}

SqliteTransaction::~SqliteTransaction() {
  if (connection_) (void)connection_->exec("ROLLBACK");
}

Result<void> SqliteTransaction::commit() {
  auto done = connection_->exec("COMMIT");
  // The pointer is cleared only on success, so a failed COMMIT still gets ROLLBACK from the
  // destructor.
  if (done) connection_ = nullptr;
  return done;
}

}  // namespace ovra::service
