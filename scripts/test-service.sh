#!/usr/bin/env bash
# Runs the sync and account service's tests against both back ends: SQLite,
# and a PostgreSQL started here from Debian's package in a temporary
# directory, reachable only through a socket in that directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
run_tests() { ctest --test-dir "$build/service" --output-on-failure -j "$(nproc)"; }

skip_postgres() {
  echo "!!! PostgreSQL tests SKIPPED: $1" >&2
  echo "!!! Only the SQLite back end was tested." >&2
  run_tests
  exit $?
}

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pg_bin/initdb" ] || skip_postgres "no PostgreSQL server under /usr/lib/postgresql (package postgresql)"

dir=$(mktemp -d "${TMPDIR:-/tmp}/ovra-postgres-XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root (CI runs as root): the server runs as
  # the package's own unprivileged user, owning only this directory.
  id postgres >/dev/null 2>&1 || skip_postgres "running as root and there is no unprivileged 'postgres' user"
  chown postgres "$dir"
  as_owner=(runuser -u postgres --)
fi

stop_postgres() {
  "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop_postgres EXIT

"${as_owner[@]}" "$pg_bin/initdb" -D "$dir/data" -U ovra -A trust --no-sync >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
# No TCP at all, and no fsync: the server is thrown away after the run.
"${as_owner[@]}" "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
  -o "-k $dir -c listen_addresses= -c fsync=off -c max_connections=200" start ||
  { cat "$dir/server.log" >&2; exit 1; }

export OVRA_TEST_POSTGRES_URL="postgresql:///postgres?host=$dir&port=5432&user=ovra"
run_tests
