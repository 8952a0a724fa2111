#!/usr/bin/env bash
# Runs a whole session on loopback: installs what is missing, builds, starts
# the demo services (the web peer with the demo data, the demo game server),
# then the clients, and stops every service again on the way out: when the
# session ends, fails or is interrupted (SIGINT, SIGTERM, SIGHUP), and, when
# the script itself is killed, from a watcher it starts for that.
#
#   tools/run-session.sh [--seed N] [--log FILE] [--hands N] [--speed X]
#                        [--opponents N] [--clients N] [--bound SECONDS]
#                        [--verbose] [--server-only] [--web-port N]
#                        [--game-port N] [--drop-in-hand N] [--web-data DIR]
#                        [--no-build] [--build-dir DIR] [--jobs N] [--help]
#
#   --seed N          the deal and the robots: the same seed plays the same
#                     session, 0 to 4294967295 (default 1)
#   --log FILE        the trail, the engine's own lines and the services'
#                     logs also go to FILE, emptied first (default: none)
#   --hands N         hands each client plays before leaving, 1 to 1000
#                     (default 1)
#   --speed X         every pause of the demo game server (before a hand,
#                     the robots arranging, the pause between hands) is
#                     divided by X, 0.01 to 1000 (default 4)
#   --opponents N     robots at each table, 0 to 3 (default 3)
#   --clients N       clients playing at once against the same services,
#                     each its own user (10001, 10002, ...) and settings
#                     folder, 1 to 16 (default 1)
#   --bound SECONDS   each client's time bound, 1 to 1000000 (default
#                     60 + hands x the larger of 60 / speed and 10,
#                     rounded up: 75 s with the other defaults; the result
#                     panel takes some seconds a hand at any speed)
#   --verbose         the engine's own lines also on the terminal
#   --server-only     the scripted client plays the server side instead of
#                     the client host
#   --web-port N      the web services' port (default 0: a free one)
#   --game-port N     the demo game server's port (default 0: a free one)
#   --drop-in-hand N  the game server closes the players' connections after
#                     that hand's deal (default 0: never)
#   --web-data DIR    the demo web data (default tests/peers/demo-data)
#   --no-build        uses what the build folder holds (no setup, no build)
#   --build-dir DIR   the build folder (default build)
#   --jobs N          build jobs (default: every core)
#   --help            prints this and exits
#
# Relative paths are taken from the folder the command is started in.
# Without --log a failing client's last engine lines are shown.
#
# Exit status: 0 the session completed for every client; 1 it failed (a
# service did not start, a client failed, was killed or ran out of time, the
# log could not be written); 2 a bad command line, or a log file that cannot
# be written at the start; 3 the client host is not built; 130 interrupted
# by SIGINT, 143 by SIGTERM, 129 by SIGHUP.
set -uo pipefail
caller=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)

seed=1 log="" bound="" speed=4 opponents=3 hands=1 clients=1 server_only=0 verbose=0
web_port=0 game_port=0 drop_in_hand=0 build=1 build_dir="$root/build" jobs=""
data="$root/tests/peers/demo-data"

usage() { sed -n '2,/^set/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; }
bad() {
  echo "run-session: $*" >&2
  usage | sed -n '/^  tools\/run-session.sh/,/^$/p' >&2
  echo "(--help says what each flag does)" >&2
  exit 2
}
abspath() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$caller" "$1" ;; esac; }

# ---- the command line, every value checked before anything starts ----
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --server-only) server_only=1; shift; continue ;;
    --no-build) build=0; shift; continue ;;
    --verbose) verbose=1; shift; continue ;;
    --seed | --log | --bound | --speed | --opponents | --hands | --clients | --web-port | --game-port | \
      --drop-in-hand | --build-dir | --web-data | --jobs)
      [ $# -ge 2 ] || bad "$1 needs a value"
      ;;
    *) bad "unknown argument $1" ;;
  esac
  case "$1" in
    --seed) seed=$2 ;;
    --log) log=$(abspath "$2") ;;
    --bound) bound=$2 ;;
    --speed) speed=$2 ;;
    --opponents) opponents=$2 ;;
    --hands) hands=$2 ;;
    --clients) clients=$2 ;;
    --web-port) web_port=$2 ;;
    --game-port) game_port=$2 ;;
    --drop-in-hand) drop_in_hand=$2 ;;
    --build-dir) build_dir=$(abspath "$2") ;;
    --web-data) data=$(abspath "$2") ;;
    --jobs) jobs=$2 ;;
  esac
  shift 2
done

whole() {  # name value lo hi
  [[ $2 =~ ^[0-9]{1,10}$ ]] && [ $((10#$2)) -ge "$3" ] && [ $((10#$2)) -le "$4" ] ||
    bad "$1 takes a whole number from $3 to $4, not '$2'"
}
whole --seed "$seed" 0 4294967295
whole --hands "$hands" 1 1000
whole --opponents "$opponents" 0 3
whole --clients "$clients" 1 16
whole --web-port "$web_port" 0 65535
whole --game-port "$game_port" 0 65535
whole --drop-in-hand "$drop_in_hand" 0 1000
[[ $speed =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v s="$speed" 'BEGIN { exit !(s >= 0.01 && s <= 1000) }' ||
  bad "--speed takes a number from 0.01 to 1000, not '$speed'"
if [ -n "$bound" ]; then
  whole --bound "$bound" 1 1000000
else
  bound=$(awk -v h="$hands" -v s="$speed" 'BEGIN { p = 60 / s; if (p < 10) p = 10; b = 60 + h * p; printf "%d", b == int(b) ? b : int(b) + 1 }')
fi
if [ -n "$jobs" ]; then whole --jobs "$jobs" 1 1024; else jobs=$(nproc 2>/dev/null || echo 2); fi
for f in recommond.json active.json modify.json config/1_V1.xml; do
  [ -f "$data/$f" ] || bad "the demo web data is missing $data/$f"
done

# ---- the log, tried before anything starts ----
log_ok=1
if [ -n "$log" ]; then
  if ! { printf 'session: log of tools/run-session.sh, seed %s\n' "$seed" > "$log"; } 2>/dev/null; then
    echo "session: FAILED: cannot write the log file $log"
    exit 2
  fi
fi
stopping=0 logs_added=0
say() {
  echo "session: $*"
  [ -n "$log" ] && [ $log_ok -eq 1 ] || return 0
  if ! { printf 'session: %s\n' "$*" >> "$log"; } 2>/dev/null; then
    log_ok=0
    echo "session: FAILED: cannot write the log file $log"
    [ $stopping -eq 1 ] || exit 1
  fi
}
fail() {
  say "FAILED: $*"
  exit 1
}

say "seed $seed, $hands hand(s), speed $speed, $opponents opponent(s), $clients client(s), time bound $bound s"

# ---- what was started, and how it is all stopped ----
work=$(mktemp -d /tmp/run-session.XXXXXX) || fail "cannot make a work folder"
: > "$work/pids"
pids=()
started() {
  pids+=("$1")
  echo "$1" >> "$work/pids"
}
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
# Should the script be killed outright (no trap runs then), the watcher stops
# what it started and removes the work folder.
(
  trap '' INT TERM HUP
  while alive $$; do sleep 0.2; done
  while read -r p; do kill "$p" 2>/dev/null; done < "$work/pids"
  for _ in $(seq 20); do
    left=0
    while read -r p; do kill -0 "$p" 2>/dev/null && left=1; done < "$work/pids"
    [ $left -eq 1 ] || break
    sleep 0.1
  done
  while read -r p; do kill -9 "$p" 2>/dev/null; done < "$work/pids"
  rm -rf "$work"
) < /dev/null > /dev/null 2>&1 &
watcher=$!
say "work folder $work"

# Stops every service and client, then adds the services' logs to the log.
stop_all() {
  local pid i
  # The clients first, so that none reports the services going as a failure.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  pids=()
  if [ -n "$log" ] && [ $log_ok -eq 1 ] && [ $logs_added -eq 0 ]; then
    logs_added=1
    for f in "$work"/server.log "$work"/web.log; do
      [ -f "$f" ] || continue
      if ! { sed "s/^/$(basename "$f" .log): /" "$f" >> "$log"; } 2>/dev/null; then
        log_ok=0
        echo "session: FAILED: cannot write the log file $log"
      fi
    done
  fi
}
cleanup() {
  stopping=1
  stop_all
  kill -9 "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
interrupted() {  # signal status
  trap '' INT TERM HUP
  stopping=1
  say "interrupted by $1: stopping every service"
  cleanup
  exit "$2"
}
trap 'interrupted SIGINT 130' INT
trap 'interrupted SIGTERM 143' TERM
trap 'interrupted SIGHUP 129' HUP

# ---- build ----
if [ $build -eq 1 ]; then
  say "installing what is missing"
  bash "$root/tools/setup.sh" || fail "tools/setup.sh"
  say "building with $jobs jobs"
  cmake -S "$root" -B "$build_dir" > /dev/null || fail "cmake configure"
  cmake --build "$build_dir" -j "$jobs" --target demo_server demo_client web_peer client_host > /dev/null ||
    fail "build"
fi
server_bin="$build_dir/tests/peers/demo_server/demo_server"
client_bin="$build_dir/tests/peers/demo_client/demo_client"
web_bin="$build_dir/tests/peers/web_peer"
host_bin="$build_dir/tests/peers/client_host/client_host"
for b in "$server_bin" "$client_bin" "$web_bin"; do
  [ -x "$b" ] || fail "missing program $b (build without --no-build first)"
done
if [ $server_only -eq 0 ] && [ ! -x "$host_bin" ]; then
  say "the client host is not built yet; run with --server-only to watch the session's server side"
  exit 3
fi

# ---- services ----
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
started $!
say "demo game server started (pid $!)"
if ! wait_ready $! "$work/game.port"; then
  fail "the demo game server did not start: $(grep -v listening "$work/server.log" | tail -n 3 | tr '\n' ' ')"
fi
game_port=$(cat "$work/game.port")
say "demo game server on 127.0.0.1:$game_port"

mkdir -p "$work/web"
cp -r "$data"/. "$work/web/"
sed -i "s/@GAME_PORT@/$game_port/g" "$work/web/config/1_V1.xml"

say "starting the web services on 127.0.0.1:$web_port"
"$web_bin" --port "$web_port" --data "$work/web" > "$work/web.log" 2>&1 &
started $!
say "web services started (pid $!)"
if ! wait_ready $! "$work/web.log" || ! grep -q "^listening on" "$work/web.log"; then
  fail "the web services did not start on port $web_port: $(tail -n 3 "$work/web.log" | tr '\n' ' ')"
fi
web_port=$(sed -n 's/^listening on //p' "$work/web.log")
# Every web address of the run on the port it chose: the demo web data (the
# activity pages too) and the app package's configuration.
grep -rlZ "127.0.0.1:18080" "$work/web" | xargs -0 -r sed -i "s#127.0.0.1:18080#127.0.0.1:$web_port#g"
cp -r "$root/res" "$work/res"
sed -i "s#127.0.0.1:18080#127.0.0.1:$web_port#g" "$work/res/game_config.xml"
say "web services on 127.0.0.1:$web_port"

# ---- clients ----
status_text() {  # status
  local s=$1
  if [ "$s" -gt 128 ] && [ "$s" -lt 160 ]; then
    echo "was killed by signal SIG$(kill -l $((s - 128)) 2>/dev/null || echo $((s - 128))) (status $s)"
    return
  fi
  if [ $server_only -eq 1 ]; then
    case $s in
      2) echo "could not connect (status 2)" ;;
      3) echo "lost the connection to the game server (status 3)" ;;
      4) echo "did not end within $bound s (status 4)" ;;
      5) echo "was refused by the game server (status 5)" ;;
      6) echo "got a result it does not understand (status 6)" ;;
      *) echo "ended with status $s" ;;
    esac
    return
  fi
  case $s in
    2) echo "could not start (status 2)" ;;
    3) echo "lost the connection to the game server (status 3)" ;;
    4) echo "failed: the configuration failed (status 4)" ;;
    5) echo "failed: the login, quick start or a table step failed (status 5)" ;;
    6) echo "cannot write the log file (status 6)" ;;
    7) echo "did not end within $bound s (status 7)" ;;
    *) echo "ended with status $s" ;;
  esac
}

client_pids=() client_user=()
for i in $(seq "$clients"); do
  user=$((10000 + i))
  tag=host
  [ "$clients" -eq 1 ] || tag="host $i"
  if [ $server_only -eq 1 ]; then
    [ $i -gt 1 ] || say "server-only demo: the scripted client plays the session"
    if [ -n "$log" ]; then
      "$client_bin" --port "$game_port" --user "$user" --hands "$hands" --timeout "$bound" > >(tee -a "$log") 2>&1 &
    else
      "$client_bin" --port "$game_port" --user "$user" --hands "$hands" --timeout "$bound" 2>&1 &
    fi
  else
    [ $i -gt 1 ] || say "starting the client host"
    host_log=${log:-$work/host$i.log}
    extra=()
    [ $verbose -eq 0 ] || extra+=(--verbose)
    "$host_bin" --res "$work/res" --hands "$hands" --timeout "$bound" --user "$user" --tag "$tag" \
      --writable "$work/host$i" --log "$host_log" "${extra[@]}" &
  fi
  started $!
  client_pids+=($!)
  client_user+=("$user")
  say "client $i started (pid $!, user $user)"
done

# Waits for every client; the first failure stops the run. The clients keep
# their own bound; a client past it by 15 s is stopped here.
deadline=$(($(date +%s) + bound + 15))
left=$clients failed=""
declare -A done_
while [ "$left" -gt 0 ] && [ -z "$failed" ]; do
  for idx in "${!client_pids[@]}"; do
    pid=${client_pids[$idx]}
    [ -z "${done_[$idx]:-}" ] || continue
    alive "$pid" && continue
    wait "$pid"
    st=$?
    done_[$idx]=1
    left=$((left - 1))
    n=$((idx + 1))
    if [ "$st" -eq 0 ]; then
      say "client $n (user ${client_user[$idx]}) complete"
    else
      failed="client $n (user ${client_user[$idx]}) $(status_text "$st")"
      if [ -z "$log" ] && [ $server_only -eq 0 ] && [ -f "$work/host$n.log" ]; then
        say "client $n's last engine lines:"
        grep " engine: " "$work/host$n.log" | tail -n 5
      fi
      break
    fi
  done
  [ -n "$failed" ] || [ "$left" -eq 0 ] && break
  if [ "$(date +%s)" -gt "$deadline" ]; then failed="the session did not end within $bound s"; break; fi
  sleep 0.1
done
[ -z "$failed" ] || fail "$failed"

stopping=1
stop_all
stopping=0
[ $log_ok -eq 1 ] || exit 1
say "session complete"
exit 0
