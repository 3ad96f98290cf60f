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
  # -O1 with line tables only and unity batches of 16 files: a third of the compile time, readable stacks.
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DSY_SANITIZE=ON -DSY_FUZZ=ON >/dev/null
fi
if ! cmake --build "$BUILD_DIR" -j"$(nproc)"; then
  # Two files of one batch that define the same name in an unnamed namespace break a unity batch; mark
  # the newer one SKIP_UNITY_BUILD_INCLUSION (see game/CMakeLists.txt). Meanwhile build file by file.
  echo "sanitize: the unity build failed; building file by file (slower)" >&2
  cmake -S . -B "$BUILD_DIR" -DCMAKE_UNITY_BUILD=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/fuzz/lsan.supp:print_suppressions=0}"
exec ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure -E "${SANITIZE_EXCLUDE:-Screenshot|GlRender|BrokenShaders|save_crash}" "$@"
