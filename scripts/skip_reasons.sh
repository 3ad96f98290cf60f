#!/usr/bin/env bash
# Prints why each test of the last ctest run in BUILD_DIR did not run, in the test's own words (ctest
# itself only lists the names), so a skip in CI never goes by without its reason.
#   bash scripts/skip_reasons.sh [BUILD_DIR]
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /: Skipped$/{reason=""; getline reason; print "skipped: " name ": " reason}' "$log"
