#!/usr/bin/env bash
# The test suites under AddressSanitizer and UndefinedBehaviorSanitizer, built by clang into their own
# folder (build-san; the fuzz targets of scripts/fuzz.sh share it). Any sanitizer report fails the test
# it happens in; leaks are checked for every headless test. Tests that need a GL window (screenshots,
# the GL renderer) stay in the plain run: Mesa under AddressSanitizer is slow and keeps memory to the end.
#   bash scripts/sanitize.sh [ctest args...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build-san}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # -O1 with line tables only: quicker to build, still readable stacks.
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DSY_SANITIZE=ON -DSY_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/fuzz/lsan.supp:print_suppressions=0}"
exec ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure -E "${SANITIZE_EXCLUDE:-Screenshot|GlRender|BrokenShaders|save_crash}" "$@"
