#!/usr/bin/env bash
# Builds the Debian package build/release/escape_<version>_amd64.deb.
#   --check   also unpacks it into a temporary root and runs escape from there (--version, check, the
#             tour), then prints lintian's verdict when lintian is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/configure.sh
cmake --build build/release --target escape -j"$(nproc)"
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls -t build/release/escape_*_amd64.deb | head -1)"
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Depends/p'

[ "${1:-}" = "--check" ] || exit 0
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for path in usr/bin/escape usr/share/escape/scenes/Loading.json usr/share/applications/escape.desktop \
            usr/share/metainfo/com.escape.game.metainfo.xml; do
  [ -e "$root/$path" ] || { echo "package check: $path is missing" >&2; exit 1; }
done
# From the unpacked root the binary must find its own content, never the source tree's.
(cd / && env -u ESCAPE_CONTENT_DIR "$root/usr/bin/escape" --version)
(cd / && env -u ESCAPE_CONTENT_DIR "$root/usr/bin/escape" check | tail -1)
(cd / && env -u ESCAPE_CONTENT_DIR "$root/usr/bin/escape" demo | tail -1)
if command -v lintian >/dev/null 2>&1; then
  lintian --no-tag-display-limit "$deb" || echo "lintian reported the findings above (not enforced)"
fi
echo "package check: ok"
