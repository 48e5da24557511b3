#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL from Debian's package, started in
# a temporary directory and reachable only through a socket there; the
# command finds it in OVRA_TEST_POSTGRES_URL. When no server can be started
# the command still runs, without that variable, after a loud warning.
set -euo pipefail

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ ! -x "$pg_bin/initdb" ]; then
  reason="no PostgreSQL server under /usr/lib/postgresql (package postgresql)"
  echo "!!! PostgreSQL SKIPPED: $reason" >&2
  exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/ovra-postgres-XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root (CI runs as root): the server runs as
  # the package's own unprivileged user, owning only this directory.
  if ! id postgres >/dev/null 2>&1; then
    rm -rf "$dir"
    echo "!!! PostgreSQL SKIPPED: running as root and there is no unprivileged 'postgres' user" >&2
    exec "$@"
  fi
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
  -o "-k $dir -c listen_addresses= -c fsync=off -c max_connections=300" start ||
  { cat "$dir/server.log" >&2; exit 1; }

export OVRA_TEST_POSTGRES_URL="postgresql:///postgres?host=$dir&port=5432&user=ovra"
"$@"
