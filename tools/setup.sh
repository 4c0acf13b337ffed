#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# `setup.sh fuzz` adds clang and its libFuzzer runtime for `make fuzz`; the normal build needs neither.
# `setup.sh web` adds Emscripten, the tools that fetch and unpack Debian's source packages (for the
# libraries built to WebAssembly), and Chromium for the browser test.
# `setup.sh format` adds clang-format for tools/check_format.sh.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libbullet-dev libicu-dev librecast-dev
  # the window client: window, input, audio, text, OpenGL entry points, screenshots, fonts
  libsdl2-dev libsdl2-ttf-dev libasound2-dev libepoxy-dev libpng-dev fonts-dejavu-core fonts-symbola
  # its tests: a virtual display and Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri libglx-mesa0)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
[ "${1:-}" = web ] && packages+=(emscripten dpkg-dev tcl python3 chromium python3-websocket python3-pil)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ "${1:-}" = web ]; then
  # `apt-get source` needs a source entry beside the binary ones. Only the main archive serves
  # sources here (its point releases carry the security fixes too).
  sources=/etc/apt/sources.list.d/carpark-src.sources
  if [ ! -f "$sources" ]; then
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    # The machine's own main archive, as its binary entries name it.
    archive="$(grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -n1)"
    [ -n "$archive" ] || archive="$(grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -v security | head -n1)"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$archive" "$codename" "$codename" | $sudo tee "$sources" >/dev/null
    $sudo apt-get update -qq
  fi
fi
[ "${1:-}" = format ] && packages+=(clang-format-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
