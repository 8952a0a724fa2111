#!/usr/bin/env bash
# Runs a whole session on loopback: installs what is missing, builds, starts
# the demo services (web peer with the demo data, demo game server), then the
# client host, and stops every service again on the way out, also on failure.
#
#   tools/run-session.sh [--seed N] [--log FILE] [--bound SECONDS] [--speed X]
#                        [--opponents N] [--hands N] [--server-only]
#                        [--web-port N] [--game-port N] [--drop-in-hand N]
#                        [--web-data DIR] [--no-build] [--build-dir DIR]
#
# --server-only  plays the session's server side against the scripted client
#                instead of the client host.
# --no-build     uses what the build directory holds (no setup, no build).
# Port 0 picks a free port; the packaged configuration expects the web
# services on 18080.
# Exit status: 0 only when the session completed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seed=1 log="" bound=120 speed=4 opponents=3 hands=1 server_only=0
web_port=18080 game_port=0 drop_in_hand=0 build=1 build_dir="$root/build"
data="$root/tests/peers/demo-data"

usage() { sed -n '2,/^set/{/^#/p}' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=${2:?}; shift ;;
    --log) log=${2:?}; shift ;;
    --bound) bound=${2:?}; shift ;;
    --speed) speed=${2:?}; shift ;;
    --opponents) opponents=${2:?}; shift ;;
    --hands) hands=${2:?}; shift ;;
    --web-port) web_port=${2:?}; shift ;;
    --game-port) game_port=${2:?}; shift ;;
    --drop-in-hand) drop_in_hand=${2:?}; shift ;;
    --build-dir) build_dir=${2:?}; shift ;;
    --web-data) data=${2:?}; shift ;;
    --server-only) server_only=1 ;;
    --no-build) build=0 ;;
    *) echo "run-session: unknown argument $1" >&2; usage ;;
  esac
  shift
done

if [ -n "$log" ]; then
  : > "$log" || { echo "run-session: cannot write the log file $log" >&2; exit 2; }
fi
say() {
  echo "session: $*"
  [ -z "$log" ] || echo "session: $*" >> "$log"
}
fail() {
  say "FAILED: $*"
  exit 1
}

work=$(mktemp -d /tmp/run-session.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$log" ]; then
    for f in "$work"/*.log; do
      [ -f "$f" ] && sed "s/^/$(basename "$f" .log): /" "$f" >> "$log"
    done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ $build -eq 1 ]; then
  say "installing what is missing"
  bash tools/setup.sh || fail "tools/setup.sh"
  say "building"
  cmake -S . -B "$build_dir" >/dev/null || fail "cmake configure"
  cmake --build "$build_dir" -j6 --target demo_server demo_client web_peer client_host >/dev/null || fail "build"
fi
server_bin="$build_dir/tests/peers/demo_server/demo_server"
client_bin="$build_dir/tests/peers/demo_client/demo_client"
web_bin="$build_dir/tests/peers/web_peer"
host_bin="$build_dir/tests/peers/client_host/client_host"
for b in "$server_bin" "$client_bin" "$web_bin"; do
  [ -x "$b" ] || fail "missing program $b (build without --no-build first)"
done

# Waits up to 10 s for a started service to write $2 (a file), or to die.
wait_ready() {  # pid file
  for _ in $(seq 100); do
    [ -s "$2" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

say "starting the demo game server (seed $seed, opponents $opponents, speed $speed)"
"$server_bin" --port "$game_port" --port-file "$work/game.port" --seed "$seed" --speed "$speed" \
  --opponents "$opponents" --hands "$hands" --drop-in-hand "$drop_in_hand" > "$work/server.log" 2>&1 &
pids+=($!)
say "demo game server started (pid $!)"
if ! wait_ready $! "$work/game.port"; then
  fail "the demo game server did not start: $(grep -v listening "$work/server.log" | tail -n 3 | tr '\n' ' ')"
fi
game_port=$(cat "$work/game.port")
say "demo game server on 127.0.0.1:$game_port"

for f in recommond.json active.json modify.json config/1_V1.xml; do
  [ -f "$data/$f" ] || fail "the demo web data is missing $data/$f"
done
mkdir -p "$work/web"
cp -r "$data"/. "$work/web/"
sed -i "s/@GAME_PORT@/$game_port/g" "$work/web/config/1_V1.xml"

say "starting the web services on 127.0.0.1:$web_port"
"$web_bin" --port "$web_port" --data "$work/web" > "$work/web.log" 2>&1 &
pids+=($!)
say "web services started (pid $!)"
if ! wait_ready $! "$work/web.log" || ! grep -q "^listening on" "$work/web.log"; then
  fail "the web services did not start on port $web_port: $(tail -n 3 "$work/web.log" | tr '\n' ' ')"
fi
web_port=$(sed -n 's/^listening on //p' "$work/web.log")
say "web services on 127.0.0.1:$web_port"

# Runs a client with the time bound; its trail also goes to the log.
run_bounded() {
  if [ -n "$log" ]; then
    timeout --kill-after=2 "$bound" "$@" | tee -a "$log"
    return "${PIPESTATUS[0]}"
  fi
  timeout --kill-after=2 "$bound" "$@"
}

if [ $server_only -eq 1 ]; then
  say "server-only demo: the scripted client plays the session"
  run_bounded "$client_bin" --port "$game_port" --hands "$hands" --timeout "$bound"
  status=$?
elif [ -x "$host_bin" ]; then
  # The app package, its web services on the port they were started on.
  cp -r "$root/res" "$work/res"
  sed -i "s#127.0.0.1:18080#127.0.0.1:$web_port#g" "$work/res/game_config.xml"
  say "starting the client host"
  run_bounded "$host_bin" --res "$work/res" --hands "$hands" --timeout "$bound"
  status=$?
else
  say "the client host is not built yet; run with --server-only to watch the session's server side"
  exit 3
fi
case $status in
  0) say "session complete" ;;
  124|137) fail "the session did not end within $bound s" ;;
  *) fail "the session ended with status $status" ;;
esac
