/*
 * Opens the SQLite or PostgreSQL back end named by the URL's kind, with the given connection
 * count, and returns it as a Storage; an open failure is passed on unchanged.
 */
#include "open_storage.h"

#include "postgres_storage.h"
#include "sqlite_storage.h"

namespace ovra::service {

Result<std::unique_ptr<Storage>> open_storage(const DatabaseUrl& url, std::size_t connections) {
  switch (url.kind) {
    case DatabaseKind::kSqlite: {
      auto storage = SqliteStorage::open(url.target, connections);
      if (!storage) return storage.error();
      return std::unique_ptr<Storage>(std::move(storage).value());
    }
    case DatabaseKind::kPostgres: {
      auto storage = PostgresStorage::open(url.target, connections);
      if (!storage) return storage.error();
      return std::unique_ptr<Storage>(std::move(storage).value());
    }
  }
  // Reached only for a kind value outside both cases.
  return make_error(ErrorKind::kInternal, "unknown database kind");
}

}  // namespace ovra::service
