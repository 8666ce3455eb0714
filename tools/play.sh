#!/usr/bin/env bash
# Builds escape (release) and plays it: in a window when there is a display, otherwise the game's
# headless tour with a readable summary of what happened; arguments go to the game instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/configure.sh
cmake --build build/release --target escape -j"$(nproc)"
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/release/src/app/escape
fi
if [ $# -eq 0 ]; then
  # The tour plays on a fresh save and leaves the player's own progress alone.
  exec build/release/src/app/escape demo
fi
exec build/release/src/app/escape "$@"
