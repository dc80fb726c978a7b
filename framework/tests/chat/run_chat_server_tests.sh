#!/usr/bin/env bash
# Starts the host build's stand-in game server on a free port of 127.0.0.1,
# runs the chat pane's server test under Wine with the port and the message
# key in the environment (YAT_SERVER_PORT, YAT_SERVER_KEY), stops the server
# and passes the program's exit code on.
#   run_chat_server_tests.sh SERVER EXE [program options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
server=$1
exe=$2
shift 2

work=$(mktemp -d /tmp/yat-chat-tests.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

key=$(sed -n 's/^Key=\([0-9A-Fa-f]*\).*/\1/p' "$(dirname "$server")/kobu_server.ini" | head -1)
if [ -z "$key" ]; then
  echo "no Key= in the server's kobu_server.ini"
  exit 1
fi
export YAT_SERVER_KEY=$key

"$server" --port 0 --deal-ms 0 --auto-delay-ms 0 >"$work/server.log" 2>&1 </dev/null &
pid=$!
source "$root/scripts/listening-port.sh"
port=$(yat_listening_port "$work/server.log" "$pid") || { echo "the server did not start"; exit 1; }
export YAT_SERVER_PORT=$port

"$root/scripts/wine-run.sh" "$exe" "$@"
rc=$?
if [ $rc -ne 0 ]; then
  tail -20 "$work/server.log"
fi
exit $rc
