#!/usr/bin/env bash
# Starts two stand-in game servers of the host build on free ports of
# 127.0.0.1 with their logs (the hand's table, seeded, and one for the
# looker-on), then runs the game's connection tests under Wine with the
# ports, the message key and the first server's log (as a Windows path) in
# the environment; stops the servers afterwards.
#   run_connection_tests.sh SERVER EXE [program options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/listening-port.sh"
server=$1
exe=$2
shift 2

work=$(mktemp -d /tmp/yat-game-conn.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # name options... -> the port in $port
  local name=$1
  shift
  "$server" --port 0 --log 1 --deal-ms 0 "$@" >"$work/$name.log" 2>&1 </dev/null &
  pids+=($!)
  port=$(yat_listening_port "$work/$name.log" "${pids[-1]}") || { echo "the server $name did not start"; exit 1; }
}

key=$(sed -n 's/^Key=\([0-9A-Fa-f]*\).*/\1/p' "$(dirname "$server")/kobu_server.ini" | head -1)
[ -n "$key" ] || { echo "no Key= in the server's kobu_server.ini"; exit 1; }
export YAT_SERVER_KEY=$key

start_server hand --seed 7 --auto-delay-ms 60000
export YAT_SERVER_PORT=$port
export YAT_CONN_SERVER_LOG="Z:$(echo "$work/hand.log" | tr / '\\')"
start_server looker
export YAT_LOOKER_SERVER_PORT=$port
export YAT_LOOKER_SERVER_LOG="Z:$(echo "$work/looker.log" | tr / '\\')"

"$root/scripts/wine-run.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  for f in "$work"/*.log; do
    echo "--- $(basename "$f")"
    tail -40 "$f"
  done
fi
exit $rc
