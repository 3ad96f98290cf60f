#!/usr/bin/env bash
# The browser build (WebAssembly + WebGL 2), from Debian's emscripten and Debian's source packages only.
#   bash scripts/web.sh build   installs the toolchain, builds the libraries (once) and the game into build-web/
#   bash scripts/web.sh serve   serves build-web/ on http://127.0.0.1:8080/ (PORT=... for another port)
#   bash scripts/web.sh test    runs the browser test against a served build-web/
#   bash scripts/web.sh clean   removes build-web/ (the library cache stays)
#
# The libraries are built from `apt-get source` packages of the same Debian suites the machine installs
# from (a deb-src entry is added for them), as static wasm libraries in the cache folder (SY_WEB_CACHE,
# default web-cache/ in the checkout), and kept there between runs: each library is rebuilt only when its
# recipe below changes. Emscripten's own "ports" download from the internet and are never used.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
what="${1:-build}"; shift || true
CACHE="${SY_WEB_CACHE:-$ROOT/web-cache}"
OUT="${SY_WEB_OUT:-$ROOT/build-web}"
JOBS="${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
PORT="${PORT:-8080}"
SRC="$CACHE/src"
PREFIX="$CACHE/prefix"
WORK="$CACHE/build"
HOST="$CACHE/host"   # tools that run on this machine during a library's build (ICU's data tools)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "web: $*"; }

# --- The toolchain and the browser, from Debian ---------------------------------------------------------
install_tools() {
  local need=()
  for p in emscripten chromium dpkg-dev python3 nodejs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
  done
  # Node may come from another repository than Debian's; any node (and npm, for the browser test's driver)
  # on PATH will do.
  if command -v node >/dev/null 2>&1; then need=("${need[@]/nodejs}"); fi
  command -v npm >/dev/null 2>&1 || need+=(npm)
  local n=()
  for p in "${need[@]}"; do [ -n "$p" ] && n+=("$p"); done
  if [ ${#n[@]} -gt 0 ]; then
    say "installing ${n[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${n[@]}"
  fi
}

# apt-get source needs deb-src entries; they mirror the deb entries of the Debian suites already in use.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/stuntyard-web-src.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then return; fi
  say "adding deb-src entries for the Debian suites in use ($list)"
  python3 - "$list" <<'PY' | $SUDO tee "$list" >/dev/null
import glob, re, sys
# Every deb822 stanza (and one-line "deb" entry) of Debian's own archives becomes a deb-src stanza.
out = []
for path in glob.glob("/etc/apt/sources.list.d/*.sources") + ["/etc/apt/sources.list"]:
    if path == sys.argv[1]:
        continue
    try:
        text = open(path).read()
    except OSError:
        continue
    if path.endswith(".sources"):
        for stanza in re.split(r"\n\s*\n", text):
            fields = {}
            for line in stanza.splitlines():
                if line.startswith("#") or ":" not in line:
                    continue
                k, v = line.split(":", 1)
                fields[k.strip()] = v.strip()
            if "deb" not in fields.get("Types", "").split() or "debian" not in fields.get("URIs", ""):
                continue
            fields["Types"] = "deb-src"
            out.append("\n".join(f"{k}: {fields[k]}" for k in ("Types", "URIs", "Suites", "Components", "Signed-By") if k in fields))
    else:
        for line in text.splitlines():
            parts = line.split()
            if parts and parts[0] == "deb" and "debian" in line:
                out.append("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s" % (
                    [p for p in parts if "://" in p][0], parts[parts.index([p for p in parts if "://" in p][0]) + 1],
                    " ".join(parts[parts.index([p for p in parts if "://" in p][0]) + 2:])))
print("\n\n".join(out))
PY
  $SUDO apt-get update -qq
}

# The Debian source packages the game's libraries come from: folder name prefix -> source package.
SOURCES=(
  "zlib:zlib" "libpng1.6:libpng1.6" "freetype:freetype" "libsdl2:libsdl2" "libsdl2-ttf:libsdl2-ttf"
  "libsdl2-mixer:libsdl2-mixer" "bullet:bullet" "box2d:box2d" "pugixml:pugixml" "fmtlib:fmtlib"
  "spdlog:spdlog" "openssl:openssl" "icu:icu" "glm:glm" "nlohmann-json3:nlohmann-json3"
)
fetch_sources() {
  mkdir -p "$SRC"
  local missing=()
  for entry in "${SOURCES[@]}"; do
    local pkg="${entry#*:}"
    compgen -G "$SRC/${entry%%:*}-[0-9]*/" >/dev/null || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return
  ensure_deb_src
  say "fetching the source packages ${missing[*]}"
  (cd "$SRC" && apt-get source -qq "${missing[@]}" >/dev/null)
}
srcdir() { compgen -G "$SRC/$1-[0-9]*/" | head -1 | sed 's:/$::'; }

# --- The libraries -------------------------------------------------------------------------------------
# Everything is compiled for shared memory (the game's service threads are Web Workers) and, for C++, with
# exceptions caught (the scene loader and the JSON readers report errors by exceptions).
# Debian's emscripten runs its JavaScript tools with the machine's node, and its node modules (acorn) live
# where Debian's nodejs looks: a node from elsewhere is told so.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
COMMON_C="-O2 -pthread"
COMMON_CXX="-O2 -pthread -fexceptions"

# Runs a library's recipe once: the stamp holds the recipe's text, so a changed recipe builds again.
build_lib() {
  local name="$1"; shift
  local recipe; recipe="$(declare -f "lib_$name")"
  local stamp="$PREFIX/stamps/$name"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe$COMMON_C$COMMON_CXX" ]; then return; fi
  say "building $name"
  mkdir -p "$PREFIX/stamps" "$WORK"
  rm -rf "${WORK:?}/$name"
  local log="$WORK/$name.log"
  local rc=0
  set +e
  ( set -e; "lib_$name" ) >"$log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    tail -40 "$log" >&2
    say "building $name failed; the whole log is $log" >&2
    exit 1
  fi
  printf '%s' "$recipe$COMMON_C$COMMON_CXX" >"$stamp"
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR [cmake args...]
  local name="$1" src="$2"; shift 2
  emcmake cmake -S "$src" -B "$WORK/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$COMMON_C" -DCMAKE_CXX_FLAGS="$COMMON_CXX" "$@"
  cmake --build "$WORK/$name" -j"$JOBS"
  cmake --install "$WORK/$name"
}

lib_zlib() {
  # Its own configure script: Debian's source leaves out the Windows files that zlib's CMake file names.
  cp -r "$(srcdir zlib)" "$WORK/zlib"
  cd "$WORK/zlib"
  CFLAGS="$COMMON_C" emconfigure ./configure --static --prefix="$PREFIX"
  emmake make -j"$JOBS" libz.a
  emmake make install
}
lib_libpng() {
  cmake_lib libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
lib_freetype() {
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1 -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
lib_sdl2() {
  # Video, events, audio (Web Audio) and timers; SDL's own threads are not used (the game makes its own).
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
    -DSDL_PTHREADS=ON
}
lib_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
}
lib_sdl2_mixer() {
  # The game's sounds are WAV files; no codec library comes along.
  cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}
lib_bullet() {
  local save_cxx="$COMMON_CXX"
  COMMON_CXX="-O3 -pthread"
  cmake_lib bullet "$(srcdir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON -DBULLET2_MULTITHREADING=OFF -DUSE_DOUBLE_PRECISION=OFF
  COMMON_CXX="$save_cxx"
}
lib_box2d() {
  cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
lib_pugixml() {
  cmake_lib pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}
lib_fmt() {
  cmake_lib fmt "$(srcdir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
}
lib_spdlog() {
  cmake_lib spdlog "$(srcdir spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF -Dfmt_DIR="$PREFIX/lib/cmake/fmt"
}
lib_openssl() {
  # Only libcrypto's SHA-256 is used (the save's hash): no assembly, threads, sockets or engines.
  cp -r "$(srcdir openssl)" "$WORK/openssl"
  cd "$WORK/openssl"
  ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests no-sock no-afalgeng \
    no-ui-console no-async no-secure-memory --prefix="$PREFIX" --libdir=lib \
    CC=emcc CXX=em++ AR=emar RANLIB=emranlib CFLAGS="$COMMON_C"
  emmake make -j"$JOBS" build_libs
  emmake make install_dev
}
lib_icu() {
  local src; src="$(srcdir icu)/source"
  local flags=(--disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex --enable-static
               --disable-shared)
  # ICU's data tools run on this machine during the build: a host build of ICU comes first (kept apart,
  # it does not change with the wasm recipe).
  if [ ! -x "$HOST/icu/bin/icupkg" ] || [ ! -f "$HOST/icu/config/icucross.mk" ]; then
    rm -rf "$HOST/icu"
    mkdir -p "$HOST/icu"
    (cd "$HOST/icu" && env -u CC -u CXX "$src/configure" "${flags[@]}" >/dev/null && make -j"$JOBS")
  fi
  mkdir -p "$WORK/icu/wasm"
  cd "$WORK/icu/wasm"
  # The data is read at run time from one archive file (ICU_DATA), so the page can fetch it with the content.
  # ICU's configure does not know emscripten by name: it is a 32-bit Linux-like target to it.
  emconfigure "$src/configure" "${flags[@]}" --host=i686-pc-linux-gnu --with-cross-build="$HOST/icu" \
    --disable-tools --with-data-packaging=archive --prefix="$PREFIX" CFLAGS="$COMMON_C" CXXFLAGS="$COMMON_CXX"
  emmake make -j"$JOBS"
  emmake make install
}
lib_icu_data() {
  local src; src="$(srcdir icu)/source"
  mkdir -p "$WORK/icu_data"
  # The game uses the locales' date and time data (whose number symbols need the currency data too) and the
  # time zones; collation, break iteration, names of languages, regions and units, number spell-out,
  # transliteration and charset converters stay out.
  local full="$src/data/in/icudt72l.dat"
  "$HOST/icu/bin/icupkg" -l "$full" | grep -E '/|\.cnv$|\.spp$|\.cfu$|^unames\.icu$' | grep -v '^curr/' \
    >"$WORK/icu_data/remove.txt"
  mkdir -p "$PREFIX/share/icu"
  "$HOST/icu/bin/icupkg" -r "$WORK/icu_data/remove.txt" "$full" "$PREFIX/share/icu/icudt72l.dat"
}
# Header-only libraries: their headers, from their source packages.
lib_headers() {
  mkdir -p "$PREFIX/include"
  cp -r "$(srcdir glm)/glm" "$PREFIX/include/"
  cp -r "$(srcdir nlohmann-json3)/single_include/nlohmann" "$PREFIX/include/"
}

# Four chains of libraries that need nothing of each other build side by side (most of a library's time
# is its configure step, which runs on one core).
build_libraries() {
  local chains=("zlib libpng freetype sdl2 sdl2_ttf sdl2_mixer" "bullet box2d pugixml fmt spdlog headers" "openssl" "icu icu_data")
  local pids=() chain failed=0
  for chain in "${chains[@]}"; do
    ( for lib in $chain; do build_lib "$lib"; done ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  if [ "$failed" -ne 0 ]; then say "a library did not build (its log is named above)" >&2; exit 1; fi
}

# --- The game ------------------------------------------------------------------------------------------
build_game() {
  say "building the game"
  emcmake cmake -S "$ROOT" -B "$WORK/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSY_WEB=ON -DSY_GLES3_ONLY=ON \
    -DSY_DEBUG_INFO=OFF -DSY_FAST_LINKER=OFF -DSY_WEB_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DSY_WEB_OUT="$OUT" >/dev/null
  cmake --build "$WORK/game" -j"$JOBS" --target stuntyard_web
  # The browser test's driver.
  if [ ! -d "$ROOT/web/node_modules/playwright-core" ]; then
    say "installing the browser test's driver (playwright-core, npm)"
    npm ci --prefix "$ROOT/web" --no-audit --no-fund >/dev/null
  fi
}

case "$what" in
  build)
    install_tools
    fetch_sources
    build_libraries
    build_game
    say "built $OUT"; ls -l "$OUT" ;;
  libs)
    install_tools
    fetch_sources
    build_libraries ;;
  lib)  # lib NAME...: (re)builds the named libraries only
    install_tools
    fetch_sources
    for lib in "$@"; do build_lib "$lib"; done ;;
  serve)
    exec python3 "$ROOT/web/serve.py" --dir "$OUT" --port "$PORT" ;;
  test)
    exec node "$ROOT/web/browser_test.mjs" --out "$OUT" "$@" ;;
  clean)
    rm -rf "$OUT" "$WORK/game" ;;
  *) echo "usage: scripts/web.sh build|serve|test|clean" >&2; exit 2 ;;
esac
