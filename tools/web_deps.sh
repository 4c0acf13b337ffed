#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly, from Debian's source packages of the very
# versions the native build links, into a cache outside the clone that later builds reuse:
#   ~/.cache/carpark/web-<emscripten version>-<key>/   (include/, lib/, versions.txt)
# where the key is a hash of the source versions and of this recipe. Prints the folder.
# Emscripten's own ports would download their sources, which these machines cannot do.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-$(nproc)}"

# The binary packages whose source packages are built, in the order they depend on each other.
dev_packages=(zlib1g-dev libpng-dev libsqlite3-dev libbullet-dev libfreetype-dev libsdl2-dev libsdl2-ttf-dev librecast-dev)

# The installed version's source when the archive still has it; otherwise (an image older than the
# last point release) the newest source of the same upstream version.
source_version() {
  local package="$1" version="$2" upstream available
  upstream="${version%-*}"
  available="$(apt-cache showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p')"
  if grep -qxF "$version" <<<"$available"; then
    echo "$version"
    return
  fi
  grep -F "$upstream-" <<<"$available" | sort -V | tail -1 | grep . || {
    echo "no source of $package $upstream in the archive (run: bash tools/setup.sh web)" >&2
    exit 1
  }
}

versions=""
for p in "${dev_packages[@]}"; do
  read -r package version <<<"$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p")"
  versions+="$package $(source_version "$package" "$version")"$'\n'
done
emver="$(emcc -dumpversion 2>/dev/null || emcc --version | head -1)"
key="$( (printf '%s' "$versions"; cat "$0") | sha256sum | cut -c1-12)"
cache="${CARPARK_CACHE:-$HOME/.cache/carpark}"
prefix="$cache/web-$emver-$key"
if [ -f "$prefix/versions.txt" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/src-$key"
rm -rf "$work" "$prefix.partial"
mkdir -p "$work" "$prefix.partial"
out="$prefix.partial"
log="$work/build.log"
echo "Building the WebAssembly libraries into $prefix (log: $log)" >&2

# Unpacks the source of `package` at `version` into $work/package; prints its folder.
fetch() {
  local package="$1" version="$2"
  mkdir -p "$work/$package"
  (cd "$work/$package" && apt-get source -qq --only-source "$package=$version" >>"$log" 2>&1) || {
    echo "apt-get source $package=$version failed (is the source entry there? run: bash tools/setup.sh web); see $log" >&2
    exit 1
  }
  find "$work/$package" -maxdepth 1 -mindepth 1 -type d | head -1
}

# A CMake project built and installed with Emscripten into the prefix.
cmake_build() {
  local src="$1"
  shift
  emcmake cmake -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -DCMAKE_PREFIX_PATH="$out" -DCMAKE_FIND_ROOT_PATH="$out" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$src/build-web" -j "$jobs" >>"$log" 2>&1
  cmake --install "$src/build-web" >>"$log" 2>&1
}

step() { echo "  $1" >&2; }
trap 'echo "failed; the last lines of $log:" >&2; tail -15 "$log" >&2' ERR
while read -r package version; do
  [ -n "$package" ] || continue
  step "$package $version"
  src="$(fetch "$package" "$version")"
  [ -d "$src" ] || { echo "no source folder for $package; see $log" >&2; exit 1; }
  case "$package" in
    zlib)
      # Debian's source leaves out the Windows files that zlib's CMake build lists.
      (cd "$src" && CHOST=wasm32 emconfigure ./configure --static --prefix="$out" >>"$log" 2>&1 &&
        emmake make -j "$jobs" install >>"$log" 2>&1) ;;
    libpng1.6)
      cmake_build "$src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
        -DZLIB_ROOT="$out" -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include" ;;
    sqlite3)
      # The amalgamation is made by the native tools (it is plain C source), then compiled to WebAssembly.
      (cd "$src" && mkdir -p build-web && cd build-web && ../configure --disable-tcl --disable-readline >>"$log" 2>&1 &&
        make -j "$jobs" sqlite3.c >>"$log" 2>&1 &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_FTS5=0 -c sqlite3.c -o sqlite3.o >>"$log" 2>&1 &&
        emar rcs "$out/lib/libsqlite3.a" sqlite3.o && mkdir -p "$out/include" && cp sqlite3.h sqlite3ext.h "$out/include/") ;;
    bullet)
      # Single precision, as Debian builds it; only the three libraries the game links.
      cmake_build "$src" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DBUILD_SHARED_LIBS=OFF ;;
    recastnavigation)
      cmake_build "$src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF ;;
    freetype)
      # Over the zlib above: FreeType's own copy would clash with it at the link.
      cmake_build "$src" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON ;;
    libsdl2)
      cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF ;;
    libsdl2-ttf)
      cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DBUILD_SHARED_LIBS=OFF \
        -DSDL2TTF_INSTALL=ON ;;
    *)
      echo "no recipe for $package" >&2
      exit 1 ;;
  esac
done <<<"$versions"

printf 'emscripten %s\n%s' "$emver" "$versions" >"$out/versions.txt"
rm -rf "$prefix"
mv "$out" "$prefix"
rm -rf "$work"
echo "$prefix"
