#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; fails when no test ran. Under CI it
# also runs the suite built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"

bash tools/configure.sh
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j"$jobs"

if [ "${CI:-}" = "true" ] || [ "${ESCAPE_SANITIZE_TESTS:-}" = "1" ]; then
  cmake --preset asan -DESCAPE_WERROR=ON -DESCAPE_TESTS=ON >/dev/null
  cmake --build build/asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure --no-tests=error -j"$jobs"
fi
