#!/usr/bin/env bash
# fuzz-run.sh BUILD_DIR SECONDS: runs every libFuzzer target of a fuzz build on its seed corpus for
# SECONDS each, all targets at once, and prints one line per target (executions, seconds, coverage,
# reports). A sanitizer report, a crash, a leak or a hang fails the run; the report and the input
# that reproduces it (base64) are printed. Everything the targets write (new corpus entries,
# artifacts, their scratch directories) stays in one directory of this run, removed at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: fuzz-run.sh BUILD_DIR SECONDS}" && pwd)
seconds=${2:?usage: fuzz-run.sh BUILD_DIR SECONDS}
shopt -s nullglob

# target binary (relative to the build) and its seed directories (source tree or build).
targets=(
  "fuzz/protocol/protocol_fuzzer fuzz/protocol/corpus @fuzz/protocol/protocol_corpus"
  "fuzz/config/table_fuzz @fuzz/config/table_corpus"
  "fuzz/launch/update_reply_fuzz fuzz/launch/update_reply_corpus"
  "fuzz/launch/unzip_fuzz @fuzz/launch/unzip_corpus"
  "fuzz/widgets/layout_fuzz fuzz/widgets/corpus/layout"
  "fuzz/widgets/plist_fuzz fuzz/widgets/corpus/plist"
  "fuzz/widgets/animation_fuzz fuzz/widgets/corpus/animation"
  "fuzz/handlers/handler_fuzz @fuzz/protocol/protocol_corpus fuzz/protocol/corpus"
)

base=/tmp
[ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A report of any sanitizer ends the target at once, with its stack.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

names=()
for entry in "${targets[@]}"; do
  read -r binary seeds <<<"$entry"
  name=$(basename "$binary")
  names+=("$name")
  dirs=()
  for s in $seeds; do
    case $s in @*) dirs+=("$build/${s#@}") ;; *) dirs+=("$PWD/$s") ;; esac
  done
  work="$scratch/$name"
  mkdir -p "$work/new" "$work/artifacts" "$work/tmp"
  if [ ! -x "$build/$binary" ]; then
    echo "missing: $build/$binary" >"$work/log"
    echo 127 >"$work/rc"
    continue
  fi
  # The first directory takes what the run finds; the seed directories are only read.
  (
    cd "$work"
    rc=0
    TMPDIR="$work/tmp" "$build/$binary" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/new" "${dirs[@]}" >"$work/log" 2>&1 || rc=$?
    echo "$rc" >"$work/rc"
  ) &
done
wait

failed=0
for name in "${names[@]}"; do
  work="$scratch/$name"
  rc=$(cat "$work/rc" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n1)
  took=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$work/log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -n1 || true)
  reports=0
  artifacts=("$work"/artifacts/*)
  if [ "$rc" != 0 ] || [ ${#artifacts[@]} -gt 0 ]; then reports=$((${#artifacts[@]} > 0 ? ${#artifacts[@]} : 1)); fi
  echo "fuzz $name: ${execs:-0} executions in ${took:-?} s, ${cov:-cov: ?}, $reports reports"
  if [ "$reports" != 0 ]; then
    failed=1
    echo "--- $name (exit $rc): the end of its log"
    tail -n 60 "$work/log"
    for a in "${artifacts[@]}"; do
      echo "--- $name: the input that reproduces it ($(basename "$a")), base64:"
      base64 -w0 "$a"
      echo
    done
  fi
done
exit $failed
