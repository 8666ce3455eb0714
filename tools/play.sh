#!/usr/bin/env bash
# Builds escape (release) and runs it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release -DESCAPE_TESTS=OFF -DESCAPE_BENCH=OFF >/dev/null
cmake --build build/release --target escape -j"$(nproc)"
exec build/release/src/app/escape "$@"
