#!/usr/bin/env bash
# Runs the sync and account service's tests against both back ends: SQLite,
# and PostgreSQL started by with-postgres.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/with-postgres.sh ctest --test-dir "${BUILD:-build}/service" --output-on-failure -j "$(nproc)"
