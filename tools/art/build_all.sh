#!/usr/bin/env bash
# Regenerates every texture, model and icon the game ships, then checks them.
# Needs Blender (3.4) and Python 3 with numpy and Pillow (Debian: blender python3-numpy python3-pil).
# Usage: bash tools/art/build_all.sh [content_dir]   (default: the repository's content/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
content="${1:-$here/../../content}"
python=/usr/bin/python3   # the system Python, where the Debian numpy and Pillow live

"$python" "$here/textures.py" "$content/textures"
"$python" "$here/icon.py" "$content/icons"
for script in architecture props figures; do
  blender -b --factory-startup --python-exit-code 1 -P "$here/$script.py" -- "$content/models" \
    2>&1 | grep -E "^model |Error|Traceback" || true
  test "${PIPESTATUS[0]}" -eq 0
done
"$python" "$here/check.py" "$content"
