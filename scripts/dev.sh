#!/usr/bin/env bash
# One entry point for a fresh machine:
#   bash scripts/dev.sh play   sets up, builds and starts the game in a window
#   bash scripts/dev.sh test   sets up, builds and runs every test
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-play}"; shift || true
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
# A compiler cache, where the machine has one, lets several checkouts of the tree share their objects.
# Without one (a fresh machine) the build leaves out debug information, which costs a third of the compile
# time, and precompiles the headers that every file reads. SY_DEBUG_INFO=OFF leaves debug information out of a
# cached build too (a build folder then takes about a third of the disk).
launcher=(-DSY_DEBUG_INFO=OFF -DSY_PCH=ON)
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DSY_DEBUG_INFO=${SY_DEBUG_INFO:-ON} -DSY_PCH=OFF)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  -DSY_UNITY_TESTS=ON >/dev/null
if ! cmake --build "$BUILD_DIR" -j"$(nproc)"; then
  # The suites compile in batches of files; two test files of one suite that give a helper of their unnamed
  # namespace the same name break their batch (rename one). A compile error elsewhere fails again below.
  echo "dev.sh: the build failed; trying once more with the test files one by one (slower)" >&2
  cmake -S . -B "$BUILD_DIR" -DSY_UNITY_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
case "$what" in
  play)
    exec "$BUILD_DIR/app/stuntyard" "$@" ;;
  test)
    # Screenshot tests need an X server; everything else runs headless.
    jobs="$(nproc)"
    run=(ctest --test-dir "$BUILD_DIR" -j"$jobs" --output-on-failure "$@")
    [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s '-screen 0 1280x720x24' "${run[@]}")
    rm -f "$BUILD_DIR/Testing/Temporary/LastTest.log"
    status=0
    "${run[@]}" || status=$?
    bash scripts/skip_reasons.sh "$BUILD_DIR"
    exit "$status" ;;
  bench)
    cmake --build "$BUILD_DIR" --target benches
    for b in "$BUILD_DIR"/bench/bench_*; do "$b" "$@"; done ;;
  *) echo "usage: scripts/dev.sh play|test|bench [args]" >&2; exit 2 ;;
esac
