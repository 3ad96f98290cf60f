#!/usr/bin/env bash
# Builds the libFuzzer targets of every file reader (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each one for a while from its seed corpus (tests/fuzz/corpus/NAME).
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     default 20 s each, every target
# Environment: BUILD_DIR (default build-san, shared with the sanitizer test run), FUZZ_JOBS (targets run at
# once; default the number of cores), FUZZ_WORK (folder for the corpora the runs grow; default
# $BUILD_DIR/fuzz-work). A crash, a hang (-timeout), a leak or a sanitizer report fails the run; the
# input that did it is left in FUZZ_WORK as crash-*/timeout-*/leak-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"; shift || true
BUILD_DIR="${BUILD_DIR:-build-san}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSY_SANITIZE=ON -DSY_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target fuzzers -j"$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do n="$(basename "$src" .cpp)"; targets+=("${n#fuzz_}"); done
fi
work="${FUZZ_WORK:-$BUILD_DIR/fuzz-work}"
mkdir -p "$work"
root="$(pwd)"
build="$(cd "$BUILD_DIR" && pwd)"
work="$(cd "$work" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
run_one() {
  local t="$1"
  mkdir -p "$work/$t/corpus"
  local seeds="$root/tests/fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  ( cd "$work/$t" && "$build/tests/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus ${seeds:+"$seeds"} ) >"$work/$t.log" 2>&1
}
jobs="${FUZZ_JOBS:-$(nproc)}"
pids=(); names=()
status=0
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=("$!"); names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  if wait "${pids[$i]}"; then r=ok; else r=FAILED; status=1; fi
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$t.log" | awk '{print $2}' | tail -1)"
  cov="$(grep -oE '(DONE|pulse|NEW|REDUCE|INITED) +cov: [0-9]+ ft: [0-9]+' "$work/$t.log" | tail -1 | awk '{print $3" edges, "$5" features"}')"
  corpus="$(ls "$work/$t/corpus" | wc -l)"
  echo "fuzz $t: $r, ${seconds} s, ${execs:-?} runs, coverage ${cov:-?}, corpus $corpus (log $work/$t.log)"
  if [ "$r" = FAILED ]; then tail -40 "$work/$t.log"; fi
done
exit $status
