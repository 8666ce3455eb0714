#!/usr/bin/env bash
# Builds escape (release) and plays it: in a window when there is a display, otherwise a headless run
# of the shipped tour script with a readable summary of what happened; arguments go to the game instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release -DESCAPE_TESTS=OFF -DESCAPE_BENCH=OFF >/dev/null
cmake --build build/release --target escape -j"$(nproc)"
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/release/src/app/escape
fi
if [ $# -eq 0 ]; then
  # The tour starts from a fresh save each time and leaves the player's own progress alone.
  tour_data="$(mktemp -d)"
  trap 'rm -rf "$tour_data"' EXIT
  build/release/src/app/escape --headless --script content/scripts/demo.json --summary --data-dir "$tour_data"
  exit $?
fi
exec build/release/src/app/escape "$@"
