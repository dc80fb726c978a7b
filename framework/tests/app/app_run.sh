#!/usr/bin/env bash
# The whole start against the stand-in server: starts the host build's
# kobu_server on a free port, copies the program and the server's key
# settings (as the program's own INI) into a scratch folder, runs the
# program under Wine as the hall (it starts itself as the client), then
# stops the server and removes the folder.
#   app_run.sh SERVER PROGRAM.exe
set -u
server=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
log=$work/server.log
"$server" --port 0 --log 1 >"$log" 2>&1 &
server_pid=$!
finish() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
source "$root/scripts/listening-port.sh"
port=$(yat_listening_port "$log" "$server_pid") || { echo "the server did not start"; exit 1; }
cp "$program" "$work/"
cp "$(dirname "$server")/kobu_server.ini" "$work/kobu_app_run.ini"
export YAT_SERVER_PORT=$port
export YAT_RELAUNCH_OUT="Z:$work/relaunch.txt"
YAT_WINE_LIVE=1 "$root/scripts/wine-run.sh" "$work/$(basename "$program")"
rc=$?
echo "server saw:"
grep -aE "id=201001" "$log" | head -5
exit $rc
