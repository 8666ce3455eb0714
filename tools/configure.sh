#!/usr/bin/env bash
# Configures build/release with the one set of options that playing, testing and packaging share, so
# switching between them never reconfigures or rebuilds: tests and benchmarks on, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
fi
cmake --preset release -DESCAPE_WERROR=ON -DESCAPE_TESTS=ON -DESCAPE_BENCH=ON "$@" >/dev/null
