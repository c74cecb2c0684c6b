#!/usr/bin/env bash
# configure <preset> [cmake options]: a fresh or existing build directory of the preset, the same for
# every script that builds (scripts/run.sh, scripts/test.sh; sourced, it defines only the function).
# The standard and GoogleTest headers are precompiled; line tables are all the debug information a
# failure's stack and a sanitizer's report need (file and line); lld links in a fraction of the
# default linker's time.
configure() {
  local preset=$1 type=DEBUG flags=-g1 link
  shift
  if [ "$preset" = default ]; then type=RELWITHDEBINFO flags="-O2 -g1 -DNDEBUG"; fi
  for link in EXE SHARED MODULE; do set -- "$@" "-DCMAKE_${link}_LINKER_FLAGS=-fuse-ld=lld"; done
  cmake --preset "$preset" -DGAME_PCH=ON "-DCMAKE_CXX_FLAGS_$type=$flags" "-DCMAKE_C_FLAGS_$type=$flags" "$@" >/dev/null
}
