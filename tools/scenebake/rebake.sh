#!/usr/bin/env bash
# Stores the bake of every scene in content/baked, after a scene or prefab changed.
# Usage: tools/scenebake/rebake.sh [build folder, default build/release]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
cmake --build "$build" --target escape_scenebake >/dev/null
"$build/tools/scenebake/escape_scenebake" "$root/content"
"$build/tools/scenebake/escape_scenebake" --check "$root/content"
