#!/usr/bin/env bash
# Takes a picture of each level's first playable moment, offscreen, for the levels guide:
# docs/levels/shot-NN.jpg (640x360). Needs a release build and, without a display, xvfb-run.
#   bash tools/levelmap/shots.sh [build/release/src/app/escape]
set -euo pipefail
cd "$(dirname "$0")/../.."
escape="${1:-build/release/src/app/escape}"
run=()
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a); fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
levels=$(ls content/prefabs/levels/level-*.json | wc -l)
for ((n = 0; n < levels; n++)); do
  cat > "$work/script.json" <<JSON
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
  rm -rf "$work/data"
  "${run[@]}" "$escape" --screenshot "$work/shot.png" --at 60 --script "$work/script.json" --data-dir "$work/data" > /dev/null
  convert "$work/shot.png" -resize 640x360 -strip -quality 78 "docs/levels/shot-$(printf %02d "$n").jpg"
done
