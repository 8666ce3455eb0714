#!/usr/bin/env bash
# Redraws the README's pictures, offscreen: each docs/screenshots/<name>.json script's last frame,
# as a PNG where the picture is the interface alone (loading, menu, failed) and as a JPEG where the
# world shows (level, pause, complete, caught: film grain makes those PNGs a megabyte each), and the
# first frames of a few levels (docs/levels/shot-NN.jpg, shared with the levels guide).
# Needs a release build, ImageMagick and, without a display, xvfb-run.
#   bash tools/screenshots.sh [build/release/src/app/escape]
set -euo pipefail
cd "$(dirname "$0")/.."
escape="$(realpath "${1:-build/release/src/app/escape}")"
run=()
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a); fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots=docs/screenshots

# shoot SCRIPT OUT.png: the frame at which the script quits, from a fresh data folder.
shoot() {
  local data
  data="$(mktemp -d -p "$work")"
  "${run[@]}" "$escape" --screenshot "$2" --at 90 --script "$1" --data-dir "$data" > /dev/null
}

# Pictures of the world are photographs: JPEG, at three quarters size.
photo() {
  convert "$1" -resize 960x540 -strip -sampling-factor 4:2:0 -quality 78 "$2"
}

for script in "$shots"/*.json; do
  name="$(basename "$script" .json)"
  case "$name" in
    loading | menu | failed) shoot "$script" "$shots/$name.png" & ;;
    *) (shoot "$script" "$work/$name.png" && photo "$work/$name.png" "$shots/$name.jpg") & ;;
  esac
done
wait

# The levels' pictures are the levels guide's own first frames.
bash tools/levelmap/shots.sh "$escape" 0 3 10 15
