#!/usr/bin/env bash
# scripts/install.sh installs the executable and writes the menu entry the
# executable itself prints, so its Exec line follows the host's quoting rule
# even for a prefix full of characters that need escaping.
# Usage: install_script_test.sh <repository root> <ovra executable>
set -euo pipefail
root=$1
executable=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/odd \"dir\" \$HOME \`x\` back\\slash 100%"
HOME="$work" bash "$root/scripts/install.sh" "$prefix" "$executable" >/dev/null

app_id=$("$executable" --print-app-id)
entry="$prefix/share/applications/$app_id.desktop"
test -x "$prefix/bin/ovra" || { echo "no executable installed" >&2; exit 1; }
test -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || { echo "no icon installed" >&2; exit 1; }
if ! diff <("$executable" --print-desktop-entry "$prefix/bin/ovra") "$entry"; then
  echo "the installed entry is not the one the executable prints" >&2
  exit 1
fi
