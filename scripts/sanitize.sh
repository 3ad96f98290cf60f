#!/usr/bin/env bash
# The test suites under AddressSanitizer and UndefinedBehaviorSanitizer, built by clang into their own
# folder (build-san; the fuzz targets of scripts/fuzz.sh share it). Any sanitizer report fails the test
# it happens in; leaks are checked for every headless test. Tests that need a GL window (screenshots,
# the GL renderer), the sound device or the packaging stay in the plain run: Mesa under AddressSanitizer
# is slow and keeps memory to the end, and they hold little of the game's own logic.
#   bash scripts/sanitize.sh [ctest args...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build-san}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # -O1 with line tables only, the engine in unity batches and the common headers precompiled: much quicker
  # to build, readable stacks.
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DSY_UNITY_PLATFORM=ON -DSY_PCH=ON -DSY_SANITIZE=ON -DSY_FUZZ=ON >/dev/null
fi
# Every suite but those that only drive the GL window, the sound device or the packaging (they stay in the
# plain run), the game binary the end-to-end suites start, and the fuzz targets.
skip=" ${SANITIZE_SKIP_SUITES:-render audio install} "
targets=(stuntyard sy_fault_hook fuzzers)
for d in tests/*/; do
  n="$(basename "$d")"
  case " support faults programs fuzz " in *" $n "*) continue ;; esac
  case "$skip" in *" $n "*) continue ;; esac
  ls "$d"*.cpp >/dev/null 2>&1 || ls "$d"*/*.cpp >/dev/null 2>&1 || continue
  targets+=("test_$n")
done
if ! cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}"; then
  # Two engine files of one batch that define the same name in an unnamed namespace break the batch
  # (rename one of them), as do two test files of one suite's batch; a compile error elsewhere fails again below. Code must build with clang 14 too:
  # it cannot capture a structured binding in a lambda, for one.
  echo "sanitize: the build failed; trying once more with the engine and the suites file by file (slower)" >&2
  cmake -S . -B "$BUILD_DIR" -DSY_UNITY_PLATFORM=OFF -DSY_UNITY_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}"
fi
# The level generator's check and the browser test run no code of this build: they stay in the plain run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/fuzz/lsan.supp:print_suppressions=0}"
rm -f "$BUILD_DIR/Testing/Temporary/LastTest.log"
status=0
ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure -E "${SANITIZE_EXCLUDE:-Screenshot|GlRender|BrokenShaders|save_crash|parkingjam_levels_check|web_browser|_NOT_BUILT}" "$@" || status=$?
bash scripts/skip_reasons.sh "$BUILD_DIR"
exit "$status"
