#!/usr/bin/env bash
# Takes a picture of each level's first playable moment, offscreen, for the levels guide:
# docs/levels/shot-NN.jpg (640x360), then rewrites the guide's level list to show them.
# Needs a release build, ImageMagick and, without a display, xvfb-run.
#   bash tools/levelmap/shots.sh [build/release/src/app/escape [N ...]]   (all levels, or those named)
set -euo pipefail
cd "$(dirname "$0")/../.."
escape="$(realpath "${1:-build/release/src/app/escape}")"
shift || true
numbers=("$@")
if [ ${#numbers[@]} -eq 0 ]; then
  levels=$(ls content/prefabs/levels/level-*.json | wc -l)
  numbers=($(seq 0 $((levels - 1))))
fi
run=()
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a); fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The first moment the player has the controls: the menu's play button, the ads closed, the level
# set up and its start cinematic (level 0) handed over.
shoot() {
  local n=$1 dir="$work/$1"
  mkdir -p "$dir"
  cat > "$dir/script.json" <<JSON
{"actions": [
  {"do": "pref", "key": "CurrentLevel", "value": $n},
  {"do": "wait_ad", "timeout": 5}, {"do": "ad_close"},
  {"do": "wait_scene", "scene": "MainMenu", "timeout": 30},
  {"wait": 1, "do": "press", "target": "Canvas/MainMenu/PlayBtn"},
  {"do": "wait_ad", "timeout": 2}, {"do": "ad_close"},
  {"wait": 0.5, "do": "wait_scene", "scene": "GamePlay", "timeout": 30},
  {"do": "wait_active", "target": "Player", "timeout": 15},
  {"wait": 1.5, "do": "quit"}]}
JSON
  "${run[@]}" "$escape" --screenshot "$dir/shot.png" --at 90 --script "$dir/script.json" --data-dir "$dir/data" > /dev/null
  convert "$dir/shot.png" -resize 640x360 -strip -sampling-factor 4:2:0 -quality 75 \
    "docs/levels/shot-$(printf %02d "$n").jpg"
}

# A few at a time: each run is one process drawing on the CPU.
count=0
for n in "${numbers[@]}"; do
  shoot "$n" &
  count=$((count + 1))
  if (( count % 4 == 0 )); then wait; fi
done
wait
python3 tools/levelmap/levelmap.py
