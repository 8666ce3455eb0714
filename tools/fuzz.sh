#!/bin/sh
# Builds the libFuzzer harnesses (fuzz/) with clang and runs each for N seconds on its seed corpus.
#   tools/fuzz.sh [SECONDS] [HARNESS...]     default 60 seconds, every harness
# New inputs found go to build/fuzz/corpus/<name> (never committed); a crash stops that harness and
# leaves build/fuzz/crash-<name>-*; turn it into a test input under tests/fuzz/regressions/<name>/.
# The exit status is non-zero when any harness crashed (CI runs `CI=true tools/fuzz.sh 30`).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
harnesses=${*:-scene scenebake content_json prefs wav adnet driver gltf image}
jobs=${FUZZ_BUILD_JOBS:-6}
build=build/fuzz
mkdir -p build

# shellcheck source=/dev/null
[ -f /etc/profile.d/ccache.sh ] && . /etc/profile.d/ccache.sh
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DESCAPE_FUZZ=ON -DESCAPE_TESTS=OFF -DESCAPE_BENCH=OFF >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
fi
targets=""
for name in $harnesses; do targets="$targets fuzz_$name"; done
# shellcheck disable=SC2086
cmake --build "$build" -j"$jobs" --target $targets >"$build.build.log" 2>&1 || { tail -40 "$build.build.log"; exit 1; }

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=""
for name in $harnesses; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/$name"
  regressions="tests/fuzz/regressions/$name"
  dirs="$corpus"
  [ -d "$seeds" ] && dirs="$dirs $seeds"
  [ -d "$regressions" ] && dirs="$dirs $regressions"
  dict=""
  [ -f "fuzz/$name.dict" ] && dict="-dict=fuzz/$name.dict"
  echo "fuzz_$name: $seconds s"
  # shellcheck disable=SC2086
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crash-$name-" $dict $dirs >"$build/$name.log" 2>&1; then
    failed="$failed $name"
    grep -E "ERROR|SUMMARY|Test unit written" "$build/$name.log" | head -5
  fi
  grep -E "stat::number_of_executed_units|cov:" "$build/$name.log" | tail -2
done
if [ -n "$failed" ]; then
  echo "crashed:$failed (see $build/<name>.log and $build/crash-*)"
  exit 1
fi
