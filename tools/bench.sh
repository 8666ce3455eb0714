#!/usr/bin/env bash
# Runs the side-by-side benchmarks (bench/peers: escape against tweeny, plain Bullet and hand-written
# floors) and prints their rows as one table; with --all, every bench_* program runs first as well.
# Usage: tools/bench.sh [--all] [build folder, default build/release]
# Each program runs three repetitions and the table takes the medians, all from one process, so the
# ratios hold even on a busy machine; the absolute figures do not (the load average is printed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
all=0
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
build="${1:-$root/build/release}"
peers=(peer_loop peer_tweens peer_rays)
others=()
for program in "$build"/bench/bench_*; do others+=("$(basename "$program")"); done
targets=("${peers[@]}")
[ $all -eq 1 ] && targets+=("${others[@]}")
cmake --build "$build" --target "${targets[@]}" >/dev/null

if [ $all -eq 1 ]; then
  for program in "${others[@]}"; do
    echo "== $program"
    "$build/bench/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_color=false
  done
fi

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for program in "${peers[@]}"; do
  echo "== $program" >&2
  "$build/bench/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$rows.out" 2>&1 \
    || { cat "$rows.out" >&2; exit 1; }
  grep -E '^\| [^c-][^-]|^\| [a-z]' "$rows.out" | grep -v '^| case ' >>"$rows" || true
  grep -i 'not installed' "$rows.out" >&2 || true
done
rm -f "$rows.out"
echo
echo "escape against peers and floors (ns per item, medians of 3; ratio = escape / peer; load: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "| case | escape ns | peer | peer ns | ratio |"
echo "|---|---|---|---|---|"
cat "$rows"
