#!/usr/bin/env bash
# Rebakes the navigation mesh of every level into content/nav, after the level geometry changed.
# Usage: tools/navbake/rebake.sh [build folder, default build/release]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
cmake --build "$build" --target escape_navbake >/dev/null
"$build/tools/navbake/escape_navbake" "$root/content"
"$build/tools/navbake/escape_navbake" --check "$root/content"
