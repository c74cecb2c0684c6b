#!/usr/bin/env bash
# Builds everything (the fuzz targets too) and runs every test: the ThreadSanitizer build of the
# tests that run several threads, the AddressSanitizer + UndefinedBehaviorSanitizer build (all but the JVM tests), then the
# normal build (all tests, the JVM ones included), whose summary closes the output.
# Each phase prints its wall time as it ends, and the closing summary lists them all with the total
# and each test run's count: a phase is a function below, called in order at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
export TZ=UTC
jobs=$(nproc)

summary=()
started=$SECONDS
# timed <label> <command...>: runs the command and notes its wall time.
timed() {
  local label=$1 t0=$SECONDS
  shift
  "$@"
  summary+=("$(printf '%-24s %5d s' "$label" $((SECONDS - t0)))")
  echo "--- $label: $((SECONDS - t0)) s"
}
print_summary() {
  echo "=== phase times ==="
  local line
  for line in "${summary[@]}"; do echo "$line"; done
  printf '%-24s %5d s\n' "total" $((SECONDS - started))
}
trap print_summary EXIT

# configure <preset> [cmake options]: a fresh or existing build directory of the preset.
configure() {
  cmake --preset "$@" >/dev/null
}

# run_tests <preset>: the preset's tests, its count noted for the summary.
run_tests() {
  local log
  log=$(mktemp)
  local rc=0
  ctest --preset "$1" -j "$jobs" 2>&1 | tee "$log" || rc=$?
  summary+=("$1 tests: $(grep -E 'tests passed|tests failed' "$log" | tail -1)")
  rm -f "$log"
  return $rc
}

# The libFuzzer targets are only built here (running them is a developer's job), so that they keep
# compiling against the code they fuzz.
phase_fuzz() {
  echo "=== fuzz targets (build only) ==="
  timed "fuzz configure" configure fuzz
  timed "fuzz build" cmake --build --preset fuzz -j "$jobs"
}

# Then each target a minute on its seeds, all at once: a report fails.
phase_fuzz_run() {
  echo "=== fuzz targets (run) ==="
  timed "fuzz run" scripts/fuzz-run.sh build/fuzz 60
}

# phase_preset <preset>: configure, build and test one preset. Every file is compiled once here, so
# the standard and GoogleTest headers are precompiled.
phase_preset() {
  echo "=== $1 build ==="
  timed "$1 configure" configure "$1" -DGAME_PCH=ON
  timed "$1 build" cmake --build --preset "$1" -j "$jobs"
  timed "$1 test" run_tests "$1"
}

phase_fuzz
phase_fuzz_run
phase_preset tsan
phase_preset asan
phase_preset default
