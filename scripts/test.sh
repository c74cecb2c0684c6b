#!/usr/bin/env bash
# Builds everything (the fuzz targets too) and runs every test: the AddressSanitizer +
# UndefinedBehaviorSanitizer build (clang; all tests but the JVM ones, and the libFuzzer targets, each
# fuzzed a minute), the ThreadSanitizer build of the tests that run several threads, then the normal
# build (all tests, the JVM ones included), whose summary closes the output.
# A test run leaves cores idle at its long pole, so a preset's tests (and the fuzz run) run beside
# the next preset's build, which runs at a lower priority and takes only what the tests leave. Each
# phase prints its wall and CPU time as it ends (a phase run beside another prints its whole output
# when it ends), and the closing summary lists them all with the total and each test run's count.
# A phase that fails fails the script once the phases beside it have ended.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
# configure <preset>: the build directory as scripts/run.sh configures it (every file is compiled
# once here, so the standard and GoogleTest headers are precompiled).
source scripts/configure.sh
export TZ=UTC
jobs=$(nproc)

summary=()
started=$SECONDS
results=$(mktemp -d)
print_summary() {
  echo "=== phase times (wall, CPU user+sys) ==="
  local line
  for line in "${summary[@]}"; do echo "$line"; done
  printf '%-26s %5d s\n' "total" $((SECONDS - started))
  rm -rf "$results"
}
trap print_summary EXIT

# seconds <a figure of bash's times, e.g. 12m3.456s>: whole seconds.
seconds() {
  local m=${1%%m*} s=${1#*m}
  s=${s%s}
  echo $((m * 60 + ${s%.*}))
}

# run_phase <label> <command...>: runs the command in a subshell of its own and writes its exit
# status, wall time and CPU time (user + system of the processes it ran: the subshell's children)
# to the results directory.
run_phase() {
  local label=$1
  shift
  (
    trap - EXIT
    t0=$SECONDS rc=0
    ("$@") || rc=$?
    # (times itself in this shell: in a pipe or a command substitution it would count a fork's)
    times >"$results/$label.times"
    echo "$rc $((SECONDS - t0)) $(tail -n 1 "$results/$label.times")" >"$results/$label.end"
    exit $rc
  )
}

# note <label>: the phase's summary line from its results; fails with its status.
note() {
  local label=$1 rc=1 wall=0 u=0m0s s=0m0s
  [ -f "$results/$label.end" ] && read -r rc wall u s <"$results/$label.end"
  local cpu=$(($(seconds "$u") + $(seconds "$s")))
  summary+=("$(printf '%-26s %5d s %7d s CPU%s' "$label" "$wall" "$cpu" "$([ "$rc" = 0 ] || echo ", FAILED ($rc)")")")
  if [ -f "$results/$label.count" ]; then summary+=("$(cat "$results/$label.count")"); fi
  echo "--- $label: $wall s, $cpu s CPU"
  return "$rc"
}

# timed <label> <command...>: one phase in the foreground.
timed() {
  local label=$1
  shift
  run_phase "$label" "$@" || true
  note "$label"
}

# The phases run beside a foreground one: beside "<label>=<command words>"... starts them, one after
# another, in the background, each one's output kept in a file; joined <label> shows that output
# as a whole once the phase has ended, and notes its times.
declare -A beside_pid=()
beside() {
  local phase labels=()
  for phase in "$@"; do labels+=("${phase%%=*}"); done
  echo "=== started beside what follows: ${labels[*]} ==="
  (
    for phase in "$@"; do
      # shellcheck disable=SC2086 # the command's words
      run_phase "${phase%%=*}" ${phase#*=} >"$results/${phase%%=*}.log" 2>&1 || true
    done
  ) &
  local pid=$!
  for phase in "${labels[@]}"; do beside_pid[$phase]=$pid; done
}
joined() {
  local label=$1
  wait "${beside_pid[$label]}" 2>/dev/null || true
  echo "=== $label (ran beside the phases above) ==="
  cat "$results/$label.log"
  note "$label"
}

# build <preset> [nice]: the preset's build; "nice" leaves the CPU to the tests running beside it.
build() {
  local run=()
  [ "${2:-}" = nice ] && run=(nice -n 19)
  "${run[@]}" cmake --build --preset "$1" -j "$jobs"
}

# run_tests <preset> [parallel]: the preset's tests (parallel at once; one per core by default), its
# count noted for the summary.
run_tests() {
  local log rc=0
  log=$(mktemp)
  ctest --preset "$1" -j "${2:-$jobs}" 2>&1 | tee "$log" || rc=$?
  echo "$1 tests: $(grep -E 'tests passed|tests failed' "$log" | tail -1)" >"$results/$1 test.count"
  rm -f "$log"
  return $rc
}

# The ASan+UBSan build holds the libFuzzer targets too (the library is instrumented for them once):
# each target a minute on its seeds, all at once; a report fails.
fuzz_run() {
  scripts/fuzz-run.sh build/asan 60
}

status=0
echo "=== asan build ==="
timed "asan configure" configure asan
timed "asan build" build asan
# The fuzz run first (a minute, all targets at once: a test beside it would see a slower machine).
beside "fuzz run=fuzz_run" "asan test=run_tests asan"
echo "=== tsan build ==="
timed "tsan configure" configure tsan || status=$?
[ $status != 0 ] || timed "tsan build" build tsan nice || status=$?
joined "fuzz run" || status=$?
joined "asan test" || status=$?
[ $status = 0 ] || exit $status
beside "tsan test=run_tests tsan"
echo "=== default build ==="
timed "default configure" configure default || status=$?
[ $status != 0 ] || timed "default build" build default nice || status=$?
joined "tsan test" || status=$?
[ $status = 0 ] || exit $status
# The normal build's tests mostly wait (on loopback peers, the host's seconds, the JVM): their CPU
# time is a small part of their wall time, so twice as many run as there are cores. Under the
# sanitizers one a core: a host road there needs its frames within its seconds.
timed "default test" run_tests default $((2 * jobs))
