#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# `setup.sh fuzz` adds clang and its libFuzzer runtime for `make fuzz`; the normal build needs neither.
# `setup.sh format` adds clang-format for tools/check_format.sh.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libbullet-dev libicu-dev librecast-dev
  # the window client: window, input, audio, text, OpenGL entry points, screenshots, fonts
  libsdl2-dev libsdl2-ttf-dev libasound2-dev libepoxy-dev libpng-dev fonts-dejavu-core fonts-symbola
  # its tests: a virtual display and Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri libglx-mesa0)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
[ "${1:-}" = format ] && packages+=(clang-format-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
