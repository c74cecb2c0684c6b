#!/usr/bin/env bash
# Builds everything (the fuzz targets too) and runs every test: the ThreadSanitizer build of the
# tests that run several threads, the AddressSanitizer + UndefinedBehaviorSanitizer build (all but the JVM tests), then the
# normal build (all tests, the JVM ones included), whose summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
export TZ=UTC
jobs=$(nproc)
# The libFuzzer targets are only built here (running them is a developer's job), so that they keep
# compiling against the code they fuzz.
echo "=== fuzz targets (build only) ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz-run.sh build/fuzz 60  # then each target a minute on its seeds, all at once: a report fails
for preset in tsan asan default; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
