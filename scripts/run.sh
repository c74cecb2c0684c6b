#!/usr/bin/env bash
# Builds the client and runs its main job on built-in defaults. Extra arguments go to game-client.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target game-client
exec build/default/host/game-client "$@"
