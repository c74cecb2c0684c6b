#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (all tests, the JVM ones included),
# then the AddressSanitizer + UndefinedBehaviorSanitizer build (all but the JVM tests),
# then the ThreadSanitizer build of the tests that run several threads.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
export TZ=UTC
jobs=$(nproc)
for preset in default asan tsan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
