#!/usr/bin/env bash
# Builds the client and runs its main job on built-in defaults against the loopback demo server
# (update service on 127.0.0.1:8080, game server on 127.0.0.1:7000), from a fresh writable directory.
# Extra arguments go to game-client.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/configure.sh
# Only what the run needs: the client (with its application package and the stand-in jar) and the
# demo server; no test or benchmark.
configure default
cmake --build --preset default -j "$(nproc)" --target game-client demo-server
run=build/demo-run
rm -rf "$run"
mkdir -p "$run/writable"
# The demo account's password is made up for this run and handed to both sides; nothing is built in.
password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The client's built-in addresses are these two ports: a server already there would answer in place of
# this run's demo server (and not know its password).
for port in 7000 8080; do
  if listening "$port"; then
    echo "run.sh: something already listens on 127.0.0.1:$port; stop it or retry later" >&2
    exit 1
  fi
done
DEMO_SERVER_PASSWORD="$password" build/default/tools/demo-server/demo-server --account demo &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  kill -0 "$server" 2>/dev/null || { echo "run.sh: the demo server did not start" >&2; exit 1; }
  listening 7000 && listening 8080 && break
  sleep 0.1
done
status=0
# Once home, the default road (scripts/main-road.txt): a finger on every building site, every HUD and
# menu-bar function, one main button in each panel and its own close button, then the world map. The
# client ends when the road is done.
# A road of the caller's (--tap, --campaign) replaces it.
road=(--tap "$(grep -v '^#' scripts/main-road.txt | awk -F' [|] ' '{ printf "%s%s", (NR > 1 ? "," : ""), $2 }')")
for a in "$@"; do
  case "$a" in --tap | --campaign) road=() ;; esac
done
# The client taps its start screen and the stand-in SDK logs the demo user in; --account demo logs in
# with the demo account's name and password instead, --role-name NAME plays a new player.
GAME_CLIENT_PASSWORD="$password" build/default/host/game-client --jvm --writable "$PWD/$run/writable/" \
  --screenshots "$PWD/$run/screens" \
  "${road[@]}" "$@" || status=$?
# What the run showed, a picture per step with its log lines.
[ -f "$run/screens/index.html" ] && echo "run.sh: the run's pictures: $PWD/$run/screens/index.html"
exit "$status"
