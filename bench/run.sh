#!/usr/bin/env bash
# Runs every benchmark and prints one line per figure. The real window runs
# under Xvfb with a private session bus, as in the end-to-end tests.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
run() {
  echo "== $1"
  shift
  "$@" || { echo "   (failed: $*)"; status=1; }
}
mkdir -p build/bench
cc -O2 -Wall -Wextra -o build/bench/xwait bench/tools/xwait.c -lX11 -lXdamage || exit 1
run asset_archive build/host/tools/ovra_asset_bench build/host/tools/ovra_assets.bin
# The sync service on SQLite and on a throw-away PostgreSQL.
c++ -O2 -std=c++20 -Wall -Wextra -Iservice/tests -DOVRA_SERVICE_EXECUTABLE="\"$PWD/build/ovra-service\"" \
  -o build/bench/service_bench bench/service/service_bench.cpp -pthread || exit 1
run service bash scripts/with-postgres.sh build/bench/service_bench
for bench in bench/*.bench.ts bench/*/*.bench.ts; do
  [ -f "$bench" ] || continue
  run "$bench" xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- npx tsx "$bench"
done
exit $status
