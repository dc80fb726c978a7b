#!/usr/bin/env bash
# One game at the stand-in server: starts the host build's kobu_server on a
# free port of 127.0.0.1 (three automatic chairs), plays the fourth chair
# with the seat program (the Windows one under Wine, or the host build's),
# then stops the server.
#   seat-game.sh SERVER SEAT[.exe] [seat options...]
# YAT_AUTO_DELAY_MS: how long an automatic chair thinks (default 100).
set -u
server=$1
seat=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
settings=$(dirname "$server")/kobu_server.ini
log=$(mktemp)
"$server" --port 0 --auto-delay-ms "${YAT_AUTO_DELAY_MS:-100}" --deal-ms 0 >"$log" 2>&1 &
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  rm -f "$log"
}
trap stop_server EXIT
source "$here/listening-port.sh"
port=$(yat_listening_port "$log" "$server_pid") || { echo "the server did not start"; exit 1; }
echo "server listening on 127.0.0.1:$port"
case "$seat" in
  *.exe) YAT_WINE_LIVE=1 "$here/wine-run.sh" "$seat" --settings "Z:$settings" --port "$port" "$@" ;;
  *) "$seat" --settings "$settings" --port "$port" "$@" ;;
esac
rc=$?
exit $rc
