#!/usr/bin/env bash
# End-to-end suites: the browser build in headless Chromium, and the real
# executable under Xvfb with a private session bus, driven by WebKitWebDriver.
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- npx vitest run --config e2e/vitest.config.ts "$@"
