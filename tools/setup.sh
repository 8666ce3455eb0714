#!/usr/bin/env bash
# Installs the Debian packages escape builds and runs with. Does nothing when they are all there.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # Only the side-by-side tween benchmark uses it; it is left out when missing.
  libtweeny-dev
  nlohmann-json3-dev libsqlite3-dev
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libstb-dev fonts-dejavu-core
  # Models (glTF binary) and the maths that poses them.
  libtinygltf-dev libglm-dev
  # Software OpenGL, so pictures can be drawn without a graphics card or a display.
  libgl1-mesa-dri libegl-mesa0
  # The fuzzers (tools/fuzz.sh, run by CI) build with clang's libFuzzer and sanitizers.
  clang-14 libclang-rt-14-dev
  # (Content tools only, not needed to build or test: tools/art uses blender python3-numpy python3-pil.)
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: these packages are missing; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
