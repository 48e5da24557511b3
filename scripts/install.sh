#!/usr/bin/env bash
# Installs the built executable for the current user the way desktop users
# expect: the program in <prefix>/bin, a desktop entry that also handles
# ovra: links, and the icon in the hicolor theme.
# Usage: scripts/install.sh [prefix] [executable]   (prefix defaults to ~/.local)
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${1:-$HOME/.local}
executable=${2:-build/ovra}

if [ ! -x "$executable" ]; then
  echo "No executable at $executable: run 'make build' first." >&2
  exit 1
fi
app_id=$("$executable" --print-app-id)
case "$prefix" in
  /*) ;;
  *) prefix="$PWD/$prefix" ;;
esac

install -Dm755 "$executable" "$prefix/bin/ovra"
install -Dm644 web/public/icon-192.png "$prefix/share/icons/hicolor/192x192/apps/$app_id.png"
install -Dm644 web/public/icon-512.png "$prefix/share/icons/hicolor/512x512/apps/$app_id.png"
install -Dm644 web/public/icon.svg "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"

# The executable writes its own entry, so the Exec line is quoted by the
# same rule as the scheme handler entry the app registers itself.
entry="$prefix/share/applications/$app_id.desktop"
mkdir -p "$(dirname "$entry")"
"$executable" --print-desktop-entry "$prefix/bin/ovra" > "$entry"
chmod 644 "$entry"

# Refresh the desktop's caches where the tools exist; a missing tool only
# delays the menu entry and icon until the next login.
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$prefix/share/applications" || true; fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$prefix/share/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
echo "Installed Ovra in $prefix (run $prefix/bin/ovra, or pick Ovra from the applications menu)"
